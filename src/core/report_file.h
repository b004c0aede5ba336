// The report file `OUT`: created or truncated at the start of a run, written
// sequentially through a 256-byte buffer, complete on disk once closed; the report
// writer's sink (core/report_sink.h) for a run.
//
// A block reaches the disk when it is full and when the file is closed. A failing
// write stops the run with 101; whatever is still in the unfinished block is then
// lost, and destroying the object never flushes it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/report_sink.h"

namespace vimtak {

class ReportFile final : public ReportSink {
 public:
  static constexpr std::size_t kBlockSize = 256;

  // Creates or truncates `path`. On failure returns the run-time error code that
  // the failure gives: 5 access denied, 150 read-only file system, otherwise errno.
  int create(const char* path);

  ReportFile() = default;
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;
  ~ReportFile();

  // Writes the last block and closes the file.
  void close();

 private:
  void put_line(std::string_view text) override;
  void put(char c);
  void write_block();

  int fd_ = -1;
  std::array<char, kBlockSize> block_{};
  std::size_t used_ = 0;
};

// The code for a report file that `open` refused with `error_number`.
int code_for_open_failure(int error_number);

}  // namespace vimtak
