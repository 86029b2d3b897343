/*
 * Builds the report of meals, days and weeks line by line and sends it to the report channel,
 * which the caller opens before PrintReport and closes after it. One ReportState travels through
 * all sections: its lineCount decides the page breaks, and a printStatus other than 0 makes the
 * loops and later sections stop. The entry lines come from the log lists, while the total and
 * average lines read the shared dayTotals and dayAverages, which are therefore computed just
 * before they are printed. Regular page breaks happen on the printer only.
 */
#include "reports/report.h"

#include <string>
#include <string_view>

#include "core/format.h"
#include "core/os.h"
#include "log/data_file.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "log/totals.h"
#include "reports/report_channel.h"
#include "screen/message_box.h"
#include "screen/user_settings.h"

// Set by the caller before PrintReport; a change during a report would shift the lines that
// follow.
uint8_t leftMargin = 0;

namespace {

constexpr size_t kMaxLineLength = 80;
constexpr int kHeaderBlankLines = 5;

constexpr std::string_view kMealsHeading =
    "      Food                  Calories   Fat      %     Sodium  Cholesterol ";
constexpr std::string_view kDaysTitle = "Daily averages:  ";
constexpr std::string_view kDaysHeading =
    "   Date            Calories    Fat     %      Sodium  Cholesterol   Weight";
constexpr std::string_view kWeeksTitle = "Weekly averages:  ";
constexpr std::string_view kWeeksHeading =
    "   Date            Calories    Fat     %      Sodium  Cholesterol   Weight ";
constexpr std::string_view kTotalStart = "Total:                  ";
constexpr std::string_view kAverageStart = "Average:     ";
const std::string kRule(74, '-');

// A report line built piece by piece; no line grows past 80 characters,
// whatever the size of its figures.
class ReportLine {
 public:
  // A margin of 3 gives 4 spaces, and 0 gives none. The spaces count towards the 80 characters,
  // leaving 76 for the text. An empty ReportLine is thus a blank line that may hold spaces.
  ReportLine() {
    if (leftMargin > 0) Add(std::string(leftMargin + 1u, ' '));
  }
  ReportLine& Add(std::string_view piece) {
    text_.append(piece);
    // Cutting after each piece means that once the line is full, later pieces vanish entirely.
    if (text_.size() > kMaxLineLength) text_.resize(kMaxLineLength);
    return *this;
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

bool Going(const ReportState& state) { return state.printStatus == 0; }

// Handed to the channel and counted, whether or not it was written.
void CountedLine(ReportState& state, std::string_view text) {
  PrintLine(text, state.printStatus);
  ++state.lineCount;
}

void CountedLine(ReportState& state, const ReportLine& line) { CountedLine(state, line.Text()); }

void PageHeader(ReportState& state) {
  // The page number line appears from page 2 on and goes out uncounted, unlike the blank lines
  // after it.
  if (state.pageNumber > 1) PrintLine(std::string(51, ' ') + "Page " + FormatInt(state.pageNumber, 4), state.printStatus);
  // These lines must be counted: they move lineCount off the multiple of kPageLines that caused
  // the break. Otherwise the next CheckPageBreak would start yet another page.
  for (int i = 0; i < kHeaderBlankLines; ++i) CountedLine(state, ReportLine());
}

// Lets WeekLine lay out its 16-bit figures with FormatReal, without decimals.
Real6 Unsigned(uint16_t value) { return Real6(static_cast<unsigned>(value)); }

// The percentage is worked out from the meal's own fat and calories. The text returned already has
// its margin, so it goes to CountedLine as it is; putting it into another ReportLine would add the
// margin twice.
std::string MealLine(const LogRecord& entry) {
  const MealFields& meal = entry.meal;
  const Real6 percent = FatPercent(meal.fat, meal.calories);
  ReportLine line;
  line.Add(FormatReal(meal.portions, 4, 1)).Add("  ").Add(PadRight(meal.foodName.View(), 22));
  line.Add(FormatInt(meal.calories, 6)).Add(FormatReal(meal.fat, 8, 1));
  line.Add(FormatReal(percent, 7, 1) + "%").Add(" ").Add(FormatInt(meal.sodium, 7)).Add("  ");
  // From 10000 (kNotAvailable) up the figure is replaced by NA, padded to the same 8 columns.
  line.Add(meal.cholesterol < kNotAvailable ? FormatInt(meal.cholesterol, 8) : std::string("      NA"));
  return line.Text();
}

// Needs ComputeDayTotals first, and stores the percentage back into the shared dayTotals. The
// widths of fat, percent, sodium and cholesterol (8, 7 and the sign, 8, 10) match those in
// MealLine, so the figures stand under their columns.
std::string TotalLine() {
  dayTotals.percent = FatPercent(dayTotals.fat, dayTotals.calories);
  ReportLine line;
  line.Add(kTotalStart).Add(FormatInt(dayTotals.calories, 10)).Add(FormatReal(dayTotals.fat, 8, 1));
  line.Add(FormatReal(dayTotals.percent, 7, 1)).Add("%").Add(FormatInt(dayTotals.sodium, 8));
  line.Add(FormatInt(dayTotals.cholesterol, 10)).Add(dayTotals.notAvailable ? "*" : " ");
  return line.Text();
}

std::string DayLine(const LogRecord& entry) {
  const TotalsFields& day = entry.totals;
  ReportLine line;
  line.Add(PadRight(day.dateText.View(), 8)).Add(RightJustify(day.weekdayLabel.View(), 6));
  line.Add(FormatInt(day.calories, 12)).Add(FormatReal(day.fat, 7, 0)).Add(FormatReal(ShownFatPercent(day.percent), 7, 1)).Add("%");
  // The mark takes two columns whether shown or not, which keeps the weight in line from day to
  // day.
  line.Add(FormatInt(day.sodium, 9)).Add(FormatInt(day.cholesterol, 10)).Add(day.notAvailable ? " *" : "  ");
  // A weight of zero leaves the column empty instead of printing 0.0.
  if (!day.weight.IsZero()) line.Add(FormatReal(day.weight, 9, 1));
  return line.Text();
}

// Relies on ComputeDayAverages having run. With no fat the percentage is set to zero in the shared
// dayAverages itself, not just in the printed text.
std::string AverageLine() {
  if (dayAverages.fat.IsZero()) dayAverages.percent = Real6();
  ReportLine line;
  line.Add(kAverageStart).Add(FormatReal(dayAverages.calories, 13, 0)).Add(FormatReal(dayAverages.fat, 6, 0));
  line.Add(FormatReal(dayAverages.percent, 7, 1)).Add("%").Add(FormatReal(dayAverages.sodium, 9, 0));
  line.Add(FormatReal(dayAverages.cholesterol, 9, 0)).Add(dayAverages.notAvailable ? "*" : " ");
  if (dayAverages.weight > Real6()) line.Add(FormatReal(dayAverages.weight, 9, 1));
  return line.Text();
}

// Laid out much like DayLine, but with the number of days in the week entry where a day has its
// weekday.
std::string WeekLine(const LogRecord& entry) {
  const TotalsFields& week = entry.totals;
  ReportLine line;
  line.Add(PadRight(week.dateText.View(), 8)).Add(FormatInt(week.dayCount, 5));
  line.Add(FormatReal(Unsigned(week.calories), 13, 0)).Add(FormatReal(week.fat, 7, 0));
  line.Add(FormatReal(ShownFatPercent(week.percent), 7, 1)).Add("%").Add(FormatReal(Unsigned(week.sodium), 8, 0));
  line.Add(FormatReal(Unsigned(week.cholesterol), 10, 0)).Add(week.notAvailable ? "*" : " ");
  if (!week.weight.IsZero()) line.Add(FormatReal(week.weight, 9, 1));
  return line.Text();
}

std::string TitleLine() {
  // An untitled log has no name to print (its "]" is only a marker).
  const os::PathParts parts = IsUntitled() ? os::PathParts{} : os::SplitPath(dietLog.fileName);
  ReportLine line;
  // The name is padded to 15 characters even when empty, so the date of an untitled log stands in
  // the same place.
  line.Add(PadRight(UpperCase(parts.name + parts.extension), 15)).Add(DayNumberToText(dietLog.workingDate));
  return line.Text();
}

void MealsSection(ReportState& state) {
  // The number of days back is the index into mealLists. It is signed, and must be tested for
  // negative values before the cast to size_t, which would turn -1 into a huge index.
  const int16_t back = DaysBefore(dietLog.workingDate);
  const LogRecord* list = (back >= 0 && back < kMealListCount) ? &mealLists[static_cast<size_t>(back)] : nullptr;
  if (list == nullptr || IsEmptyList(*list)) {
    // The report goes on after this message: a blank line and a total line still follow, with the
    // totals at zero if the date has no list at all.
    ShowMessageAndWait("No meals");
  } else {
    CountedLine(state, ReportLine().Add(kMealsHeading));
    CountedLine(state, ReportLine().Add(kRule));
    // The lists are rings closed by their head, which holds no entry; coming back to the head ends
    // the loop.
    for (const LogRecord* meal = list->next; meal != list && Going(state); meal = meal->next) {
      CheckPageBreak(state);
      CountedLine(state, MealLine(*meal));
    }
  }
  // The total is that of the meals listed above it: the day totals may
  // still hold another date's figures when the working date was changed
  // outside the meals view.
  if (list != nullptr) {
    ComputeDayTotals(*list);
  } else {
    dayTotals = DayTotals{};
  }
  CheckPageBreak(state);
  CountedLine(state, ReportLine());
  CheckPageBreak(state);
  if (Going(state)) CountedLine(state, TotalLine());
}

// The title, the heading and the rule, then a line for each entry of the
// list, while the report goes on.
void ListLines(ReportState& state, std::string_view title, std::string_view heading, const LogRecord& list,
               std::string (*lineOf)(const LogRecord&)) {
  CheckPageBreak(state);
  for (std::string_view text : {title, heading, std::string_view(kRule)}) {
    // The fixed texts carry no margin of their own, so they are wrapped in a ReportLine here,
    // while lineOf returns lines that already have it.
    if (Going(state)) CountedLine(state, ReportLine().Add(text));
  }
  for (const LogRecord* entry = list.next; entry != &list && Going(state); entry = entry->next) {
    CheckPageBreak(state);
    CountedLine(state, lineOf(*entry));
  }
}

// An empty list prints nothing, not even the title. The averages are computed only after the day
// lines are out, and not at all when the report was stopped among them.
void DaysSection(ReportState& state) {
  if (IsEmptyList(dayList)) return;
  ListLines(state, kDaysTitle, kDaysHeading, dayList, DayLine);
  if (!Going(state)) return;
  ComputeDayAverages();
  CheckPageBreak(state);
  CountedLine(state, ReportLine());
  CheckPageBreak(state);
  if (Going(state)) CountedLine(state, AverageLine());
}

void WeeksSection(ReportState& state) {
  if (IsEmptyList(weekList)) return;
  ListLines(state, kWeeksTitle, kWeeksHeading, weekList, WeekLine);
}

void TwoEmptyLines(ReportState& state) {
  for (int i = 0; i < 2; ++i) {
    // The check follows each blank line, so on the printer the next section begins on the new page
    // if these lines filled the old one.
    CountedLine(state, ReportLine());
    CheckPageBreak(state);
  }
}

// A section that would run past the current page starts a new one, on a
// file as well as on the printer.
void NewPageIfLonger(ReportState& state, uint16_t entries) {
  // The lines used on the page plus the entries may equal kPageLines exactly without a break. An
  // empty list never causes one, since the remainder alone is always below kPageLines.
  if (state.lineCount % kPageLines + entries > kPageLines) NewPage(state);
}

// The status is asked again before each step, so a report stopped in one section neither spaces
// nor starts the next.
void AllReport(ReportState& state) {
  MealsSection(state);
  if (Going(state)) TwoEmptyLines(state);
  if (Going(state)) {
    NewPageIfLonger(state, CountEntries(dayList));
    DaysSection(state);
  }
  if (Going(state)) TwoEmptyLines(state);
  if (Going(state)) {
    NewPageIfLonger(state, CountEntries(weekList));
    WeeksSection(state);
  }
}

}  // namespace

void CheckPageBreak(ReportState& state) {
  // Called before a line is written, so a page is begun only when more is to come. PrintReport
  // prints the first header itself; without its counted lines the count of 0 would pass this test
  // at once.
  if (ReportGoesToPrinter() && state.lineCount % kPageLines == 0) NewPage(state);
}

void NewPage(ReportState& state) {
  // After a cancel or an error only the closing form feed goes out.
  if (Going(state) && !WriteToReport("\f").ok()) state.printStatus = kPrintFailed;
  // Raised before the header is printed, because the header shows the number of the page it opens.
  ++state.pageNumber;
  PageHeader(state);
}

// Expects an open channel and leftMargin already set. It returns no status: the caller learns of
// failures from closing the channel.
void PrintReport() {
  ReportState state;
  const bool printer = ReportGoesToPrinter();
  if (printer) PageHeader(state);
  if (Going(state)) {
    CountedLine(state, TitleLine());
    CountedLine(state, ReportLine());
  }
  if (Going(state)) {
    switch (settings.printSelection) {
      case 0: MealsSection(state); break;
      case 1: DaysSection(state); break;
      case 2: WeeksSection(state); break;
      case 3: AllReport(state); break;
      // A selection outside 0 to 3 leaves a report of just the title and a blank line.
      default: break;
    }
  }
  // The printer always gets its page out and the end of the job.
  // A failure here is kept in the channel and reported when it closes.
  if (printer) {
    os::IgnoreFailure(WriteToReport("\f"));
    os::IgnoreFailure(WriteToReport("\x18"));
  }
}
