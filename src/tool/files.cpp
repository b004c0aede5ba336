/*
 * Moves whole files between memory and disk. Reading gathers chunks until the end of the file;
 * replacing runs in two passes over the same list, first writing the contents, then committing,
 * and stops at the first error. Both turn an error number into a Failed outcome that names the
 * file through `file_words`.
 */
#include "tool/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "core/descriptor_io.h"
#include "core/replaced_file.h"

namespace vimtak::tool {
namespace {

std::string file_words(const std::string& path, std::string_view named) {
  return named.empty() ? path : std::string(named);
}

}  // namespace

Result<std::string> read_file(const std::string& path, std::string_view named) {
  const int fd = open_above_standard_streams(path.c_str(), O_RDONLY);
  if (fd < 0) return Outcome::system_error("cannot read " + file_words(path, named), errno);
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Kept before the close, which may change errno.
      const int error = errno;
      ::close(fd);
      return Outcome::system_error("cannot read " + file_words(path, named), error);
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

Outcome replace_files(std::span<const FileContents> files) {
  // Holds each file open from the first pass to the second; a return on failure destroys them all,
  // committed or not.
  std::vector<std::unique_ptr<ReplacedFile>> written;
  for (const FileContents& file : files) {
    written.push_back(file.path == "-"
                          ? std::make_unique<ReplacedFile>(ReplacedFile::StandardOutput{})
                          : std::make_unique<ReplacedFile>(file.path));
    ReplacedFile& out = *written.back();
    int error = out.open();
    if (error == 0) error = out.write(file.bytes);
    if (error != 0)
      return Outcome::system_error("cannot write " + file_words(file.path, file.named), error);
  }
  // Reached only when every file has been opened and written, so a failed write returns before
  // anything is committed. `written[i]` belongs to `files[i]`, which supplies the name for the
  // message.
  for (std::size_t i = 0; i < written.size(); ++i) {
    const int error = written[i]->commit();
    if (error != 0)
      return Outcome::system_error("cannot write " + file_words(files[i].path, files[i].named),
                                   error);
  }
  return Outcome::ok();
}

Outcome replace_file(const std::string& path, std::string_view bytes, std::string_view named) {
  const FileContents file{path, std::string(bytes), std::string(named)};
  return replace_files(std::span<const FileContents>(&file, 1));
}

}  // namespace vimtak::tool
