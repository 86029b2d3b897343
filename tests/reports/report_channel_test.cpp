// The report channel on its own: opening, writing and closing give their
// failures back and leave every message to the print command.
#include "reports/report_channel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "reports/report_fixture.h"
#include "screen/screen.h"
#include "support/file_size_limit.h"

namespace {

class ReportChannelTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    FillPattern();
    before_ = Screen();
  }
  // The fixture fails any wait for a key; the screen must be as it was.
  void ExpectNothingShown() {
    EXPECT_FALSE(messageBox.IsOpen());
    EXPECT_EQ(Screen(), before_);
  }
  ScreenImage before_;
};

TEST_F(ReportChannelTest, AFileWrittenWholeIsPutInPlace) {
  dir_.Write("r.PRN", "old\r\n");
  ASSERT_TRUE(OpenReportFile("r.PRN").ok());
  EXPECT_FALSE(ReportGoesToPrinter());
  EXPECT_TRUE(WriteToReport("new").ok());
  EXPECT_EQ(dir_.Read("r.PRN"), "old\r\n");  // not before the closing
  EXPECT_TRUE(CloseReportChannel().ok());
  EXPECT_EQ(dir_.Read("r.PRN"), "new");
  EXPECT_FALSE(reportChannel.open);
  EXPECT_TRUE(CloseReportChannel().ok());  // nothing open, nothing to fail
  ExpectNothingShown();
}

TEST_F(ReportChannelTest, FailuresComeBackAndNothingIsShown) {
  EXPECT_EQ(WriteToReport("x"), os::kFileNotOpen);  // no channel open

  EXPECT_FALSE(OpenReportFile("nowhere/r.PRN").ok());
  EXPECT_FALSE(reportChannel.open);

  dir_.Write("r.PRN", "old\r\n");
  ASSERT_TRUE(OpenReportFile("r.PRN").ok());
  {
    const testing_support::FileSizeLimit limit(10);  // the disk fills up
    EXPECT_FALSE(WriteToReport(std::string(100, 'x')).ok());
  }
  EXPECT_TRUE(WriteToReport("y").ok());  // a later write does not hide the first failure
  EXPECT_FALSE(CloseReportChannel().ok());
  EXPECT_EQ(dir_.Read("r.PRN"), "old\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), std::filesystem::directory_iterator()),
            1);  // no temporary file left
  ExpectNothingShown();
}

TEST_F(ReportChannelTest, APrinterThatDoesNotOpenStillTakesTheReport) {
  os::SetPrinterSpooler(dir_.File("no-such-lp"));
  SetPrinterStatusSource([](int) -> uint8_t { return 0x90; });  // ready
  EXPECT_FALSE(OpenReportPrinter().ok());
  EXPECT_TRUE(ReportGoesToPrinter());
  int16_t printStatus = 0;
  PrintLine("line", printStatus);
  EXPECT_EQ(printStatus, kPrintFailed);
  EXPECT_FALSE(CloseReportChannel().ok());
  ExpectNothingShown();
}

}  // namespace
