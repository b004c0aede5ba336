// libvimtak_disturbed_arithmetic.so: a library that, loaded into a program with
// LD_PRELOAD, leaves the processor's arithmetic as a careless library or a launcher
// might: its constructor runs before the program's main and sets
//   - the x87 unit to 53-bit significands, rounding toward zero;
//   - SSE to rounding toward zero, flush to zero and denormals taken as zero.
// A program that computes as it must sets its own arithmetic at its start and gives
// the same bytes as without the library.
//
// So that a test can see that the library really ran (a preload that fails to load
// only warns), the constructor appends a line to the file named by the environment
// variable VIMTAK_DISTURBED_MARK, when it is set.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

// x87 control word: precision control bits 8-9 (10 = 53-bit significand), rounding
// control bits 10-11 (11 = toward zero).
constexpr std::uint16_t kPrecisionAndRounding = 0x0F00;
constexpr std::uint16_t k53BitTowardZero = 0x0200 | 0x0C00;
// MXCSR: rounding toward zero (bits 13-14 = 11), flush to zero (bit 15), denormals are
// zero (bit 6).
constexpr std::uint32_t kTowardZeroFlushDenormals = 0x6000 | 0x8000 | 0x0040;

__attribute__((constructor)) void disturb_arithmetic() {
  std::uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  control = static_cast<std::uint16_t>((control & ~kPrecisionAndRounding) | k53BitTowardZero);
  asm volatile("fldcw %0" : : "m"(control));
  std::uint32_t sse = 0;
  asm volatile("stmxcsr %0" : "=m"(sse));
  sse |= kTowardZeroFlushDenormals;
  asm volatile("ldmxcsr %0" : : "m"(sse));
  if (const char* mark = std::getenv("VIMTAK_DISTURBED_MARK")) {
    const int fd = ::open(mark, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
      const char line[] = "disturbed\n";
      [[maybe_unused]] const ssize_t written = ::write(fd, line, sizeof line - 1);
      ::close(fd);
    }
  }
}

}  // namespace
