// The report text, line by line, as it reaches a file or the printer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/key_codes.h"
#include "reports/report_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// The name field is 16 columns wide and the date follows it: JUNE.DAT takes 8 of them, so 8 blanks
// come before 6-08-26.
const std::string kTitle = "JUNE.DAT        6-08-26";
const std::string kRule(74, '-');
const std::string kMealsHeading = "      Food                  Calories   Fat      %     Sodium  Cholesterol ";
const std::string kDaysHeading = "   Date            Calories    Fat     %      Sodium  Cholesterol   Weight";
const std::string kWeeksHeading = "   Date            Calories    Fat     %      Sodium  Cholesterol   Weight ";

// The percentage is fat * 900 / calories: 0.3 * 900 / 95 gives 2.8 and 14 * 900 / 180 gives 70.0.
// Water has 0 calories and must print 0.0 instead of dividing by zero.
const Strings kMealLines = {
    " 1.5   Apple, raw                95     0.3     2.8 %       2         0",
    " 2.0   Egg, whole, fried        180    14.0    70.0 %     190       420",
    " 1.0   Water, tap                 0     0.0     0.0 %       5        NA",
};
// The sums are 95 + 180 + 0 calories and 0.3 + 14.0 g of fat, and the percentage is worked out
// from those sums: 14.3 * 900 / 275 = 46.8. The star stands in the last column because one meal,
// the water, has NA for cholesterol.
const std::string kTotalLine = "Total:                         275    14.3    46.8 %     197       420*";
const Strings kDayLines = {
    " 6-06-26   Sat       1,850     62    30.2 %    2,300       250      180.5 ",
    " 6-07-26   Sun       2,100     70    30.0 %    3,100       300 *",
    " 6-08-26   Mon         500     10    18.0 %      400        50       (2.5)",
};
// Only weights above 0 make the weight average.
const std::string kAverageLine = "Average:             1,975     66    30.1 %    2,700       275 *    180.5 ";
// The 29.4 % can't be recomputed from the rounded fat on the line, as 65 * 900 / 2000 is 29.25.
// 65,535 is the largest 16-bit count and must still fit its column.
const Strings kWeekLines = {
    " 6-07-26    7        2,000      65    29.4 %   2,500        280      181.2 ",
    " 6-08-26    1       65,535       0     0.0 %       0          0 *",
};

// Appends the blocks in the order given, so an expected report can be put together from sections.
// An empty string in a block stands for an empty line and is kept.
Strings Join(std::initializer_list<Strings> parts) {
  Strings all;
  for (const Strings& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(ReportTest, MealsToAFileHaveNoMarginPageHeaderOrFormFeed) {
  AddSampleLog();
  // Totals left over from another date must not reach the report.
  dayTotals.calories = 9999;
  // With the flag cleared as well, the star after 420 can only appear if the report adds up the
  // meals again and meets the water's NA.
  dayTotals.notAvailable = false;
  // The argument of ReportFile picks the sections: 0 is meals, 1 is days, 2 is weeks and 3 is all
  // of them.
  EXPECT_EQ(Lines(ReportFile(0)),
            Join({{kTitle, "", kMealsHeading, kRule}, kMealLines, {"", kTotalLine, ""}}));
}

// The last day, 6-08-26, is listed but not averaged: (1,850 + 2,100) / 2 = 1,975 calories and (62
// + 70) / 2 = 66 g of fat. Sunday's star carries over to the average.
TEST_F(ReportTest, DaysReportListsEveryDayAndAveragesAllButTheLast) {
  AddSampleLog();
  EXPECT_EQ(Lines(ReportFile(1)),
            Join({{kTitle, "", "Daily averages:  ", kDaysHeading, kRule}, kDayLines, {"", kAverageLine, ""}}));
}

TEST_F(ReportTest, WeeksReportHasNoClosingLine) {
  AddSampleLog();
  EXPECT_EQ(Lines(ReportFile(2)), Join({{kTitle, "", "Weekly averages:  ", kWeeksHeading, kRule}, kWeekLines, {""}}));
}

// The title is printed once, at the top. A section's closing line is followed by two empty lines
// here before the next heading, where a report of one section ends after the first.
TEST_F(ReportTest, AllReportRunsTheThreeSectionsApart) {
  AddSampleLog();
  EXPECT_EQ(Lines(ReportFile(3)),
            Join({{kTitle, "", kMealsHeading, kRule}, kMealLines, {"", kTotalLine, "", ""},
                  {"Daily averages:  ", kDaysHeading, kRule}, kDayLines, {"", kAverageLine, "", ""},
                  {"Weekly averages:  ", kWeeksHeading, kRule}, kWeekLines, {""}}));
}

// 11.52 g of fat in 102 kcal (butter) is 101.6 %: every report line shows
// 100.0, also for day and week entries saved before the cap.
TEST_F(ReportTest, FatPercentIsNeverPrintedAbove100) {
  struct Case {
    const char* what;
    uint16_t calories;
    double fat;
    std::string shown;
  };
  // 11.52 * 900 / 102 is 101.6 and must be capped, while 11.0 * 900 / 102 is 97.1 and must pass
  // through unchanged.
  const Case cases[] = {
      {"butter", 102, 11.52, "100.0"},
      {"below 100 unchanged", 102, 11.0, "97.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The lists outlive a pass of the loop. Entries left from the first case would add percentages
    // to the second and break the count of six.
    ClearMealLists();
    ClearDayList();
    ClearWeekList();
    // This is the uncapped percentage, so the day and week entries hold a value above 100 in the
    // butter case.
    const double stored = c.fat * 900 / c.calories;
    AddMeal("Butter, salted", 1, c.calories, c.fat, 91, 31);
    // Two days are needed because the last one is left out of the average.
    AddDay(1, "Sun", c.calories, c.fat, stored, 91, 31, false, 0);
    AddDay(0, "Mon", c.calories, c.fat, stored, 91, 31, false, 0);
    AddWeek(0, 2, c.calories, c.fat, stored, 91, 31, false, 0);
    // The number before each "%" of the meal, total, day, average and week
    // lines (the headings have a word there).
    Strings percents;
    for (const std::string& line : Lines(ReportFile(3))) {
      const size_t at = line.find('%');
      if (at == std::string::npos) continue;
      // Steps back over the blanks before the "%" and then to the blank before the number. In "
      // 97.1 %" end is just past the 1 and start is at the 9; if no blank comes before the number,
      // npos + 1 makes start 0.
      const size_t end = line.find_last_not_of(' ', at - 1) + 1;
      const size_t start = line.find_last_of(' ', end - 1) + 1;
      const std::string number = line.substr(start, end - start);
      if (number.find_first_not_of("0123456789.") == std::string::npos) percents.push_back(number);
    }
    // The six are one meal, the total, two days, the average and one week.
    EXPECT_EQ(percents, Strings(6, c.shown));
  }
}

TEST_F(ReportTest, NoMealsIsSaidAndTheTotalIsZero) {
  AddMeal("Yesterday's toast", 1, 80, 1, 150, 0, 1);  // another date
  RecordMessages();
  // The "No meals" message waits for a key, so Enter has to be queued before the report runs.
  keys().Script(console::CharKey(key::kEnter));
  // Without meals the heading and the rule are left out as well, but the total line stays.
  EXPECT_EQ(Lines(ReportFile(0)),
            (Strings{kTitle, "", "", "Total:                           0     0.0     0.0 %       0         0 ", ""}));
  EXPECT_EQ(Messages(), Strings{"No meals"});
  EXPECT_FALSE(messageBox.IsOpen());
}

// A section without entries loses its label, heading, rule and average, but the empty lines around
// it are still written, which is why the full report ends in a run of them.
TEST_F(ReportTest, EmptyDayAndWeekListsLeaveTheirSectionsOut) {
  AddMeal("Apple, raw", 1.5, 95, 0.3, 2, 0);
  EXPECT_EQ(Lines(ReportFile(3)), (Strings{kTitle, "", kMealsHeading, kRule, kMealLines[0], "",
                                          "Total:                          95     0.3     2.8 %       2         0 ",
                                          "", "", "", "", ""}));
  EXPECT_EQ(Lines(ReportFile(1)), (Strings{kTitle, "", ""}));
}

TEST_F(ReportTest, AllReportStartsANewPageWhenTheDaysWouldNotFit) {
  // After the meals of this log 11 lines are counted; 44 day lines still
  // fit the 55 of a page, 45 do not.
  for (int days : {44, 45}) {
    SCOPED_TRACE(days);
    ClearDayList();
    ClearMealLists();
    AddMeal("Apple, raw", 1, 95, 0.3, 2, 0);
    AddMeal("Bread", 1, 80, 1, 150, 0);
    AddMeal("Milk", 1, 120, 5, 100, 20);
    // The first argument counts days back from the report's date, so counting down adds the oldest
    // day first.
    for (int i = days - 1; i >= 0; --i) AddDay(i, "Day", 2000, 60, 27.0, 2000, 200, false, 0);
    const Strings lines = Lines(ReportFile(3));
    ASSERT_GT(lines.size(), 20u);
    EXPECT_EQ(lines[9], "");
    EXPECT_EQ(lines[10], "");
    if (days == 44) {
      EXPECT_EQ(lines[11], "Daily averages:  ");
      // The 11 lines up to the days, then label, heading and rule, 44 days, an empty line and the
      // average, two empty lines, and the empty last entry.
      EXPECT_EQ(lines.size(), 11u + 3 + 44 + 2 + 2 + 1);
    } else {
      // The form feed shares its line with the page number, and five empty lines follow. Those six
      // lines are the extra 6 in the size below.
      EXPECT_EQ(lines[11], "\f" + std::string(51, ' ') + "Page    2");
      EXPECT_EQ(Strings(lines.begin() + 12, lines.begin() + 17), Strings(5, ""));
      EXPECT_EQ(lines[17], "Daily averages:  ");
      EXPECT_EQ(lines.size(), 11u + 6 + 3 + 45 + 2 + 2 + 1);
    }
    // The average line, then the two empty lines before the (empty) weeks.
    EXPECT_EQ(lines[lines.size() - 4].substr(0, 8), "Average:");
  }
}

// The five lines at the top count towards the 55, so page 1 holds 5 + 4 + 46 meals and the last
// two meals go to page 2. The margin is four blanks, but the two lines that start with a form feed
// have none.
TEST_F(ReportTest, PrintedMealsGetAMarginPagesOf55LinesAndAClosingFormFeed) {
  InstallSpooler();
  settings.printSelection = 0;
  // The leading zero keeps the names equally long, so the 18-character prefixes compared below end
  // right after the number.
  for (int i = 1; i <= 48; ++i) AddMeal("Food " + std::string(i < 10 ? "0" : "") + std::to_string(i), 1, 100, 1, 10, 5);
  PrintToPrinter();
  const Strings lines = Lines(Printed());
  const std::string margin = "    ";
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(Strings(lines.begin(), lines.begin() + 5), Strings(5, margin));
  EXPECT_EQ(lines[5], margin + kTitle);
  EXPECT_EQ(lines[6], margin);
  EXPECT_EQ(lines[7], margin + kMealsHeading);
  EXPECT_EQ(lines[8], margin + kRule);
  EXPECT_EQ(lines[9], "     1.0   Food 01                  100     1.0     9.0 %      10         5");
  EXPECT_EQ(lines[54].substr(0, 18), "     1.0   Food 46");  // 55 counted lines on page 1
  EXPECT_EQ(lines[55], "\f" + std::string(51, ' ') + "Page    2");
  EXPECT_EQ(Strings(lines.begin() + 56, lines.begin() + 61), Strings(5, margin));
  EXPECT_EQ(lines[61].substr(0, 18), "     1.0   Food 47");
  EXPECT_EQ(lines[62], "     1.0   Food 48                  100     1.0     9.0 %      10         5");
  EXPECT_EQ(lines[63], margin);
  EXPECT_EQ(lines[64], "    Total:                       4,800    48.0     9.0 %     480       240 ");
  EXPECT_EQ(lines[65], "\f\x18");
}

// The name is upper-cased and cut to 15 characters, which leaves at least one blank before the
// date.
TEST_F(ReportTest, TitleNamesTheDataFileWithoutItsDirectory) {
  const struct {
    std::string dataFile;
    std::string title;
  } cases[] = {
      {"/home/user/diets/june.dat", "JUNE.DAT        6-08-26"},
      {"]", "                6-08-26"},  // untitled: no name
      {"/data/a-very-long-name.dat", "A-VERY-LONG-NAM 6-08-26"},
  };
  for (const auto& c : cases) {
    dietLog.fileName = c.dataFile;
    // The log has no meals, so each report shows its message and uses up one Enter.
    keys().Script(console::CharKey(key::kEnter));  // "No meals"
    EXPECT_EQ(Lines(ReportFile(0))[0], c.title);
  }
}

TEST_F(ReportTest, ALineIsCutAt80Characters) {
  // A fat value and a weight of 1e9 overflow their columns and push the line past 80 characters.
  // The cut falls inside the weight, leaving 1,000,000, and the stored percentage of 1e9 still
  // prints as 100.0.
  AddWeek(0, 7, 2000, 1e9, 1e9, 2500, 280, false, 1e9);
  const Strings lines = Lines(ReportFile(2));
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[5], " 6-08-26    7        2,000 1,000,000,000   100.0 %   2,500        280  1,000,000");
}

}  // namespace
