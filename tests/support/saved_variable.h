// An environment variable put back as it was: set or unset, and its value.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace vimtak::testing {

// Remembers the variable `name` when made and restores it when destroyed, whatever
// the test set it to (or unset) in between.
class SavedVariable {
 public:
  explicit SavedVariable(std::string name) : name_(std::move(name)) {
    if (const char* value = std::getenv(name_.c_str())) value_ = value;
  }
  ~SavedVariable() {
    if (value_) {
      ::setenv(name_.c_str(), value_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> value_;
};

}  // namespace vimtak::testing
