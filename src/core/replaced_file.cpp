/*
 * Takes output through open, write and commit, with discard as the way out on failure. open
 * chooses between writing in place, marked by direct_, and a temporary file whose path is in
 * written_; the later steps follow that choice. The first error stays in error_, so checking the
 * result of commit also covers the steps before it. temporary_ and listed_ say what still has to
 * be removed or unlisted, and discard acts on them.
 */
#include "core/replaced_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/descriptor_io.h"
#include "core/temporary_files.h"

namespace vimtak {
namespace {

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash + 1);
}

std::string name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a symbolic link leads to, as written in the link (relative to its folder).
std::string followed(const std::string& path) {
  std::string at = path;
  // The limit ends a loop of links; the path reached by then is returned.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
    std::vector<char> link(static_cast<std::size_t>(info.st_size) + 2);
    const ssize_t n = ::readlink(at.c_str(), link.data(), link.size() - 1);
    if (n <= 0) return at;
    const std::string leads_to(link.data(), static_cast<std::size_t>(n));
    if (leads_to.front() == '/') {
      at = leads_to;
    } else {
      // A relative link counts from its own folder: `out/a` holding `b` gives `out/b`, because
      // folder_of keeps the slash.
      at = folder_of(at).append(leads_to);
    }
  }
  return at;
}

// Reading the umask means setting it, so it is put back at once. A mask of 022 gives 0644.
mode_t creation_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

ReplacedFile::ReplacedFile(std::string target, std::string temporary)
    : target_(std::move(target)), written_(std::move(temporary)) {}

ReplacedFile::ReplacedFile(StandardOutput)
    : target_("-"), written_("-"), direct_(true), standard_output_(true) {}

ReplacedFile::~ReplacedFile() {
  discard();
}

int ReplacedFile::fail(int error) {
  if (error_ == 0) error_ = error;
  return error_;
}

int ReplacedFile::open(Existing existing) {
  if (standard_output_) {
    fd_ = STDOUT_FILENO;
    return 0;
  }
  const std::string replaced = followed(target_);
  struct stat info {};
  const bool exists = ::stat(replaced.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    direct_ = true;
    written_ = target_;
    fd_ = open_above_standard_streams(target_.c_str(), O_WRONLY | O_TRUNC);
    return fd_ < 0 ? fail(errno) : 0;
  }
  target_ = replaced;
  const mode_t mode = exists ? (info.st_mode & 07777) : creation_mode();
  if (written_.empty()) {
    // Lies beside the target so that the rename stays within one folder: `out/r.txt` gives
    // `out/.r.txt.XXXXXX`, whose X's mkostemp fills in.
    std::string pattern = folder_of(target_) + "." + name_of(target_) + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return fail(errno);
    written_ = pattern;
    temporary_ = true;
    listed_ = list_temporary_file(written_);
    fd_ = keep_above_standard_streams(fd);
    if (fd_ < 0) return fail(errno);
  } else {
    const int flags = O_WRONLY | O_CREAT | (existing == Existing::Append ? O_APPEND : O_TRUNC);
    fd_ = open_above_standard_streams(written_.c_str(), flags, mode);
    if (fd_ < 0) return fail(errno);
    temporary_ = true;
  }
  // mkostemp creates with 0600, and open applies the umask and ignores the mode for an existing
  // file, so the bits are set here.
  if (::fchmod(fd_, mode) != 0) return fail(errno);
  return 0;
}

int ReplacedFile::write(std::string_view bytes) {
  if (error_ != 0) return error_;
  if (fd_ < 0) return fail(EBADF);
  const int error = write_all(fd_, bytes.data(), bytes.size());
  return error == 0 ? 0 : fail(error);
}

int ReplacedFile::commit() {
  if (error_ == 0 && fd_ < 0) fail(EBADF);
  // Flushed before the rename, so that the target's name does not pass to contents still waiting
  // to reach the disk.
  if (error_ == 0 && !direct_ && ::fsync(fd_) != 0) fail(errno);
  if (fd_ >= 0 && !standard_output_ && ::close(fd_) != 0 && errno != EINTR) fail(errno);
  fd_ = -1;
  if (error_ == 0 && !direct_ && ::rename(written_.c_str(), target_.c_str()) != 0) fail(errno);
  if (error_ != 0) {
    discard();
    return error_;
  }
  // The temporary name is gone after the rename; clearing the flag keeps a later discard from
  // unlinking that path.
  temporary_ = false;
  unlist_temporary_file(listed_);
  listed_ = -1;
  return 0;
}

void ReplacedFile::leave() {
  if (fd_ >= 0 && !standard_output_) ::close(fd_);
  fd_ = -1;
  temporary_ = false;
  unlist_temporary_file(listed_);
  listed_ = -1;
}

void ReplacedFile::discard() {
  if (fd_ >= 0 && !standard_output_) ::close(fd_);
  fd_ = -1;
  if (temporary_) ::unlink(written_.c_str());
  temporary_ = false;
  unlist_temporary_file(listed_);
  listed_ = -1;
}

}  // namespace vimtak
