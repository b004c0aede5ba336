/*
 * Makes a uniquely named directory under the system's temporary path and, on destruction, removes
 * the tree after giving its owner full permissions again.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <stdexcept>

namespace vimtak::testing {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
    // The iterator enters a directory on its next step, so the permissions must be back before
    // then.
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, ignored);
}

}  // namespace vimtak::testing
