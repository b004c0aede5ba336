// The run-time error stop.
//
// Every failure of a run ends it the same way: the message
//   Runtime error <code> at $XXXXXXXX
//     $XXXXXXXX            (the failing place, then up to nine calls that led there)
//   <empty line>
// goes to standard output after whatever was already written there, and the process
// exits with the code as its status. Nothing is flushed or closed on the way out, so
// the report file stays as it stood. Each XXXXXXXX is an offset within the executable
// (upper-case hexadecimal): stable from run to run of the same binary, and resolvable
// with `addr2line -e build/vimtak 0xXXXXXXXX`.
//
// Floating-point division by zero, invalid operations and overflow stop the run at
// the operation that raised them, once `enable_floating_point_stop` has been called:
// 200, 207 and 205. Underflow and inexact results pass.
#pragma once

#include <cfenv>
#include <cstddef>
#include <cstdint>

namespace vimtak {

namespace error_code {
inline constexpr int kAccessDenied = 5;
inline constexpr int kDiskWrite = 101;
inline constexpr int kInvalidNumber = 106;
inline constexpr int kWriteProtected = 150;
inline constexpr int kDivisionByZero = 200;
inline constexpr int kRangeCheck = 201;
inline constexpr int kOverflow = 205;
inline constexpr int kInvalidOperation = 207;
}  // namespace error_code

// Stops the run with `code`, naming the caller as the failing place.
[[noreturn]] void stop_with_runtime_error(int code);

// The floating-point exceptions that stop a run: division by zero, invalid operation
// and overflow. Underflow and inexact results pass.
inline constexpr int kStoppingExceptions = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

// Traps kStoppingExceptions from here on.
void enable_floating_point_stop();

// A process that computes for another one (a worker of vimtak-sweep) tells its owner
// of its own stop: `witness` is called with the code after the message is written and
// just before the process exits with that code. It runs inside the handler of the
// floating-point signal, so it must be async-signal-safe. No witness is set unless a
// program sets one; vimtak sets none, and its stop is exactly as described above.
using RuntimeErrorWitness = void (*)(int code);
void set_runtime_error_witness(RuntimeErrorWitness witness);

// Writes the message for `code` and the places `places[0..count)` into `out`, which
// must hold at least `kRuntimeMessageRoom` bytes; returns the number of bytes.
inline constexpr std::size_t kMaxPlaces = 10;
inline constexpr std::size_t kRuntimeMessageRoom = 64 + kMaxPlaces * 16;
std::size_t format_runtime_error(int code, const std::uint32_t* places, std::size_t count,
                                 char* out);

}  // namespace vimtak

namespace vimtak {

// A floating-point exception of the x87 unit is delivered at the next floating-point
// instruction; a stage calls this when it is done so that its own failure is reported
// as its own, never later.
inline void settle_floating_point() {
  asm volatile("fwait" ::: "memory");
}

}  // namespace vimtak
