// What every tool does first, whatever its environment left it.
//
// `start_tool` names the tool for its messages (tool/messages.h) and then:
//   - ignores SIGXFSZ, so that a write beyond the file-size limit (ulimit -f) fails
//     with EFBIG and is reported as the failed write it is (status 1), instead of the
//     tool being killed half-way through a file;
//   - for a tool that calculates, sets the processor's arithmetic as vimtak needs it
//     (64-bit significands and rounding to nearest in the x87 unit; rounding to
//     nearest with denormals kept in SSE), whatever a loaded library left there;
//   - on SIGINT, SIGTERM and SIGHUP (Ctrl-C, a scheduler's cancel, a hang-up) removes
//     the tool's temporary files (core/temporary_files.h) and then ends by the same
//     signal, so that its caller sees the signal's status (130, 143, 129). A signal that
//     was ignored when the tool started stays ignored, as a background job expects.
// A tool that handles a stop signal itself (the sweep keeps its finished rows) installs
// its own handler afterwards and removes what it must on its own way out.
#pragma once

#include <string_view>

namespace vimtak::tool {

enum class Arithmetic {
  Calculating,  // the tool runs the method: the arithmetic is set
  FilesOnly,    // the tool only reads and writes files (the plot)
};

void start_tool(std::string_view name, Arithmetic arithmetic);

// The signals after which `start_tool`'s handler removes the temporary files.
inline constexpr int kStopSignals[] = {2 /* SIGINT */, 15 /* SIGTERM */, 1 /* SIGHUP */};

}  // namespace vimtak::tool
