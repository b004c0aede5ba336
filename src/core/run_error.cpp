/*
 * Turns a failure into a message, an exit status and the end of the process. There are two ways
 * in: stop_with_runtime_error, called by code that found an error, and on_floating_point_signal,
 * run when an operation traps. Both gather code offsets in a places array, extend it with
 * collect_callers along the saved frame pointers, and end in report_and_exit. The text is built in
 * stack buffers without heap or stdio, since this may happen inside a signal handler.
 */
#include "core/run_error.h"

#include <ucontext.h>
#include <unistd.h>

#include <cfenv>
#include <csignal>
#include <cstring>

#include "core/descriptor_io.h"

// Linker-provided bounds of the executable image and of its code.
extern "C" const char
    __executable_start;       // NOLINT(bugprone-reserved-identifier): the linker's name
extern "C" const char etext;  // NOLINT(readability-identifier-naming)

namespace vimtak {
namespace {

// Volatile because the signal handler reads it too.
volatile RuntimeErrorWitness runtime_error_witness = nullptr;

std::size_t append(char* out, std::size_t at, const char* text) {
  const std::size_t n = std::strlen(text);
  std::memcpy(out + at, text, n);  // NOLINT(bugprone-not-null-terminated-result): a byte message
  return at + n;
}

// Digits come out lowest first and are copied back reversed: 205 is held as 5, 0, 2. Negating as
// unsigned also covers the smallest int, whose ten digits fit the twelve characters.
std::size_t append_decimal(char* out, std::size_t at, int value) {
  char digits[12];
  std::size_t n = 0;
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) out[at++] = '-';
  while (n > 0) out[at++] = digits[--n];
  return at;
}

std::size_t append_place(char* out, std::size_t at, std::uint32_t place) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out[at++] = '$';
  for (int shift = 28; shift >= 0; shift -= 4) out[at++] = kHex[(place >> shift) & 0xFu];
  return at;
}

bool inside_code(std::uintptr_t address) {
  return address >= reinterpret_cast<std::uintptr_t>(&__executable_start) &&
         address < reinterpret_cast<std::uintptr_t>(&etext);
}

std::uint32_t offset_of(std::uintptr_t address) {
  return static_cast<std::uint32_t>(address -
                                    reinterpret_cast<std::uintptr_t>(&__executable_start));
}

// Follows the chain of saved frame pointers from `frame`, collecting the return
// addresses that lie within the program's own code. The chain is trusted only while
// it climbs the stack in small, aligned steps.
std::size_t collect_callers(std::uintptr_t frame, std::uint32_t* places, std::size_t count) {
  std::uintptr_t current = frame;
  while (count < kMaxPlaces && current != 0 && current % sizeof(void*) == 0) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): a saved frame pointer is an address
    const auto* slots = reinterpret_cast<const std::uintptr_t*>(current);
    const std::uintptr_t caller_frame = slots[0];
    const std::uintptr_t return_address = slots[1];
    if (!inside_code(return_address)) break;
    // A return address points just after its call, possibly into the next source line; one byte
    // less falls inside the call.
    places[count++] = offset_of(return_address - 1);
    // The next frame must lie above this one, by at most 1 MiB; this also ends a chain that loops.
    if (caller_frame <= current || caller_frame - current > (1u << 20)) break;
    current = caller_frame;
  }
  return count;
}

[[noreturn]] void report_and_exit(int code, const std::uint32_t* places, std::size_t count) {
  char message[kRuntimeMessageRoom];
  const std::size_t size = format_runtime_error(code, places, count, message);
  static_cast<void>(write_all(STDOUT_FILENO, message, size));  // the exit status says it too
  // Copied once, so that the null test and the call use the same pointer.
  if (const RuntimeErrorWitness witness = runtime_error_witness) witness(code);
  ::_exit(code);
}

int code_of_floating_point_signal(int si_code) {
  switch (si_code) {
    case FPE_FLTDIV:
    case FPE_INTDIV:
      return error_code::kDivisionByZero;
    case FPE_FLTOVF:
      return error_code::kOverflow;
    default:
      return error_code::kInvalidOperation;
  }
}

void on_floating_point_signal(int /*signal*/, siginfo_t* info, void* context) {
  const auto* uc = static_cast<const ucontext_t*>(context);
  std::uint32_t places[kMaxPlaces];
  std::size_t count = 0;
  // This is the address of an instruction, not a return address, so it is recorded without taking
  // one off.
  const auto failing = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
  if (inside_code(failing)) places[count++] = offset_of(failing);
  const auto frame = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RBP]);
  count = collect_callers(frame, places, count);
  report_and_exit(code_of_floating_point_signal(info->si_code), places, count);
}

}  // namespace

std::size_t format_runtime_error(int code, const std::uint32_t* places, std::size_t count,
                                 char* out) {
  // With ten places the message takes at most 172 bytes: 40 for the first line, 13 for each place
  // and 2 for the empty line, within the 224 of kRuntimeMessageRoom. With no place, a single
  // $00000000 line stands in.
  if (count > kMaxPlaces) count = kMaxPlaces;
  const std::uint32_t first = count > 0 ? places[0] : 0;
  std::size_t at = append(out, 0, "Runtime error ");
  at = append_decimal(out, at, code);
  at = append(out, at, " at ");
  at = append_place(out, at, first);
  at = append(out, at, "\r\n");
  const std::size_t lines = count > 0 ? count : 1;
  for (std::size_t i = 0; i < lines; ++i) {
    at = append(out, at, "  ");
    at = append_place(out, at, count > 0 ? places[i] : 0);
    at = append(out, at, "\r\n");
  }
  return append(out, at, "\r\n");
}

// Kept out of line so that its return address lies in the caller.
__attribute__((noinline)) void stop_with_runtime_error(int code) {
  std::uint32_t places[kMaxPlaces];
  std::size_t count = 0;
  const auto caller = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
  if (inside_code(caller)) places[count++] = offset_of(caller - 1);
  const void* frame = __builtin_frame_address(0);
  // Our own frame's saved chain leads to the caller's frame and beyond.
  const auto* slots = static_cast<const std::uintptr_t*>(frame);
  // Starts from the caller's frame, because our own would give the return address recorded above a
  // second time.
  count = collect_callers(slots[0], places, count);
  report_and_exit(code, places, count);
}

void set_runtime_error_witness(RuntimeErrorWitness witness) {
  runtime_error_witness = witness;
}

void enable_floating_point_stop() {
  struct sigaction action {};
  action.sa_sigaction = on_floating_point_signal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);
  // Clearing comes before unmasking: an x87 flag still raised from earlier work would otherwise
  // trap at a later floating-point instruction.
  std::feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(kStoppingExceptions);
}

}  // namespace vimtak
