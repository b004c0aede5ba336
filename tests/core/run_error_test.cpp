// The run-time error message and the stop itself.
#include "core/run_error.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace vimtak {
namespace {

// The message is checked as text, formatted in this process; the stops end their process, so each
// runs in a child made by EXPECT_EXIT, which checks the exit status and what was written to
// stderr. The floating-point cases first enable the stop, then compute, then settle, and reach
// their own exit only if nothing stopped them.
std::string message(int code, std::initializer_list<std::uint32_t> places) {
  char out[kRuntimeMessageRoom];
  const std::size_t size = format_runtime_error(code, places.begin(), places.size(), out);
  return {out, size};
}

TEST(RuntimeErrorMessage, NamesThePlaceThenTheCalls) {
  EXPECT_EQ(message(200, {0x1A2B, 0x11F0, 0xABCDEF01}),
            "Runtime error 200 at $00001A2B\r\n  $00001A2B\r\n  $000011F0\r\n  $ABCDEF01\r\n\r\n");
  // Without places, the place is printed as zero and still listed once.
  EXPECT_EQ(message(5, {}), "Runtime error 5 at $00000000\r\n  $00000000\r\n\r\n");
}

TEST(RuntimeErrorMessage, KeepsAtMostNineCallsAfterThePlace) {
  const std::string text = message(106, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  std::size_t lines = 0;
  for (std::size_t at = text.find("\r\n  $"); at != std::string::npos;
       at = text.find("\r\n  $", at + 1)) {
    ++lines;
  }
  // Of the 12 places, the first is listed with nine more. The search text begins with a line end,
  // so the heading's own "at $" is not counted.
  EXPECT_EQ(lines, 10u);
}

TEST(RunErrorDeathTest, StopExitsWithTheCode) {
  EXPECT_EXIT(stop_with_runtime_error(201), ::testing::ExitedWithCode(201), "");
}

TEST(RunErrorDeathTest, FloatingPointFailuresStopWithTheirCodes) {
  // The zero is passed as an argument and the result goes to a volatile, so that the operation is
  // carried out at run time rather than dropped as unused.
  struct Case {
    const char* what;
    long double (*operation)(long double);
    int code;
  };
  const Case cases[] = {
      {"division by zero", [](long double zero) { return 1.0L / zero; }, 200},
      {"zero by zero", [](long double zero) { return zero / zero; }, 207},
      {"overflow", [](long double zero) { return (zero + 1e4000L) * 1e4000L; }, 205},
      {"overflow when stored as 64-bit",
       [](long double zero) {
         // The product 1e600 fits a long double, whose range ends near 1e4932, but not a double,
         // which ends near 1.8e308. The overflow thus comes from the conversion.
         volatile double stored = static_cast<double>(zero + 1e300L * 1e300L);
         return static_cast<long double>(stored);
       },
       205},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          enable_floating_point_stop();
          volatile long double result = c.operation(0.0L);
          settle_floating_point();
          (void)result;
          std::exit(0);
        },
        ::testing::ExitedWithCode(c.code), "")
        << c.what;
  }
}

// Writes to stderr, the stream EXPECT_EXIT matches, and straight to the descriptor, so nothing
// waits in a buffer when the process ends.
void tell_the_code(int code) {
  const std::string text = "witnessed " + std::to_string(code) + "\n";
  static_cast<void>(::write(STDERR_FILENO, text.data(), text.size()));
}

// A worker of the sweep learns of its own stop, with the code, as the process ends by it:
// the stop of a failed operation and the stop called by the program alike.
TEST(RunErrorDeathTest, TheWitnessHearsTheCodeOfTheStop) {
  // The pattern is anchored at both ends, so the witness's line must be all that stderr holds.
  EXPECT_EXIT(
      {
        set_runtime_error_witness(tell_the_code);
        stop_with_runtime_error(201);
      },
      ::testing::ExitedWithCode(201), "^witnessed 201\n$");
  EXPECT_EXIT(
      {
        set_runtime_error_witness(tell_the_code);
        enable_floating_point_stop();
        volatile long double zero = 0;
        volatile long double result = 1.0L / zero;
        settle_floating_point();
        (void)result;
        std::exit(0);
      },
      ::testing::ExitedWithCode(200), "^witnessed 200\n$");
}

TEST(RunErrorDeathTest, UnderflowAndInexactPass) {
  // The product 1e-4900 is still in long double's range, but underflows to zero as a double, and
  // 1/3 is inexact. Neither may stop the program, so status 0 comes from the test's own exit.
  EXPECT_EXIT(
      {
        enable_floating_point_stop();
        volatile long double tiny = 1e-4000L;
        volatile double stored = static_cast<double>(tiny * 1e-900L);
        volatile double third = 1.0 / 3.0;
        settle_floating_point();
        std::exit(stored == 0.0 && third > 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vimtak
