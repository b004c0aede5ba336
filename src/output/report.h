// OUT1 and the fixed lines of the report file "vimtak.out".
//
// OUT1 appends the report body: the title, the inputs, the design load, the energy
// balance, the deflections and margins, and the table of the twelve points with their
// initial and deflected coordinates, displacements and stresses. Line W, the warning,
// stands between the inputs and the design load when KS >= 150. It prints the record
// as it stands (lengths already in mm) and changes nothing but the row counter I.
// The warning line and the credit lines are appended by the run's final section.
#pragma once

#include "core/calcstate.h"
#include "core/report_file.h"

namespace vimtak {

void OUT1(CALCSTATE& s, ReportFile& OUT);

void write_warning_line(ReportFile& OUT);
void write_credit_lines(ReportFile& OUT);

}  // namespace vimtak
