// vimtak-sweep --merge OUT FILE...: result files of one grid joined into one.
//
// The files are shards of one run, or a run cut short and its continuation: any files
// whose companions (or, from version 1.1.0, first lines: sweep/result_file.h) name the
// same grid and version and whose headers are the same. The rows are read together, one
// at a time from each file, and written to OUT in design order with one header; a design
// found in several files must have the same row in each. OUT holds the whole grid, or
// one shard when every file is of that shard; every design of it must be found. Its
// companion OUT.sweep names the shard only in that case, so merged shards give the bytes
// of the run over the whole grid, and its companion.
//
// Any fault of the files (a file that is no result file or has no companion, another
// grid, a table that is not the one its companion describes, other columns, a damaged
// row, rows out of design order, a design written twice in one file, a design with
// different rows in two files, designs missing, counted and listed by number) is refused
// with one message and status 2; OUT and its companion are then left as they were and
// nothing else is written. A file that cannot be written: status 1.
#pragma once

#include <string>
#include <vector>

namespace vimtak::sweep {

int merge_results(const std::string& out_path, const std::vector<std::string>& paths);

}  // namespace vimtak::sweep
