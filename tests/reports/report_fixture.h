// A log built from records for the report tests, a fresh directory, and a
// stand-in for the print spooler that keeps what it is sent.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/daynumber.h"
#include "core/format.h"
#include "core/key_codes.h"
#include "core/os.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "log/totals.h"
#include "reports/printing.h"
#include "reports/report.h"
#include "reports/report_channel.h"
#include "screen/message_box.h"
#include "screen/user_settings.h"
#include "settings/config.h"
#include "support/headless_screen.h"
#include "support/meal_entries.h"
#include "support/temp_dir.h"

class ReportTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    settings.colors = Palette{};
    settings.monoDisplay = false;
    dietLog.today = dietLog.workingDate = DayNumberOfDate(2026, 6, 8);
    dietLog.fileName = "/home/user/diets/june.dat";
    settings.printSelection = 3;
    settings.printDestination = 1;
    configRecord = {};
    // A wait for a key that no test expects shows up as a failure.
    keys().OnScriptEnd([this] {
      ADD_FAILURE() << "the program waited for a key the test did not give";
      // A loop that only a key the test never gives would end.
      if (++unexpectedWaits_ > 50) std::abort();
      return console::CharKey(key::kEsc);
    });
  }
  void TearDown() override {
    ClearMealLists();
    ClearDayList();
    ClearWeekList();
    CloseMessage();
    os::SetPrinterSpooler("");
    SetPrinterStatusSource(nullptr);
    dietLog.fileName = "]";
    configRecord = {};
    HeadlessScreenTest::TearDown();
  }

  static void AddMeal(const std::string& name, double portions, uint16_t calories, double fat, uint16_t sodium,
                      uint16_t cholesterol, int daysBack = 0) {
    LinkMeal(dietLog.today - daysBack, name, portions, calories, fat, sodium, cholesterol);
  }
  static void AddDay(int daysBack, const std::string& weekday, uint16_t calories, double fat, double percent,
                     uint16_t sodium, uint16_t cholesterol, bool notAvailable, double weight) {
    LogRecord* day = NewLogRecord();
    ASSERT_NE(day, nullptr);
    day->kind = kDayEntry;
    day->totals.date = dietLog.today - daysBack;
    day->totals.dateText.Assign(DayNumberToText(dietLog.today - daysBack));
    day->totals.weekdayLabel.Assign(weekday);
    day->totals.calories = calories;
    day->totals.fat = Real6(fat);
    day->totals.percent = Real6(percent);
    day->totals.sodium = sodium;
    day->totals.cholesterol = cholesterol;
    day->totals.notAvailable = notAvailable ? 1 : 0;
    day->totals.weight = Real6(weight);
    InsertDayEntry(day);
  }
  static void AddWeek(int daysBack, uint8_t days, uint16_t calories, double fat, double percent, uint16_t sodium,
                      uint16_t cholesterol, bool notAvailable, double weight) {
    LogRecord* week = NewLogRecord();
    ASSERT_NE(week, nullptr);
    week->kind = kWeekEntry;
    week->totals.date = dietLog.today - daysBack;
    week->totals.dateText.Assign(DayNumberToText(dietLog.today - daysBack));
    week->totals.dayCount = days;
    week->totals.calories = calories;
    week->totals.fat = Real6(fat);
    week->totals.percent = Real6(percent);
    week->totals.sodium = sodium;
    week->totals.cholesterol = cholesterol;
    week->totals.notAvailable = notAvailable ? 1 : 0;
    week->totals.weight = Real6(weight);
    AppendWeekEntry(week);
  }

  // The meals, days and weeks whose report lines the tests write out.
  static void AddSampleLog() {
    AddMeal("Apple, raw", 1.5, 95, 0.3, 2, 0);
    AddMeal("Egg, whole, fried", 2, 180, 14, 190, 420);
    AddMeal("Water, tap", 1, 0, 0, 5, kNotAvailable);
    AddDay(2, "Sat", 1850, 62, 30.2, 2300, 250, false, 180.5);
    AddDay(1, "Sun", 2100, 70, 30.0, 3100, 300, true, 0);
    AddDay(0, "Mon", 500, 10, 18.0, 400, 50, false, -2.5);
    AddWeek(1, 7, 2000, 65.4, 29.4, 2500, 280, false, 181.2);
    AddWeek(0, 1, 65535, 0, 0, 0, 0, true, 0);
  }

  // The report as lines without their line ends; what follows the last
  // line end (the printer's closing characters) is the last element.
  static std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(bytes.substr(start, end - start));
    lines.push_back(bytes.substr(start));
    return lines;
  }

  // A new report file each time (no question about an old one).
  std::string ReportFile(uint8_t selection, const std::string& name = "report.PRN") {
    std::filesystem::remove(dir_.File(name));
    settings.printSelection = selection;
    PrintToFile(name);
    return dir_.Read(name);
  }

  // The spooler keeps what it is sent in printed.txt and ends as the
  // script says.
  void InstallSpooler(const std::string& script = "cat > printed.txt\n") {
    dir_.Write("fake-lp", "#!/bin/sh\n" + script);
    std::filesystem::permissions(dir_.File("fake-lp"), std::filesystem::perms::owner_all);
    os::SetPrinterSpooler(dir_.File("fake-lp"));
  }
  std::string Printed() const { return dir_.Read("printed.txt"); }
  bool WasPrinted() const { return std::filesystem::exists(dir_.File("printed.txt")); }

  // The text of the message box at each wait for a key.
  void RecordMessages() {
    keys().OnBlock([this] {
      if (messageBox.IsOpen()) messages_.push_back(Text(19, 12, 77));
    });
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> trimmed;
    for (std::string text : messages_) {
      text.erase(text.find_last_not_of(' ') + 1);
      trimmed.push_back(text);
    }
    return trimmed;
  }

  testing_support::TempDir dir_;
  std::vector<std::string> messages_;
  int unexpectedWaits_ = 0;
};
