// The calculation run, from the report file's creation to the final wait for Enter.
//
// Creates (or truncates) the report file, prints the banner, asks the nine questions,
// builds the spring model, searches the design load, and in the final section prints
// the warnings, writes the report, closes it and waits for the Enter key. Returns the
// exit status 0; every failure on the way stops the run with its run-time error.
#pragma once

#include "core/calcstate.h"
#include "core/console.h"
#include "core/report_file.h"
#include "input/answer_reader.h"

namespace vimtak {

inline constexpr const char* OUTFILENAME = "vimtak.out";

int run_calculation(AnswerReader& answers, Console& console);

// The final section, the same for every ending: the console warnings, the report
// body when the last span value RZY is positive (the warning line when it is
// negative, neither when it is exactly 0), the credit lines, closing the report and
// the wait for the Enter key.
void final_section(CALCSTATE& s, ReportFile& OUT, Console& console, AnswerReader& answers);

}  // namespace vimtak
