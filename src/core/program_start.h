// What every program does first, whatever its environment left it.
//
// `ignore_file_size_signal`: SIGXFSZ is ignored, so that a write beyond the file-size
// limit (ulimit -f) fails with EFBIG and the program handles it as the failed write it
// is, instead of being killed half-way through a file. A child that execs another
// program should set SIGXFSZ back to SIG_DFL before exec (an ignored signal stays
// ignored across exec).
//
// `set_arithmetic_mode`: the x87 unit computes with 64-bit significands and rounds to
// nearest; the SSE unit rounds to nearest with denormals kept (no flush to zero, no
// denormals taken as zero). The program's extended arithmetic depends on these, and
// neither a library loaded into the process nor a launcher is trusted to leave them
// so (exec resets them, so only the program itself can set them). Exception masks are
// left as they are.
//
// `start_calculating_program` does both; a program that only writes files (the plot)
// calls `ignore_file_size_signal` alone.
#pragma once

#include <cstdint>

namespace vimtak {

// The x87 control word and the SSE control and status register (MXCSR), read and
// written whole.
std::uint16_t x87_control();
void set_x87_control(std::uint16_t control);
std::uint32_t sse_control();
void set_sse_control(std::uint32_t control);

void ignore_file_size_signal();
void set_arithmetic_mode();
void start_calculating_program();

}  // namespace vimtak
