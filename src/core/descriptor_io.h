// Writing to descriptors and keeping files off the standard streams.
//
// `write_all` is the one loop that writes a whole buffer: a write interrupted by a
// signal is repeated, a short write is continued with the rest. It returns 0 when
// every byte went out, otherwise the error number of the write that failed (EIO for
// a write that took nothing without saying why). Every writer of the programs uses it:
// the console, the report file, the run-time error stop, the sweep's pipes, the output
// files of the tools.
//
// A file a program opens for itself never takes descriptor 0, 1 or 2: when a standard
// stream was closed at start, such a file would otherwise receive what was meant for
// the console. `keep_above_standard_streams` moves a descriptor to the lowest free one
// from 3 upwards, close-on-exec.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace vimtak {

int write_all(int fd, const void* data, std::size_t size);

// Returns `fd` itself when it is above 2, otherwise a close-on-exec duplicate of it at
// 3 or above, closing `fd`. Returns -1 with errno set (and `fd` closed) on failure.
int keep_above_standard_streams(int fd);

// `open(path, flags | O_CLOEXEC, mode)` whose descriptor is above 2; -1 with errno.
int open_above_standard_streams(const char* path, int flags, mode_t mode = 0666);

// A close-on-exec pipe whose two ends are above 2; 0, or -1 with errno (and no pipe).
int pipe_above_standard_streams(int ends[2]);

}  // namespace vimtak
