// An output file that replaces its target whole, or not at all.
//
// The bytes go to a temporary file in the target's folder; `commit` flushes it to the
// disk (fsync), closes it and renames it over the target, so a reader of the target
// sees the old file or the new one, never half of one. Until then, and whenever a step
// fails, the target stays exactly as it was; an object destroyed without a successful
// commit removes its temporary file and nothing else.
//
// The temporary file is `.<name>.XXXXXX` beside the target (unique, hidden), unless the
// caller names it (the sweep writes `<RESULTS>.partial`). A hidden temporary file is
// listed for removal on a stop signal (core/temporary_files.h) until it is renamed or
// removed; a named one is meant to outlive an interrupted run and is not. Its descriptor is above 2 and
// close-on-exec. The new file gets the permission bits of the file it replaces, or
// 0666 less the umask when there is none, as a file created in place would.
//
// A target that exists and is not a regular file (a device such as /dev/null, a pipe)
// cannot be replaced: it is opened and written directly, and `commit` only closes it.
// A symbolic link is followed: the file it leads to is replaced, the link stays.
//
// Standard output can stand in for a file (a tool's "-"): written directly, never
// closed or renamed.
//
// Every function returns 0 or the error number of the step that failed. The first
// failure is kept: later writes return it without writing, and `commit` fails with it.
#pragma once

#include <string>
#include <string_view>

namespace vimtak {

class ReplacedFile {
 public:
  // How `open` treats a temporary file that exists already under the given name.
  enum class Existing { Truncate, Append };

  explicit ReplacedFile(std::string target, std::string temporary = {});
  struct StandardOutput {};
  explicit ReplacedFile(StandardOutput);
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;
  ~ReplacedFile();

  int open(Existing existing = Existing::Truncate);
  int write(std::string_view bytes);
  int commit();
  // Closes and removes the temporary file now; the target stays as it was.
  void discard();
  // Closes the temporary file and leaves it where it is, the target as it was: a named
  // partial file that a later run continues.
  void leave();

  const std::string& target() const { return target_; }
  // The file being written: the temporary file, or the target written directly.
  const std::string& written_path() const { return written_; }
  int fd() const { return fd_; }

 private:
  int fail(int error);

  std::string target_;
  std::string written_;
  int fd_ = -1;
  int error_ = 0;
  bool direct_ = false;     // the target is written in place (not a regular file)
  bool temporary_ = false;  // a temporary file of ours exists
  bool standard_output_ = false;
  int listed_ = -1;  // the slot in the list of temporary files, -1 when not listed
};

}  // namespace vimtak
