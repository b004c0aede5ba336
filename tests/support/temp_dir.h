// A fresh temporary directory for one test run, removed with everything in it
// (whatever permissions the run left on it) when the object goes.
#pragma once

#include <filesystem>
#include <string>

namespace vimtak::testing {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "vimtak-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vimtak::testing
