// OUT1 and the fixed lines of the report file "vimtak.out".
//
// OUT1 appends the report body: the title, the inputs, the design load, the energy
// balance, the deflections and margins, and the table of the twelve points with their
// initial and deflected coordinates, displacements and stresses. Line W, the warning,
// stands between the inputs and the design load when KS >= 150. It prints the record
// as it stands (lengths already in mm) and changes nothing but the row counter I.
// The warning line and the credit lines are appended by the run's final section.
// Everything goes to a ReportSink (core/report_sink.h): the report file in a run, the
// same bytes in memory for a tool that reads the report back.
#pragma once

#include "core/calcstate.h"
#include "core/report_sink.h"

namespace vimtak {

void OUT1(CALCSTATE& s, ReportSink& OUT);

void write_warning_line(ReportSink& OUT);
void write_credit_lines(ReportSink& OUT);

}  // namespace vimtak
