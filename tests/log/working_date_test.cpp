/*
 * Checks how a typed date is read, how the working date is asked for, and what happens at start-up
 * when the clock shows a year before 1989. ParseDateText turns text into numbers without checking
 * that the day exists; EnterWorkingDate and CheckStartupDate build on such text and decide what
 * becomes of an impossible date. The screen tests queue keys first, then call the question, and
 * look at the screen from a hook that runs before each key is read. The clock, dietLog, the
 * colours and the screen are shared, so the fixture sets them up and puts the clock back.
 */
#include "log/working_date.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/console.h"
#include "core/format.h"
#include "core/key_codes.h"
#include "core/os.h"
#include "log/diet_log.h"
#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/user_settings.h"
#include "support/headless_screen.h"

namespace {

using console::CharKey;

// For the line characters of the box, which take several bytes each in UTF-8, so that
// std::string(n, c) cannot repeat them.
std::string Repeat(std::string_view piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// The image with a date text written into the title box.
ScreenImage WithTitleDate(ScreenImage image, std::string_view date, uint8_t attr) {
  for (size_t i = 0; i < date.size(); ++i) {
    // A row is 80 cells of two bytes, the character and then its attribute. Row and column count
    // from 1, so the date at row 5, column 65 starts at byte 4 * 160 + 64 * 2 = 768.
    const size_t cell = (5 - 1) * 160 + (65 - 1 + i) * 2;
    image[cell] = static_cast<uint8_t>(date[i]);
    image[cell + 1] = attr;
  }
  return image;
}

// ---- Reading a typed date ---------------------------------------------------

TEST(ParseDateTextTest, TypedDates) {
  // When ok is false the other numbers are not compared, so a case that must fail carries zeros
  // there.
  struct Case {
    const char* typed;
    int referenceYear;
    bool ok;
    int month, day, year;
  };
  // A missing year is taken from referenceYear, and a three-digit one stays as typed. That
  // 13-45-91 is accepted is part of the contract: whoever calls the parser has to find out whether
  // the day exists.
  const std::vector<Case> cases = {
      {"6-2-91", 2026, true, 6, 2, 1991},
      {"06-02-1991", 2026, true, 6, 2, 1991},
      {"12/25/91", 2026, true, 12, 25, 1991},
      {"6-2", 2026, true, 6, 2, 2026},
      {"6-2", 1991, true, 6, 2, 1991},
      {"12-25", 2026, true, 12, 25, 2026},
      {"1:5:90", 2026, true, 1, 5, 1990},
      {" 6-02-91", 2026, true, 6, 2, 1991},  // the form the screen shows
      {"12.25.91", 2026, true, 12, 25, 1991},  // two-digit fields need no separator of the set
      {"6-2-2031", 2026, true, 6, 2, 2031},
      {"6-2-991", 2026, true, 6, 2, 991},
      {"13-45-91", 2026, true, 13, 45, 1991},  // no range check here
      {"6/2/91", 2026, false, 0, 0, 0},  // month reads "6/"
      {"", 2026, false, 0, 0, 0},
      {"today", 2026, false, 0, 0, 0},
      {"12", 2026, false, 0, 0, 0},
      {"6-2-x", 2026, false, 0, 0, 0},
      {"6-2-91 ", 2026, false, 0, 0, 0},  // a blank after the year's digits
      {"6-2-91-1999-extra", 2026, false, 0, 0, 0},  // cut to 10 characters: year "91-1"
  };
  for (const auto& c : cases) {
    const ParsedDate date = ParseDateText(c.typed, c.referenceYear);
    EXPECT_EQ(date.ok, c.ok) << c.typed;
    if (!c.ok) continue;
    EXPECT_EQ(date.month, c.month) << c.typed;
    EXPECT_EQ(date.day, c.day) << c.typed;
    EXPECT_EQ(date.year, c.year) << c.typed;
  }
}

// The year chosen lies from 50 years before the reference to 49 after it. For 2026 that is 1976 to
// 2075, so 75 becomes 2075 and 76 becomes 1976; for 1985 it is 1935 to 2034. The value decides,
// not the number of digits: 0026 is treated like 26.
TEST(ParseDateTextTest, TwoDigitYearsTakeTheNearestCentury) {
  struct Case {
    const char* typed;
    int referenceYear;
    int year;
  };
  const std::vector<Case> cases = {
      {"12-30-26", 2026, 2026},
      {"1-1-25", 2026, 2025},
      {"1-1-00", 2026, 2000},
      {"1-1-75", 2026, 2075},  // 49 years ahead
      {"1-1-76", 2026, 1976},  // 50 either way: the past
      {"1-1-77", 2026, 1977},
      {"1-1-99", 2026, 1999},
      {"1-1-10", 2060, 2010},  // 50 either way: the past
      {"1-1-11", 2060, 2011},
      {"1-1-09", 2060, 2109},
      {"6-2-91", 1991, 1991},
      {"6-2-26", 1985, 2026},  // a clock still in the 1980s
      {"6-2-34", 1985, 2034},
      {"6-2-35", 1985, 1935},  // 50 either way: the past
      {"6-2-0026", 2026, 2026},
  };
  for (const auto& c : cases) {
    const ParsedDate date = ParseDateText(c.typed, c.referenceYear);
    ASSERT_TRUE(date.ok) << c.typed;
    EXPECT_EQ(date.year, c.year) << c.typed << " in " << c.referenceYear;
  }
}

// With the clock in 2048, 97 becomes 2097, 49 years ahead, and not 1997, 51 years back. A
// reference taken from anywhere but the clock would show in both results.
TEST(ParseDateTextTest, WithoutAReferenceTheProgramsYearCounts) {
  const os::Date saved = os::GetDate();
  ASSERT_TRUE(os::SetDate({2048, 3, 1}));
  const ParsedDate noYear = ParseDateText("6-2");
  const ParsedDate twoDigits = ParseDateText("6-2-97");
  // Put back before the checks, since the date outlives this test and no fixture restores it here.
  os::SetDate(saved);
  EXPECT_TRUE(noYear.ok);
  EXPECT_EQ(noYear.year, 2048);
  EXPECT_EQ(twoDigits.year, 2097);
}

// ---- The screen side ----------------------------------------------------------

class WorkingDateTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    settings.colors = Palette{};
    savedDate_ = os::GetDate();
    // A known attribute and a patterned screen make stray writes visible: the tests compare whole
    // images and check that currentAttr comes back unchanged.
    currentAttr = 0x07;
    SetTextWindow(1, 1, 80, 25);
    FillPattern();
  }
  void TearDown() override {
    // A test that stops at a failed ASSERT may leave the box open, and the zoom query is global,
    // so both are reset whatever the outcome.
    CloseMessage();
    SetZoomedQuery(nullptr);
    os::SetDate(savedDate_);
    HeadlessScreenTest::TearDown();
  }

  // The program started on the day given.
  static void StartOn(int year, int month, int day) {
    // The clock is set first because TodayDayNumber reads it. Afterwards today is a stored number
    // that does not follow the clock, which the midnight test depends on.
    ASSERT_TRUE(os::SetDate({year, month, day}));
    dietLog.today = TodayDayNumber();
    dietLog.workingDate = dietLog.today;
  }

  // Remembers each text the message box showed while waiting for a key.
  void WatchMessages() {
    messages_.clear();
    // Columns 12 to 77 of row 19 are the text inside the box without its frame. The question
    // itself is recorded as well, so Showed looks through the whole list.
    keys().OnBlock([this] { messages_.push_back(Text(19, 12, 77)); });
  }
  bool Showed(std::string_view text) const {
    for (const auto& m : messages_)
      if (m.starts_with(text)) return true;
    return false;
  }

  std::vector<std::string> messages_;

 private:
  os::Date savedDate_;
};

// Accepted dates run from six days before today up to today: on June 8 that is June 2 to June 8. A
// real date outside them gives today and a message; an impossible one, or one the clock refuses,
// gives today silently. Text that is no date is asked for again, except for "today" and an empty
// answer, which both mean today.
TEST_F(WorkingDateTest, EveryOutcomeOfTheQuestion) {
  struct Case {
    const char* what;
    std::vector<const char*> answers;  // each followed by Enter
    DayNumber result;
    bool outOfRange;
  };
  StartOn(1991, 6, 8);
  const DayNumber june8 = dietLog.today;
  const std::vector<Case> cases = {
      {"six days before", {"6-02-91"}, DayNumberOfDate(1991, 6, 2), false},
      {"the day before, without a year", {"6-7"}, DayNumberOfDate(1991, 6, 7), false},
      {"today typed as a date", {"6-08-91"}, june8, false},
      {"seven days before", {"6-01-91"}, june8, true},
      {"after today", {"6-09-91"}, june8, true},
      {"another century", {"6-02-1891"}, june8, false},  // the clock refuses the year
      {"a year the clock refuses", {"6-02-2100"}, june8, false},
      {"TODAY", {"TODAY"}, june8, false},
      {"today in small letters", {"ToDay"}, june8, false},
      {"a day that does not exist", {"2-30-91"}, june8, false},
      {"a month that does not exist", {"13-01-91"}, june8, false},
      {"a year of its own sign", {"6-2-"}, june8, false},
      {"Enter on nothing", {""}, june8, false},
      {"not a date, then a date", {"6/2/91", "junk", "6-3-91"}, DayNumberOfDate(1991, 6, 3), false},
  };
  for (const auto& c : cases) {
    // Neither today nor one of the expected results, so that giving back the old working date
    // cannot pass for the right answer.
    dietLog.workingDate = DayNumberOfDate(1991, 6, 5);
    for (const char* answer : c.answers) {
      keys().ScriptText(answer);
      keys().Script(CharKey(key::kEnter));
    }
    // Only the message waits for this extra key. If it failed to appear, the key would be left
    // over and the ScriptLeft check below would fail.
    if (c.outOfRange) keys().Script(CharKey('x'));  // the key that closes the message
    WatchMessages();
    const DayNumber result = EnterWorkingDate();
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(Showed("Date is out of range"), c.outOfRange) << c.what;
    // Nothing left means that each answer was read, including the one after two texts that are not
    // dates.
    EXPECT_EQ(keys().ScriptLeft(), 0u) << c.what;
    EXPECT_FALSE(messageBox.IsOpen()) << c.what;
    EXPECT_FALSE(console::CursorVisible()) << c.what;
    EXPECT_EQ(Text(5, 65, 72), DayNumberToText(result)) << c.what;
    EXPECT_EQ(dietLog.workingDate, DayNumberOfDate(1991, 6, 5)) << c.what << ": the caller stores the result";
  }
}

// Esc drops the half-typed answer and does not keep June 4, which the title box shows beforehand
// so that a missing repaint would be noticed.
TEST_F(WorkingDateTest, EscGivesTodayAndShowsIt) {
  StartOn(1991, 6, 8);
  ShowWorkingDate(DayNumberOfDate(1991, 6, 4));
  keys().ScriptText("6-0");
  keys().Script(CharKey(key::kEsc));
  EXPECT_EQ(EnterWorkingDate(), dietLog.today);
  EXPECT_EQ(keys().ScriptLeft(), 0u);
  EXPECT_FALSE(messageBox.IsOpen());
  EXPECT_FALSE(console::CursorVisible());
  EXPECT_EQ(Text(5, 65, 72), " 6-08-91");
}

// June 9 is the clock's own date here and is still out of range, because the range ends at
// dietLog.today, which stays June 8. An impossible date falls back to June 8 too, not to the
// clock's day.
TEST_F(WorkingDateTest, TheRangeStaysWithTodayAfterMidnight) {
  StartOn(1991, 6, 8);
  const DayNumber june8 = dietLog.today;
  ASSERT_TRUE(os::SetDate({1991, 6, 9}));  // the clock passes midnight
  struct Case {
    const char* typed;
    DayNumber result;
    bool outOfRange;
  };
  const std::vector<Case> cases = {
      {"6-02-91", DayNumberOfDate(1991, 6, 2), false},
      {"6-09-91", june8, true},
      {"2-30-91", june8, false},
  };
  for (const auto& c : cases) {
    keys().ScriptText(c.typed);
    keys().Script(CharKey(key::kEnter));
    if (c.outOfRange) keys().Script(CharKey('x'));
    WatchMessages();
    EXPECT_EQ(EnterWorkingDate(), c.result) << c.typed;
    EXPECT_EQ(Showed("Date is out of range"), c.outOfRange) << c.typed;
  }
  EXPECT_EQ(dietLog.today, june8);
  const os::Date clock = os::GetDate();
  // Checking whether a date exists must not leave the clock on the typed date or on the program's
  // today.
  EXPECT_EQ(clock.day, 9) << "the question leaves the clock alone";
}

// December 25 is six days before the 31st, the oldest date accepted. 12/26/2026 has ten
// characters, the most that the parser reads.
TEST_F(WorkingDateTest, TwoDigitYearsOfThisCentury) {
  StartOn(2026, 12, 31);
  struct Case {
    const char* typed;
    DayNumber result;
  };
  const std::vector<Case> cases = {
      {"12-30-26", DayNumberOfDate(2026, 12, 30)},
      {"12-25", DayNumberOfDate(2026, 12, 25)},
      {"12/26/2026", DayNumberOfDate(2026, 12, 26)},
  };
  for (const auto& c : cases) {
    keys().ScriptText(c.typed);
    keys().Script(CharKey(key::kEnter));
    EXPECT_EQ(EnterWorkingDate(), c.result) << c.typed;
    EXPECT_EQ(Text(5, 65, 72), DayNumberToText(c.result)) << c.typed;
  }
}

// The script holds ten keys: six characters, a Backspace, two more characters and Enter. The hook
// runs before each one is read, so block 1 shows the empty question, block 8 the field after seven
// keys, and block 10 the full answer with only Enter to come.
TEST_F(WorkingDateTest, TheQuestionOnTheScreen) {
  StartOn(1991, 6, 8);
  const ScreenImage before = Screen();
  keys().ScriptText("6-02-9");
  keys().Script(CharKey(key::kBackspace));
  keys().ScriptText("91");
  keys().Script(CharKey(key::kEnter));
  int blocks = 0;
  keys().OnBlock([&] {
    ++blocks;
    const auto& cursor = keys().LastCursor();
    if (blocks == 1) {
      // The box as it opens, the cursor at the start of the answer.
      EXPECT_EQ(Text(17, 10, 78), "┌" + Repeat("─", 67) + "┐");
      EXPECT_EQ(Text(18, 10, 78), "│" + std::string(67, ' ') + "│");
      EXPECT_EQ(Text(19, 10, 78), "│ Enter date: " + std::string(54, ' ') + "│");
      EXPECT_EQ(Text(20, 10, 78), "│" + std::string(67, ' ') + "│");
      EXPECT_EQ(Text(21, 10, 78), "└" + Repeat("─", 67) + "┘");
      EXPECT_TRUE(cursor.visible);
      // The frame is at column 10 and the prompt starts at 12; the answer begins at 25. Five
      // characters left after the Backspace therefore put the cursor at column 30.
      EXPECT_EQ(cursor.column, 25);
      EXPECT_EQ(cursor.row, 19);
    }
    if (blocks == 8) {
      // After "6-02-9" and a Backspace: the field shorter, the frame whole.
      EXPECT_EQ(Text(19, 10, 78), "│ Enter date:  6-02-" + std::string(48, ' ') + "│");
      EXPECT_EQ(cursor.column, 30);
    }
    if (blocks == 10) {
      EXPECT_EQ(Text(19, 10, 78), "│ Enter date:  6-02-91" + std::string(46, ' ') + "│");
      for (int column = 10; column <= 78; ++column) EXPECT_EQ(Attr(column, 19), settings.colors.messages) << column;
      EXPECT_EQ(Attr(10, 17), settings.colors.messages);
      EXPECT_EQ(Attr(78, 21), settings.colors.messages);
    }
  });
  EXPECT_EQ(EnterWorkingDate(), DayNumberOfDate(1991, 6, 2));
  EXPECT_EQ(blocks, 10);
  // Everything but the title box's date is as it was.
  const ScreenImage expected = WithTitleDate(before, " 6-02-91", settings.colors.titles);
  // Closing the box must bring back the pattern it covered, so the image from before with just the
  // new date in it has to match in every cell.
  EXPECT_EQ(Screen(), expected);
  EXPECT_EQ(currentAttr, 0x07);
}

TEST_F(WorkingDateTest, OutOfRangeShowsItsMessageInTheSameBox) {
  StartOn(1991, 6, 8);
  keys().ScriptText("5-1-91");
  keys().Script(CharKey(key::kEnter));
  keys().Script(CharKey('x'));
  bool seen = false;
  keys().OnBlock([&] {
    // One key left is the 'x': the answer and its Enter have been read, and the message is waiting
    // to be closed.
    if (keys().ScriptLeft() != 1) return;
    seen = true;
    EXPECT_EQ(Text(19, 10, 78), "│ Date is out of range" + std::string(46, ' ') + "│");
    EXPECT_EQ(Text(17, 10, 11), "┌─");
  });
  EXPECT_EQ(EnterWorkingDate(), dietLog.today);
  EXPECT_TRUE(seen);
}

// While a view is zoomed the date still changes but the title box is not drawn, since its cells
// then belong to that view. Once the zoom ends, the same reset writes the date again.
TEST_F(WorkingDateTest, AZoomedViewKeepsTheTitleBoxUntouched) {
  StartOn(1991, 6, 8);
  // Static because a lambda without a capture cannot read an ordinary local variable.
  static bool zoomed = true;
  SetZoomedQuery([] { return zoomed; });
  const std::string under = Text(5, 65, 72);
  keys().ScriptText("6-4");
  keys().Script(CharKey(key::kEnter));
  EXPECT_EQ(EnterWorkingDate(), DayNumberOfDate(1991, 6, 4));
  dietLog.workingDate = DayNumberOfDate(1991, 6, 4);
  ResetWorkingDate();
  EXPECT_EQ(dietLog.workingDate, dietLog.today);
  EXPECT_EQ(Text(5, 65, 72), under);

  zoomed = false;
  dietLog.workingDate = DayNumberOfDate(1991, 6, 4);
  ResetWorkingDate();
  EXPECT_EQ(dietLog.workingDate, dietLog.today);
  EXPECT_EQ(Text(5, 65, 72), " 6-08-91");
}

// The title colour and the current attribute differ on purpose: the date must be written in the
// first and the second must be unchanged afterwards.
TEST_F(WorkingDateTest, ShowWorkingDateWritesInTheTitleColour) {
  settings.colors.titles = 0x1E;
  currentAttr = 0x30;
  const ScreenImage expected = WithTitleDate(Screen(), "12-30-26", 0x1E);
  ShowWorkingDate(DayNumberOfDate(2026, 12, 30));
  EXPECT_EQ(Screen(), expected);
  EXPECT_EQ(currentAttr, 0x30);
}

// ---- The start-up check -----------------------------------------------------

TEST_F(WorkingDateTest, AClockBefore1989AsksUntilADateParses) {
  // 1985 is early enough to be asked about, and late enough for 26 to become 2026, 41 years ahead
  // rather than 59 back.
  ASSERT_TRUE(os::SetDate({1985, 3, 1}));
  keys().ScriptText("junk");
  keys().Script(CharKey(key::kEnter));
  // Here Esc is no way out, unlike in EnterWorkingDate: the question returns until a text parses.
  keys().Script(CharKey(key::kEsc));  // an empty answer does not parse either
  keys().ScriptText("6-2-26");
  keys().Script(CharKey(key::kEnter));
  int blocks = 0;
  keys().OnBlock([&] {
    ++blocks;
    // "junk" and Enter are five keys, so the sixth block is the start of the second question.
    if (blocks == 6) {
      // The second question starts on a clean field.
      EXPECT_EQ(Text(19, 10, 78), "│ Enter date: " + std::string(54, ' ') + "│");
      EXPECT_TRUE(keys().LastCursor().visible);
      EXPECT_EQ(keys().LastCursor().column, 25);
    }
  });
  CheckStartupDate();
  EXPECT_EQ(keys().ScriptLeft(), 0u);
  EXPECT_FALSE(messageBox.IsOpen());
  EXPECT_FALSE(console::CursorVisible());
  const os::Date clock = os::GetDate();
  // The answer sets the clock itself, and today and the working date follow from it. The six-day
  // range plays no part here.
  EXPECT_EQ(clock.year, 2026);
  EXPECT_EQ(clock.month, 6);
  EXPECT_EQ(clock.day, 2);
  EXPECT_EQ(dietLog.today, DayNumberOfDate(2026, 6, 2));
  EXPECT_EQ(dietLog.workingDate, dietLog.today);
}

// February 30 parses, so the question is not repeated, but the clock refuses the date and keeps
// its own. Today and the working date are then taken from that clock, and the program starts in
// 1980.
TEST_F(WorkingDateTest, AnImpossibleStartupDateLeavesTheClockIn1980) {
  ASSERT_TRUE(os::SetDate({1980, 1, 1}));
  keys().ScriptText("2-30-91");
  keys().Script(CharKey(key::kEnter));
  CheckStartupDate();
  EXPECT_EQ(keys().ScriptLeft(), 0u);
  EXPECT_EQ(os::GetDate().year, 1980);
  EXPECT_EQ(dietLog.today, DayNumberOfDate(1980, 1, 1));
  EXPECT_EQ(dietLog.workingDate, dietLog.today);
}

TEST_F(WorkingDateTest, AClockFrom1989OnAsksNothing) {
  ASSERT_TRUE(os::SetDate({1989, 1, 1}));
  // A value that cannot pass for the right date: the working date must be set to today even when
  // nothing is asked.
  dietLog.workingDate = 5;
  const ScreenImage before = Screen();
  // A key is waiting, so a question would take it; finding it still in the script proves that none
  // was read.
  keys().Script(CharKey('6'));
  CheckStartupDate();
  EXPECT_EQ(keys().ScriptLeft(), 1u);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(dietLog.today, DayNumberOfDate(1989, 1, 1));
  EXPECT_EQ(dietLog.workingDate, dietLog.today);
}

}  // namespace
