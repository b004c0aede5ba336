#include "core/program_start.h"

#include <csignal>
#include <cstdint>

namespace vimtak {
namespace {

// x87 control word: precision control in bits 8-9 (11 = 64-bit significand), rounding
// control in bits 10-11 (00 = to nearest).
constexpr std::uint16_t kPrecisionAndRounding = 0x0F00;
constexpr std::uint16_t kExtendedToNearest = 0x0300;

// MXCSR: rounding control in bits 13-14 (00 = to nearest), flush-to-zero bit 15,
// denormals-are-zero bit 6.
constexpr std::uint32_t kSseRoundingAndFlush = 0x6000 | 0x8000 | 0x0040;

}  // namespace

std::uint16_t x87_control() {
  std::uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  return control;
}

void set_x87_control(std::uint16_t control) {
  asm volatile("fldcw %0" : : "m"(control));
}

std::uint32_t sse_control() {
  std::uint32_t control = 0;
  asm volatile("stmxcsr %0" : "=m"(control));
  return control;
}

void set_sse_control(std::uint32_t control) {
  asm volatile("ldmxcsr %0" : : "m"(control));
}

void ignore_file_size_signal() {
  std::signal(SIGXFSZ, SIG_IGN);
}

void set_arithmetic_mode() {
  set_x87_control(
      static_cast<std::uint16_t>((x87_control() & ~kPrecisionAndRounding) | kExtendedToNearest));
  set_sse_control(sse_control() & ~kSseRoundingAndFlush);
}

void start_calculating_program() {
  ignore_file_size_signal();
  set_arithmetic_mode();
}

}  // namespace vimtak
