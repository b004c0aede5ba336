// The outcome of a tool's step that can fail: success, or a kind of failure with a
// sentence for the user.
//
// Every function of the tools that can fail returns an Outcome (or an Outcome beside its
// value, `Result<T>`); none throws across a module, none reports through errno, an empty
// string or a flag left in a record. The kind decides the exit status (tool/exit_status.h),
// the message is what the user reads after the program's name. A message names the file
// or the argument it is about and, for a failure of the system, the system's own words
// ("No such file or directory").
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace vimtak::tool {

enum class Failure {
  None,         // success
  BadInput,     // a wrong command line, a bad answer, a file of the wrong kind: status 2
  Failed,       // the system failed (a file that cannot be read or written): status 1
  NoAnswer,     // an outside solver gave no answer: status 3
  Interrupted,  // a stop signal came while a step ran
};

class Outcome {
 public:
  Outcome() = default;
  static Outcome ok() { return Outcome(); }
  static Outcome bad_input(std::string message) {
    return Outcome(Failure::BadInput, std::move(message));
  }
  static Outcome failed(std::string message) {
    return Outcome(Failure::Failed, std::move(message));
  }
  // A failure of the system: `what` ("cannot write out.json") and the words for `error`.
  static Outcome system_error(const std::string& what, int error);
  static Outcome no_answer(std::string message) {
    return Outcome(Failure::NoAnswer, std::move(message));
  }
  static Outcome interrupted(std::string message) {
    return Outcome(Failure::Interrupted, std::move(message));
  }

  bool is_ok() const { return failure_ == Failure::None; }
  explicit operator bool() const { return is_ok(); }
  Failure failure() const { return failure_; }
  const std::string& message() const { return message_; }

 private:
  Outcome(Failure failure, std::string message) : failure_(failure), message_(std::move(message)) {}
  Failure failure_ = Failure::None;
  std::string message_;
};

// A value, or the failure that kept it from being made.
template <typename T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}              // NOLINT(google-explicit-constructor)
  Result(Outcome failure) : outcome_(std::move(failure)) {}  // NOLINT(google-explicit-constructor)

  bool is_ok() const { return value_.has_value(); }
  explicit operator bool() const { return is_ok(); }
  const Outcome& outcome() const { return outcome_; }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }

 private:
  std::optional<T> value_;
  Outcome outcome_;
};

}  // namespace vimtak::tool
