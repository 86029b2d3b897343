// The print command: its menus and file dialog, the printer checks and the
// output to the printer or to a report file, with every way they fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/key_codes.h"
#include "reports/report_fixture.h"
#include "screen/screen.h"
#include "support/file_size_limit.h"

namespace {

using console::CharKey;
using console::ExtKey;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

using key::kEnter;
using key::kEsc;
// The fixture's log is /home/user/diets/june.dat and its day June 8, 2026; the title shows the
// name in capitals without its directory.
const std::string kTitle = "JUNE.DAT        6-08-26";

// Sorted because the order of a directory listing is unspecified. Subdirectories are named too,
// and any leftover temporary file would show up in the comparison.
Strings FilesIn(const std::string& directory) {
  Strings names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// ---- The menus and the dialog -------------------------------------------------

TEST_F(ReportTest, PrintMenuOptionsMenuAndFileDialogAsDrawn) {
  FillPattern();
  const console::VideoBytes before = console::VideoMemory();
  configRecord.optionsSaved = 1;
  configRecord.printSelection = 1;
  configRecord.printDestination = 0;
  Strings printMenu, optionsMenu, dialog;
  int blocks = 0;
  keys().OnBlock([&] {
    // Wait 3 is the print menu again, after Esc has closed the options; it is not recorded, and
    // the dialog comes with wait 4.
    ++blocks;
    if (blocks == 1)
      for (int row = 4; row <= 7; ++row) printMenu.push_back(Text(row, 38, 56));
    if (blocks == 2)
      for (int row = 6; row <= 10; ++row) optionsMenu.push_back(Text(row, 39, 64));
    if (blocks == 4)
      for (int row = 16; row <= 18; ++row) dialog.push_back(Text(row, 28, 77));
  });
  // O, Esc out of the options, P on the print menu, Esc in the dialog.
  keys().Script(CharKey('o'));
  keys().Script(CharKey(kEsc));
  keys().Script(CharKey('p'));
  keys().Script(CharKey(kEsc));
  PrintCommand();
  EXPECT_EQ(printMenu, (Strings{"┌─────────────────┐", "│Print Screen     │", "│Options          │",
                                "└─────────────────┘"}));
  EXPECT_EQ(optionsMenu, (Strings{"┌────────────────────────┐", "│Print          Days     │",
                                  "│Destination    File     │", "│Save Options            │",
                                  "└────────────────────────┘"}));
  // The line character takes several bytes in UTF-8, so the string is built by appending. With the
  // two corners the 48 characters fill the 50 columns from 28 to 77.
  std::string doubleLine;
  for (int i = 0; i < 48; ++i) doubleLine += "═";
  EXPECT_EQ(dialog, (Strings{"╔" + doubleLine + "╗", "║  Print to file:                                ║",
                             "╚" + doubleLine + "╝"}));
  EXPECT_EQ(console::VideoMemory(), before);  // every window put back what it covered
  EXPECT_FALSE(WasPrinted());
  EXPECT_EQ(FilesIn(dir_.Path()), Strings{});
}

TEST_F(ReportTest, WhichKeysOfThePrintMenuPrint) {
  const struct {
    const char* what;
    std::vector<console::KeyEvent> keys;
    bool prints;
  } cases[] = {
      {"Esc", {CharKey(kEsc)}, false},
      {"P", {CharKey('p')}, true},
      {"Enter on Print Screen", {CharKey(kEnter)}, true},
      {"Left", {ExtKey(75)}, true},
      {"Right", {ExtKey(77)}, true},
      {"another letter, then Esc", {CharKey('x'), CharKey(kEsc)}, false},
      {"O, Esc, Esc", {CharKey('o'), CharKey(kEsc), CharKey(kEsc)}, false},
      {"Down, Enter opens the options; Esc, Up, Enter prints",
       {ExtKey(80), CharKey(kEnter), CharKey(kEsc), ExtKey(72), CharKey(kEnter)}, true},
  };
  // The fixture leaves configRecord empty, so no options count as saved and a report goes to the
  // printer. That is what lets printed.txt tell whether a key printed.
  InstallSpooler();
  AddSampleLog();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A file left by an earlier case would make WasPrinted true for this one.
    fs::remove(dir_.File("printed.txt"));
    for (const auto& key : c.keys) keys().Script(key);
    PrintCommand();
    EXPECT_EQ(WasPrinted(), c.prints);
    // Together with the fixture, which fails a wait for a key not given, this pins the exact
    // number of keys each case takes.
    EXPECT_EQ(keys().ScriptLeft(), 0u);
  }
}

TEST_F(ReportTest, WithoutSavedOptionsTheReportIsAllOnThePrinter) {
  AddSampleLog();
  InstallSpooler();
  settings.printSelection = 0;  // changed and not saved: does not count
  settings.printDestination = 0;
  RecordMessages();
  keys().Script(CharKey('p'));
  PrintCommand();
  const Strings lines = Lines(Printed());
  ASSERT_EQ(lines.size(), 32u);
  // The printed report starts with five lines that hold only the four-blank margin, so the title
  // is at index 5. In a report file it is at index 0.
  EXPECT_EQ(lines[5], "    " + kTitle);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "    Daily averages:  "), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "    Weekly averages:  "), lines.end());
  EXPECT_EQ(settings.printSelection, 3);
  // RecordMessages notes a message only while the program waits for a key, so this says that
  // nothing had to be answered, not that no message was drawn.
  EXPECT_EQ(Messages(), Strings{});
  EXPECT_FALSE(messageBox.IsOpen());
}

TEST_F(ReportTest, OptionsChangeUnderTheBarAndLastOnlyUntilTheCommandEnds) {
  configRecord.optionsSaved = 1;
  configRecord.printSelection = 0;
  configRecord.printDestination = 1;
  Strings selections, destinations;
  keys().OnBlock([&] {
    // Each entry is what the menu showed before the next key was taken. The twelve keys from the
    // first blank to the first Esc give the twelve entries compared below.
    if (!printOptionsMenu.IsOpen()) return;
    selections.push_back(Text(7, 55, 59));
    destinations.push_back(Text(8, 55, 61));
  });
  keys().Script(CharKey('o'));
  for (int i = 0; i < 4; ++i) keys().Script(CharKey(' '));  // Days, Weeks, All, Meals
  keys().Script(CharKey(kEnter));  // Enter on Print changes nothing
  keys().Script(CharKey('d'));     // the bar to Destination only
  keys().Script(CharKey('d'));     // File
  keys().Script(ExtKey(77));       // Right: Printer again
  keys().Script(CharKey('x'));     // File
  keys().Script(CharKey('p'));     // the bar back to Print only
  // Left steps forward just as the blank does: Meals becomes Days, not All.
  keys().Script(ExtKey(75));       // Left: Days
  keys().Script(CharKey(kEsc));
  keys().Script(CharKey(kEsc));
  PrintCommand();
  EXPECT_EQ(selections, (Strings{"Meals", "Days ", "Weeks", "All  ", "Meals", "Meals", "Meals", "Meals", "Meals",
                                 "Meals", "Meals", "Days "}));
  EXPECT_EQ(destinations, (Strings{"Printer", "Printer", "Printer", "Printer", "Printer", "Printer", "Printer",
                                   "File   ", "Printer", "File   ", "File   ", "File   "}));
  // The command leaves its last choice in settings, but configRecord still holds the saved one,
  // and the next command loads from there.
  EXPECT_EQ(settings.printSelection, 1);
  EXPECT_EQ(settings.printDestination, 0);
  // The next print command starts from the saved options again.
  keys().OnBlock(nullptr);
  keys().Script(CharKey(kEsc));
  PrintCommand();
  EXPECT_EQ(settings.printSelection, 0);
  EXPECT_EQ(settings.printDestination, 1);
  // Changing an option does not write the configuration; that takes Save Options.
  EXPECT_FALSE(fs::exists(dir_.File("zelvora.cfg")));
}

TEST_F(ReportTest, ChangedOptionsPrintAndSaveOptionsKeepsThem) {
  AddSampleLog();
  // Days to a file, then S saves; Esc leaves the options, P prints.
  keys().Script(CharKey('o'));
  // With nothing saved the menu starts at All and Printer. The values run 0 Meals, 1 Days, 2
  // Weeks, 3 All and then Meals again, so two blanks lead to Days.
  keys().Script(CharKey(' '));  // All -> Meals
  keys().Script(CharKey(' '));  // Days
  // Down moves the bar to Destination, so the next blank turns Printer into File.
  keys().Script(ExtKey(80));
  keys().Script(CharKey(' '));  // File
  keys().Script(CharKey('s'));
  keys().Script(CharKey(kEsc));
  keys().Script(CharKey('p'));
  keys().ScriptText("c:\\work\\month.txt");
  keys().Script(CharKey(kEnter));
  PrintCommand();
  EXPECT_EQ(configRecord.optionsSaved, 1);
  EXPECT_EQ(configRecord.printSelection, 1);
  EXPECT_EQ(configRecord.printDestination, 0);
  EXPECT_TRUE(fs::exists(dir_.File("zelvora.cfg")));
  const Strings lines = Lines(dir_.Read("month.PRN"));
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines[0], kTitle);
  EXPECT_EQ(lines[2], "Daily averages:  ");
  EXPECT_FALSE(messageBox.IsOpen());
  // The saved options come back with the next command.
  settings.printSelection = 3;
  keys().Script(CharKey(kEsc));
  PrintCommand();
  // The live setting was put to 3 just before, so 1 can only have come from the saved record.
  EXPECT_EQ(settings.printSelection, 1);
  EXPECT_EQ(settings.printDestination, 0);
}

TEST_F(ReportTest, TheReportFileIsTheTypedNameCutTo8WithPrn) {
  const struct {
    const char* typed;
    const char* file;
  } cases[] = {
      {"diet", "diet.PRN"},
      {"c:\\work\\month.txt", "month.PRN"},
      {"/tmp/elsewhere/week.log", "week.PRN"},
      {"verylongname", "verylong.PRN"},
      {"january1.txt", "january1.PRN"},
  };
  // The directory goes, whether written with slashes or backslashes, then the extension, and the
  // rest is cut to 8 characters: "verylongname" gives "verylong", while "january1" just fits. The
  // case of the typed name is kept.
  for (const auto& c : cases) EXPECT_EQ(ReportFileName(c.typed), c.file) << c.typed;

  // Through the dialog: made in the current directory, named in capitals.
  configRecord.optionsSaved = 1;
  configRecord.printSelection = 0;
  configRecord.printDestination = 0;
  AddMeal("Apple, raw", 1.5, 95, 0.3, 2, 0);
  keys().Script(CharKey('p'));
  // "january123" is cut to "january1".
  keys().ScriptText("january123.dat");
  keys().Script(CharKey(kEnter));
  Strings shown;
  // The old file's name is in capitals while the typed one is not. The question must still come
  // up, and the directory must end with this one file rather than two that differ in case.
  dir_.Write("JANUARY1.PRN", "old report\r\n");
  keys().OnBlock([&] { shown.push_back(Text(19, 12, 77)); });
  keys().Script(CharKey('y'));
  PrintCommand();
  ASSERT_FALSE(shown.empty());
  // The question takes 41 characters; the five blanks after it show that nothing of a longer text
  // is left there.
  EXPECT_EQ(shown.back().substr(0, 46), "File JANUARY1.PRN exists. Overwrite?  Y/N     ");
  EXPECT_EQ(FilesIn(dir_.Path()), Strings{"JANUARY1.PRN"});
  EXPECT_EQ(Lines(dir_.Read("JANUARY1.PRN"))[0], kTitle);
}

TEST_F(ReportTest, EscInTheFileDialogWritesNothing) {
  configRecord.optionsSaved = 1;
  configRecord.printDestination = 0;
  // Two ways to give up: Esc after a name has been typed, and Enter with no name at all. Both
  // return without a message.
  keys().Script(CharKey('p'));
  keys().ScriptText("diet");
  keys().Script(CharKey(kEsc));
  PrintCommand();
  keys().Script(CharKey('p'));
  keys().Script(CharKey(kEnter));  // an empty name
  PrintCommand();
  EXPECT_EQ(FilesIn(dir_.Path()), Strings{});
  EXPECT_FALSE(messageBox.IsOpen());
}

// ---- Report files -------------------------------------------------------------

TEST_F(ReportTest, AnExistingReportFileIsReplacedOnlyAfterY) {
  AddSampleLog();
  const struct {
    const char* answers;
    bool replaced;
  } cases[] = {{"n", false}, {"N", false}, {"x1y", true}, {"qY", true}};
  // In "x1y" and "qY" the keys before the answer are ignored and the question stays up. A single N
  // in either case ends it, which the empty script afterwards confirms.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    dir_.Write("DIET.PRN", "old report\r\n");
    RecordMessages();
    messages_.clear();
    keys().ScriptText(c.answers);
    // The box is already open when PrintToFile puts its question there, and the caller closes it
    // afterwards.
    ShowMessage("Copying to file DIET.PRN");
    PrintToFile("diet.PRN");
    CloseMessage();
    EXPECT_EQ(keys().ScriptLeft(), 0u);
    EXPECT_EQ(Messages().front(), "File DIET.PRN exists. Overwrite?  Y/N");
    EXPECT_EQ(FilesIn(dir_.Path()), Strings{"DIET.PRN"});
    // The two sides are compared as truth values: the old bytes must be there exactly when the
    // answer was no.
    EXPECT_EQ(dir_.Read("DIET.PRN") == "old report\r\n", !c.replaced);
    if (c.replaced) {
      EXPECT_EQ(Lines(dir_.Read("DIET.PRN"))[0], kTitle);
    }
  }
}

TEST_F(ReportTest, AReportFileThatCannotBeMadeSaysSo) {
  AddSampleLog();
  // A directory that already has the report's name cannot be replaced by a file.
  fs::create_directory(dir_.File("taken.PRN"));
  // 75 characters and "x.PRN" make 80, one more than is accepted; with ".PRN" they make 79, which
  // still works below.
  const std::string longest(75, 'n');
  const struct {
    std::string name;
  } cases[] = {{"nowhere/diet.PRN"}, {"taken.PRN"}, {longest + "x.PRN"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    RecordMessages();
    // Answers the error message, which waits for a key.
    keys().Script(CharKey(kEnter));
    PrintToFile(c.name);
    EXPECT_EQ(Messages(), Strings{"Can't create file"});
    EXPECT_EQ(FilesIn(dir_.Path()), Strings{"taken.PRN"});
    EXPECT_TRUE(fs::is_empty(dir_.File("taken.PRN")));
  }
  // 79 characters are a path; it is made whole.
  PrintToFile(longest + ".PRN");
  EXPECT_EQ(Lines(dir_.Read(longest + ".PRN"))[0], kTitle);
}

TEST_F(ReportTest, AReportThatCannotBeWrittenWholeLeavesTheOldFileAndSaysSo) {
  AddSampleLog();
  dir_.Write("diet.PRN", "old report\r\n");
  RecordMessages();
  // The first key answers the overwrite question, the second the error message that follows it.
  keys().Script(CharKey('y'));
  keys().Script(CharKey(kEnter));
  {
    const testing_support::FileSizeLimit limit(200);  // the disk fills up
    settings.printSelection = 3;
    PrintToFile("diet.PRN");
  }
  EXPECT_EQ(Messages(), (Strings{"File DIET.PRN exists. Overwrite?  Y/N", "Can't create file"}));
  // The report takes the place of the old file only once it is complete, so a failed write leaves
  // the old bytes untouched. The listing below shows that the partial file is gone as well.
  EXPECT_EQ(dir_.Read("diet.PRN"), "old report\r\n");
  EXPECT_EQ(FilesIn(dir_.Path()), Strings{"diet.PRN"});
}

TEST_F(ReportTest, EscStopsTheReportWithinOneLine) {
  AddSampleLog();
  // Keys typed during the report: the first two are dropped, Esc stops it.
  keys().TypeAhead(CharKey('a'));
  keys().TypeAhead(CharKey('b'));
  keys().TypeAhead(CharKey(kEsc));
  // One waiting key is taken per line: a with the title, b with the empty line after it, and Esc
  // with the third line, which is no longer written.
  EXPECT_EQ(ReportFile(3), kTitle + "\r\n\r\n");

  InstallSpooler();
  keys().TypeAhead(CharKey(kEsc));
  PrintToPrinter();
  EXPECT_EQ(Printed(), "\f\x18");  // the page still comes out
  // The Esc has been consumed and cannot reach the menu that would read the next key.
  EXPECT_FALSE(console::KeyWaiting());
}

TEST_F(ReportTest, AfterEscOnlyTheClosingFormFeedGoesOut) {
  InstallSpooler();
  settings.printSelection = 0;
  // Enough meals to run past the first page, so that a page break is due.
  for (int i = 0; i < 48; ++i) AddMeal("Food", 1, 100, 1, 10, 5);
  // Esc comes with the line that fills page 1, so the page break after it
  // falls on a cancelled report.
  for (int i = 0; i < 54; ++i) keys().TypeAhead(CharKey('a'));
  keys().TypeAhead(CharKey(kEsc));
  PrintToPrinter();
  const Strings lines = Lines(Printed());
  // 54 lines each took one of the letters; Esc came with the 55th, which is not printed. The 55th
  // element is what follows the last line end, and it holds a single form feed: the page break
  // adds none of its own.
  ASSERT_EQ(lines.size(), 55u);
  EXPECT_EQ(lines[53].substr(0, 15), "     1.0   Food");
  EXPECT_EQ(lines[54], "\f\x18");
}

// ---- The printer --------------------------------------------------------------

TEST_F(ReportTest, APrinterThatIsNotReadyPrintsNothing) {
  // Static, so that the lambda can read it without a capture.
  static uint8_t status = 0;
  SetPrinterStatusSource([](int) { return status; });
  // A ready printer reports 0x90, that is 0x80 for not busy and 0x10 for selected. The first two
  // cases each lack one of these bits; 0x98 adds 0x08 for the I/O error and 0xB0 adds 0x20 for the
  // missing paper.
  const struct {
    uint8_t status;
    const char* message;
    bool typeAheadKept;
  } cases[] = {
      {0x10, "Printer isn't ready", false},      // busy
      {0x80, "Printer isn't ready", false},      // not selected
      {0x98, "Printer isn't ready", false},      // I/O error
      {0xB0, "Printer is out of paper", true},
  };
  InstallSpooler();
  AddSampleLog();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    status = c.status;
    messages_.clear();
    RecordMessages();
    keys().TypeAhead(CharKey('a'));  // answers the message
    keys().TypeAhead(CharKey('b'));
    PrintToPrinter();
    EXPECT_EQ(Messages(), Strings{c.message});
    EXPECT_EQ(Printed(), "");
    // The second key tells the two messages apart: it is dropped after "Printer isn't ready" and
    // still waiting after "Printer is out of paper".
    EXPECT_EQ(console::KeyWaiting(), c.typeAheadKept);
    // A key left over here would answer the message of the next case.
    FlushKeyboard();
  }
}

TEST_F(ReportTest, APrinterThatStaysTimedOutStopsTheReport) {
  static int timedOutReads = 0;
  SetPrinterStatusSource([](int) -> uint8_t {
    // Each read of the status uses up one time-out, so the counter sets how many reads in a row
    // fail before the printer is ready again.
    if (timedOutReads > 0) {
      --timedOutReads;
      return 0x91;
    }
    return 0x90;
  });
  InstallSpooler();
  AddSampleLog();
  // Timed out at the check, at the first line and still after two seconds.
  timedOutReads = 3;
  PrintToPrinter();
  EXPECT_EQ(Printed(), "\f\x18");
  // One wait of two seconds is all the printer gets before the report is given up.
  EXPECT_EQ(keys().PausedMs(), 2000);

  // A time-out that is over after the wait loses nothing.
  timedOutReads = 2;
  // The reads at the check and at the first line time out, and the one after the wait is good, so
  // the report starts with its first line.
  PrintToPrinter();
  const Strings lines = Lines(Printed());
  ASSERT_GT(lines.size(), 6u);
  EXPECT_EQ(Strings(lines.begin(), lines.begin() + 5), Strings(5, "    "));
  EXPECT_EQ(lines[5], "    " + kTitle);
  // PausedMs is a running total: 2000 from the first report and 2000 from this one.
  EXPECT_EQ(keys().PausedMs(), 4000);
}

// More than the pipe holds, to a spooler that starts reading late: the
// program goes on writing as the spooler takes it, and nothing is lost.
TEST_F(ReportTest, AReportLargerThanThePipeReachesASlowSpoolerWhole) {
  settings.printSelection = 0;
  for (int i = 0; i < 1500; ++i) AddMeal("Food " + std::to_string(i), 1, 100, 1, 10, 5);
  InstallSpooler();
  PrintToPrinter();
  // The output of a spooler that reads at once serves as the expected text for the slow one.
  const std::string quickly = Printed();
  ASSERT_GT(quickly.size(), 100'000u);
  // Otherwise the comparison below could read the first run's output again.
  std::filesystem::remove(dir_.File("printed.txt"));

  InstallSpooler("sleep 0.3\ncat > printed.txt\n");
  messages_.clear();
  RecordMessages();
  PrintToPrinter();
  EXPECT_EQ(Printed(), quickly);
  EXPECT_EQ(Messages(), Strings{});
}

TEST_F(ReportTest, APrinterThatFailsSaysPrinterError) {
  AddSampleLog();
  // The three failures show up at different points: the spooler does not start, it takes the whole
  // report and then returns an error, or it ends without reading. All must lead to the same single
  // message.
  const struct {
    const char* what;
    const char* spooler;  // a script, or nullptr for one that cannot start
  } cases[] = {
      {"no spooler", nullptr},
      {"a spooler that refuses the job", "cat > /dev/null\nexit 1\n"},
      {"a spooler that reads nothing", "exit 3\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.spooler == nullptr) {
      os::SetPrinterSpooler(dir_.File("no-such-lp"));
    } else {
      InstallSpooler(c.spooler);
    }
    messages_.clear();
    RecordMessages();
    keys().Script(CharKey(kEnter));
    ShowMessage("Printing ...    (press <ESC> to cancel)");
    PrintToPrinter();
    CloseMessage();
    EXPECT_EQ(Messages(), Strings{"Printer error"});
    // The one Enter was used, so the message did wait for an answer.
    EXPECT_EQ(keys().ScriptLeft(), 0u);
  }
}

}  // namespace
