// The start-up sets the arithmetic the program relies on, whatever the process held
// before: a record computed after it, from a disturbed floating-point state, equals
// bit for bit the record of a normal run.
#include "core/program_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

#include "app/search.h"
#include "core/calcstate.h"
#include "core/descriptor_io.h"
#include "spring/geometry.h"
#include "support/design_fixture.h"
#include "support/temp_dir.h"

namespace vimtak {
namespace {

// The typical design through the program's stages, as the dialog's answers leave it.
CALCSTATE typical_run() {
  CALCSTATE s{};
  apply_answers(s, testing::kTypicalDesign);
  GEOMETRY(s);
  const Ending ending = search_design_load(s);
  finish_ending(s, ending, [](const CALCSTATE&) {});
  return s;
}

// Puts the floating-point state back as it was when the test began.
class SavedFloatingPointState {
 public:
  SavedFloatingPointState() : x87_(x87_control()), sse_(sse_control()) {}
  ~SavedFloatingPointState() {
    set_x87_control(x87_);
    set_sse_control(sse_);
  }
  SavedFloatingPointState(const SavedFloatingPointState&) = delete;
  SavedFloatingPointState& operator=(const SavedFloatingPointState&) = delete;

 private:
  std::uint16_t x87_;
  std::uint32_t sse_;
};

struct DisturbedState {
  const char* name;
  std::uint16_t x87_precision_and_rounding;  // bits 8-11 of the x87 control word
  std::uint32_t sse_rounding_and_flush;      // bits 6, 13-15 of MXCSR
};

constexpr DisturbedState kDisturbedStates[] = {
    {"x87 53-bit significands", 0x0200, 0},
    {"x87 24-bit significands", 0x0000, 0},
    {"x87 rounding upwards", 0x0B00, 0},
    {"x87 rounding towards zero", 0x0F00, 0},
    {"SSE rounding towards zero, flush to zero, denormals as zero", 0x0300, 0x6000 | 0x8000 | 0x40},
};

TEST(ProgramStart, TheTypicalDesignGivesTheRecordOfANormalRunFromAnyDisturbedState) {
  const SavedFloatingPointState saved;
  ASSERT_EQ(x87_control() & 0x0F00, 0x0300) << "this process starts as a normal run does";
  const CALCSTATE normal = typical_run();
  ASSERT_EQ(normal.KS, 119);
  for (const DisturbedState& disturbed : kDisturbedStates) {
    SCOPED_TRACE(disturbed.name);
    set_x87_control(static_cast<std::uint16_t>((x87_control() & ~0x0F00) |
                                               disturbed.x87_precision_and_rounding));
    set_sse_control((sse_control() & ~0xE040u) | disturbed.sse_rounding_and_flush);
    start_calculating_program();
    EXPECT_EQ(x87_control() & 0x0F00, 0x0300);
    EXPECT_EQ(sse_control() & 0xE040u, 0u);
    const CALCSTATE after_start = typical_run();
    EXPECT_EQ(after_start.KS, normal.KS);
    EXPECT_EQ(after_start.PYMAX.bits(), normal.PYMAX.bits());
    EXPECT_EQ(std::memcmp(&after_start, &normal, sizeof normal), 0) << "the whole record";
  }
}

// The disturbed state does change the results, so the test above sees what the
// start-up mends.
TEST(ProgramStart, ADisturbedStateLeftAloneChangesTheResults) {
  const SavedFloatingPointState saved;
  const CALCSTATE normal = typical_run();
  set_x87_control(static_cast<std::uint16_t>((x87_control() & ~0x0F00) | 0x0200));
  const CALCSTATE disturbed = typical_run();
  EXPECT_NE(std::memcmp(&disturbed, &normal, sizeof normal), 0);
}

TEST(ProgramStart, LeavesTheExceptionMasksAsTheyWere) {
  const SavedFloatingPointState saved;
  const std::uint16_t masks = x87_control() & 0x003F;
  const std::uint32_t sse_masks = sse_control() & 0x1F80;
  start_calculating_program();
  EXPECT_EQ(x87_control() & 0x003F, masks);
  EXPECT_EQ(sse_control() & 0x1F80, sse_masks);
}

// Either start-up (the calculating programs' and the plot's) under a real file-size
// limit: in a child, a 1000-byte limit with SIGXFSZ at its default, then the start-up,
// then 1500 bytes into a fresh file. The write fails with EFBIG instead of killing the
// program, and the part within the limit is written.
struct StartUpCase {
  const char* name;
  void (*start_up)();
};

void PrintTo(const StartUpCase& c, std::ostream* out) {
  *out << c.name;
}

class FileSizeLimit : public ::testing::TestWithParam<StartUpCase> {};

TEST_P(FileSizeLimit, AWriteBeyondItFailsWithEfbigOnceTheStartUpHasRun) {
  testing::TempDir dir;
  const std::string path = (dir.path() / "limited").string();
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    GetParam().start_up();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::string bytes(1500, 'b');
    ::_exit(write_all(fd, bytes.data(), bytes.size()));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), EFBIG);
  EXPECT_EQ(std::filesystem::file_size(path), 1000u) << "the part within the limit is written";
}

INSTANTIATE_TEST_SUITE_P(
    StartUps, FileSizeLimit,
    ::testing::Values(StartUpCase{"calculating_program", start_calculating_program},
                      StartUpCase{"file_size_signal_alone", ignore_file_size_signal}),
    [](const ::testing::TestParamInfo<StartUpCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vimtak
