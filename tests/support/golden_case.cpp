#include "support/golden_case.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/run.h"
#include "core/console.h"
#include "core/report_file.h"
#include "input/answer_reader.h"
#include "support/bytes_compare.h"
#include "support/temp_dir.h"

namespace vimtak::testing {

DesignAnswers answers_of_case(const std::string& name) {
  const std::string path = kGoldenDir + "/" + name + ".in";
  const int fd = ::open(path.c_str(), O_RDONLY);
  EXPECT_GE(fd, 0) << path;
  AnswerReader reader(fd);
  const auto integer = [&] { return reader.read_integer().value; };
  const auto real = [&] { return static_cast<double>(reader.read_real().value); };
  DesignAnswers a;
  a.prpos = integer();
  a.gs = real();
  a.skr = real();
  a.po = real();
  a.parmat = integer();
  a.deln = real();
  a.delk = real();
  a.bn = real();
  a.bk = real();
  ::close(fd);
  return a;
}

std::string final_report(CALCSTATE& s) {
  const TempDir dir("vimtak-final-report");
  const std::string report_path = (dir.path() / "vimtak.out").string();
  const int console_fd = ::open("/dev/null", O_WRONLY);
  const int input_fd = ::open("/dev/null", O_RDONLY);
  {
    Console console(console_fd);
    AnswerReader answers(input_fd);
    ReportFile report;
    EXPECT_EQ(report.create(report_path.c_str()), 0);
    final_section(s, report, console, answers);
  }
  ::close(console_fd);
  ::close(input_fd);
  return read_file(report_path);
}

}  // namespace vimtak::testing
