// The calculation run, from the report file's creation to the final wait for Enter.
//
// Creates (or truncates) the report file, prints the banner, asks the nine questions,
// builds the spring model, searches the design load, and in the final section prints
// the warnings, writes the report, closes it and waits for the Enter key. Returns the
// exit status 0; every failure on the way stops the run with its run-time error.
#pragma once

#include "core/console.h"
#include "input/answer_reader.h"

namespace vimtak {

inline constexpr const char* OUTFILENAME = "vimtak.out";

int run_calculation(AnswerReader& answers, Console& console);

}  // namespace vimtak
