#include "log/working_date.h"

#include <optional>
#include <string>

#include "core/console.h"
#include "core/format.h"
#include "core/os.h"
#include "core/real6.h"
#include "log/diet_log.h"
#include "screen/line_input.h"
#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/user_settings.h"

namespace {

constexpr size_t kAnswerLength = 10;
constexpr int kDateColumn = 65, kDateRow = 5;
// The answer field inside the message box, after "Enter date: ". It stops
// one column short of the box's right side: a Backspace clears the field
// to its right edge and would take the frame with it.
constexpr int kFieldLeft = 25, kFieldRight = 77, kFieldRow = 19;

ZoomedQuery zoomedQuery = nullptr;

bool IsDateSeparator(char ch) { return ch == '-' || ch == ':'; }

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Characters first to first + count - 1 (1-based), as far as they exist.
std::string_view Part(std::string_view s, size_t first, size_t count) {
  if (first > s.size()) return {};
  return s.substr(first - 1, count);
}

// The year of the century nearest to referenceYear; 50 years either way
// goes to the past.
int YearNearest(int twoDigits, int referenceYear) {
  int year = referenceYear - referenceYear % 100 + twoDigits;
  const int ahead = year - referenceYear;
  if (ahead >= 50) {
    year -= 100;
  } else if (ahead < -50) {
    year += 100;
  }
  return year;
}

// The dates the program's clock accepts.
bool IsSettableDate(const ParsedDate& date) {
  if (date.year < 1980 || date.year > 2099 || date.month < 1 || date.month > 12 || date.day < 1) return false;
  const int daysInMonth =
      date.month == 12 ? 31 : DaysBeforeMonth(date.month + 1, date.year) - DaysBeforeMonth(date.month, date.year);
  return date.day <= daysInMonth;
}

bool CurrentViewZoomed() { return zoomedQuery != nullptr && zoomedQuery(); }

// One answer typed after "Enter date: " in the open message box.
std::string ReadDateAnswer() {
  currentAttr = settings.colors.messages;
  console::SetTextAttr(settings.colors.messages);
  SetTextWindow(kFieldLeft, kFieldRow, kFieldRight, kFieldRow);
  console::ClearWindow();
  return TruncateText(LineInput("").text, kAnswerLength);
}

}  // namespace

void SetZoomedQuery(ZoomedQuery query) { zoomedQuery = query; }

ParsedDate ParseDateText(std::string_view text, int referenceYear) {
  std::string s = TruncateText(text, kAnswerLength);
  // One-digit month and day get their leading zero, so that the fields
  // stand at characters 1-2, 4-5 and 7-10 whatever separates them.
  if (s.size() >= 2 && IsDateSeparator(s[1])) s.insert(0, "0");
  if (s.size() >= 5 && IsDateSeparator(s[4])) s = s.substr(0, 3) + "0" + s.substr(3, 6);
  if (s.size() == 4 && IsDateSeparator(s[2])) s = s.substr(0, 3) + "0" + s.substr(3, 1);

  const std::optional<int> month = TextToInt(Part(s, 1, 2));
  const std::optional<int> day = TextToInt(Part(s, 4, 2));
  if (s.size() < 7 || !IsDigit(s[6])) s += "-" + std::to_string(referenceYear);
  std::optional<int> year = TextToInt(Part(s, 7, 4));
  if (year && *year >= 0 && *year < 100) year = YearNearest(*year, referenceYear);

  ParsedDate date;
  date.month = month.value_or(0);
  date.day = day.value_or(0);
  date.year = year.value_or(0);
  date.ok = month && day && year;
  return date;
}

ParsedDate ParseDateText(std::string_view text) { return ParseDateText(text, os::GetDate().year); }

void CheckStartupDate() {
  if (os::GetDate().year < 1989) {
    const uint8_t callerAttr = currentAttr;
    ShowMessage("Enter date: ");
    CursorOn();
    ParsedDate date;
    do {
      // The clock's own year decides the century of a two-digit year.
      date = ParseDateText(ReadDateAnswer());
    } while (!date.ok);
    // A day that does not exist leaves the clock as it was.
    os::SetDate(os::Date{date.year, date.month, date.day});
    CloseMessage();
    CursorOff();
    SetTextWindow(1, 1, 80, 25);
    currentAttr = callerAttr;
  }
  dietLog.today = TodayDayNumber();
  dietLog.workingDate = dietLog.today;
}

DayNumber EnterWorkingDate() {
  const uint8_t callerAttr = currentAttr;
  CursorOn();
  SetTextWindow(1, 1, 80, 25);
  const int currentYear = os::GetDate().year;
  DayNumber result = dietLog.today;
  for (;;) {
    ShowMessage("Enter date: ");
    const std::string answer = ReadDateAnswer();
    if (answer.empty()) break;  // Enter on nothing, or Esc
    if (UpperCase(answer) == "TODAY") break;
    const ParsedDate date = ParseDateText(answer, currentYear);
    if (!date.ok) {
      CloseMessage();
      continue;
    }
    // A date the clock would refuse stands for the clock's own date.
    const DayNumber n = IsSettableDate(date) ? DayNumberOfDate(date.year, date.month, date.day) : dietLog.today;
    if (dietLog.today - 7 < n && n <= dietLog.today) {
      result = n;
    } else {
      SetMessage("Date is out of range");
      WaitAndCloseMessage();
    }
    break;
  }
  CloseMessage();
  currentAttr = callerAttr;
  // Every outcome shows the date that the caller will store, so the title
  // box never names a day other than the working date.
  if (!CurrentViewZoomed()) ShowWorkingDate(result);
  CursorOff();
  SetTextWindow(1, 1, 80, 25);
  return result;
}

void ShowWorkingDate(DayNumber date) {
  const uint8_t callerAttr = currentAttr;
  currentAttr = settings.colors.titles;
  PutText(kDateColumn, kDateRow, DayNumberToText(date));
  currentAttr = callerAttr;
}

void ResetWorkingDate() {
  dietLog.workingDate = dietLog.today;
  if (!CurrentViewZoomed()) ShowWorkingDate(dietLog.workingDate);
}
