/*
 * Sends a tool's words straight to the standard descriptors and turns its final outcome into an
 * exit status. The program name is shared state: `say_error` reads it at each call, so it must be
 * set before the first message to appear there.
 */
#include "tool/messages.h"

#include <unistd.h>

#include <string>

#include "core/descriptor_io.h"
#include "tool/exit_status.h"

namespace vimtak::tool {
namespace {

std::string& name_storage() {
  static std::string name = "vimtak";
  return name;
}

}  // namespace

std::string_view program_name() {
  return name_storage();
}

void set_program_name(std::string_view name) {
  name_storage() = std::string(name);
}

void say_error(std::string_view message) {
  std::string line = name_storage();
  line.append(": ").append(message).append("\n");
  static_cast<void>(write_all(STDERR_FILENO, line.data(), line.size()));
}

void say_plain(std::string_view text) {
  static_cast<void>(write_all(STDERR_FILENO, text.data(), text.size()));
}

Outcome write_output(std::string_view text) {
  const int error = write_all(STDOUT_FILENO, text.data(), text.size());
  if (error != 0) return Outcome::system_error("cannot write to standard output", error);
  return Outcome::ok();
}

// A failure with an empty message prints nothing but still gives its status.
int finish(const Outcome& outcome) {
  if (!outcome.is_ok() && !outcome.message().empty()) say_error(outcome.message());
  return status_of(outcome);
}

}  // namespace vimtak::tool
