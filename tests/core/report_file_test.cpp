// The report file writes through a 256-byte block: nothing reaches the disk before a
// block is full, everything once the file is closed.
#include "core/report_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/bytes_compare.h"

namespace vimtak {
namespace {

namespace fs = std::filesystem;

// The tests write lines to a report in a folder named after the process id and compare the file on
// disk before and after close(). The folder is made anew for each test and removed after it, so no
// test sees another's report.
class ReportFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vimtak-report-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    path_ = (dir_ / "vimtak.out").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string on_disk() const { return testing::read_file(path_); }

  fs::path dir_;
  std::string path_;
};

TEST_F(ReportFileTest, WritesWholeBlocksThenTheRestOnClose) {
  ReportFile report;
  ASSERT_EQ(report.create(path_.c_str()), 0);
  const std::string line(98, 'a');  // 100 bytes with its line end
  report.line(line);
  report.line(line);
  // Two lines make 200 bytes, short of a block. The third makes 300: 256 go to disk and 44 wait
  // for close().
  EXPECT_EQ(fs::file_size(path_), 0u);
  report.line(line);
  EXPECT_EQ(fs::file_size(path_), 256u);
  report.close();
  EXPECT_EQ(on_disk(), line + "\r\n" + line + "\r\n" + line + "\r\n");
}

TEST_F(ReportFileTest, TruncatesAnExistingFile) {
  { std::ofstream(path_) << std::string(5000, 'x'); }
  ReportFile report;
  ASSERT_EQ(report.create(path_.c_str()), 0);
  // The old 5000 bytes go at create(), before any line is written.
  EXPECT_EQ(fs::file_size(path_), 0u);
  report.line("  ");
  report.close();
  EXPECT_EQ(on_disk(), "  \r\n");
}

TEST_F(ReportFileTest, DestroyingWithoutCloseLosesTheUnfinishedBlock) {
  {
    ReportFile report;
    ASSERT_EQ(report.create(path_.c_str()), 0);
    // With its line end this is 302 bytes: one block of 256 is written and the last 46 are lost.
    report.line(std::string(300, 'b'));
  }
  EXPECT_EQ(on_disk(), std::string(256, 'b'));
}

// The four bytes stay in the block until close(), whose write to the full device fails. Status 1
// would mean that create() had failed instead.
TEST(ReportFileDeathTest, FailingWriteStopsWith101) {
  EXPECT_EXIT(
      {
        ReportFile report;
        if (report.create("/dev/full") != 0) std::exit(1);
        report.line("  ");
        report.close();
      },
      ::testing::ExitedWithCode(101), "");
}

}  // namespace
}  // namespace vimtak
