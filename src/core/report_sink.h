// Where the report's lines go: the report file of a run (core/report_file.h), or the
// same bytes held in memory (ReportText), for a tool that reads the report back
// without writing a file.
//
// The report writer (output/report.h) writes through this interface, line after line;
// each line reaches the sink as its characters and the line end, CR LF, appended.
#pragma once

#include <string>
#include <string_view>

#include "core/line_buffer.h"

namespace vimtak {

class ReportSink {
 public:
  static constexpr std::string_view kLineEnd = "\r\n";

  void line(std::string_view text) { put_line(text); }
  void line(const LineBuffer& text) { put_line(text.view()); }

  ReportSink(const ReportSink&) = delete;
  ReportSink& operator=(const ReportSink&) = delete;

 protected:
  ReportSink() = default;
  ~ReportSink() = default;

 private:
  // Takes one line without its line end.
  virtual void put_line(std::string_view text) = 0;
};

// The report's bytes in memory, exactly as the report file would hold them. Nothing
// is written anywhere, so no file-size limit or full disk can stop it.
class ReportText final : public ReportSink {
 public:
  const std::string& bytes() const { return bytes_; }

 private:
  void put_line(std::string_view text) override {
    bytes_.append(text);
    bytes_.append(kLineEnd);
  }
  std::string bytes_;
};

}  // namespace vimtak
