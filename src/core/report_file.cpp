/*
 * Gathers report characters in block_ and hands them to write_all a block at a time. create sets
 * the descriptor the other methods use, so it comes first; its errors are returned, whereas a
 * failed write or close ends the process through stop_with_runtime_error.
 */
#include "core/report_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/descriptor_io.h"
#include "core/run_error.h"

namespace vimtak {

int code_for_open_failure(int error_number) {
  switch (error_number) {
    case EACCES:
    case EPERM:
    case ETXTBSY:
      return error_code::kAccessDenied;
    case EROFS:
      return error_code::kWriteProtected;
    default:
      return error_number;
  }
}

int ReportFile::create(const char* path) {
  fd_ = open_above_standard_streams(path, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd_ < 0) return code_for_open_failure(errno);
  used_ = 0;
  return 0;
}

ReportFile::~ReportFile() {
  if (fd_ >= 0) ::close(fd_);
}

void ReportFile::put_line(std::string_view text) {
  for (char c : text) put(c);
  for (char c : kLineEnd) put(c);
}

void ReportFile::put(char c) {
  block_[used_++] = c;
  // Writing as soon as the block is full keeps used_ below 256 on entry; 600 bytes give two full
  // blocks and leave 88 for close.
  if (used_ == kBlockSize) write_block();
}

void ReportFile::write_block() {
  if (write_all(fd_, block_.data(), used_) != 0) stop_with_runtime_error(error_code::kDiskWrite);
  used_ = 0;
}

void ReportFile::close() {
  if (used_ > 0) write_block();
  if (::close(fd_) != 0) {
    fd_ = -1;
    stop_with_runtime_error(error_code::kDiskWrite);
  }
  fd_ = -1;
}

}  // namespace vimtak
