// Reading a report file written by `vimtak`: the design values above the point table
// and the table's twelve rows.
//
// `read_report` takes the whole file as bytes (code page 866, lines ending in CR LF
// or in LF alone; see report_encoding.h for a report converted to UTF-8) and returns either a
// `LegReport` or a `ReportProblem` that says what is missing or which line is malformed. It never
// throws. Every number keeps the text it has in the report beside its value, so a caption can quote
// it digit for digit. Lines are found by their exact bytes (see report_labels.h); the numbers of a
// line are the words between its spaces.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <variant>

namespace vimtak::plot {

// Number of computation points of the spring: rows of the point table.
inline constexpr int KT = 12;

// A number of the report: its value and its text as printed.
struct PrintedNumber {
  double value = 0;
  std::string text;
};

// The nine answers, from the report's first lines. Dimensions in mm.
struct DesignInputs {
  PrintedNumber PRPOS;   // landing case: 1 operational work, any other maximum work
  PrintedNumber GS;      // aircraft weight, kg
  PrintedNumber SKR;     // wing area, m²
  PrintedNumber PO;      // tyre pressure, kg/cm²
  PrintedNumber PARMAT;  // spring material code
  PrintedNumber DELN;    // spring thickness at the fuselage clamp
  PrintedNumber DELK;    // spring thickness at the wheel fitting
  PrintedNumber BN;      // spring width at the fuselage clamp
  PrintedNumber BK;      // spring width at the wheel fitting
};

// The design values, from the lines above the point table.
struct DesignValues {
  PrintedNumber PYMAX;    // design (largest vertical) wheel load, kg
  PrintedNumber NY;       // load factor
  PrintedNumber GRES;     // mass of the spring, kg
  PrintedNumber SMAXMAX;  // largest normal stress in the spring, kg/mm²
  PrintedNumber ETA;      // strength margin
};

// One row of the point table, under the columns i, zo, yo, z, y, dz, dy, Sx, Smax.
// Lengths in mm: X horizontal, 0 at the root and growing towards the wheel; Y
// vertical, growing upwards, 0 at the undeformed wheel axle. Stresses in kg/mm².
struct PointRow {
  int I = 0;
  double X0 = 0;  // undeformed position
  double Y0 = 0;
  double X = 0;  // deflected position
  double Y = 0;
  double DXM = 0;  // displacement
  double DYM = 0;
  double S = 0;      // stress from the vertical load
  double MSMAX = 0;  // combined stress from the vertical and the fore-and-aft load
};

struct LegReport {
  DesignInputs inputs;
  DesignValues design;
  // points[0] is point 1, the wheel axle; points[KT - 1] is point KT, the root.
  std::array<PointRow, KT> points;
  // The report carries the warning line: the design-load search gave up.
  bool warning = false;
};

enum class ReportFault {
  Empty,            // nothing but blank lines
  FoldOver,         // only the warning and the credit lines: the spring folded over
  CreditsOnly,      // only the credit lines
  NoPointTable,     // some other text without the point-table header
  NoInput,          // no line of one of the nine answers above the table
  UnknownMaterial,  // the material code names no material
  NotCp866,         // UTF-8 with a character no report holds (line: its line)
  NoPymax,          // no design-load line above the table
  NoMargins,        // no margins heading (or no line after it) above the table
  MalformedValues,  // the design-load or the margins value line is not as written
  MalformedRow,     // a line where a table row should be is not that row
  ShortTable,       // the file ends before the twelfth row
};

struct ReportProblem {
  ReportFault fault = ReportFault::NoPointTable;
  int line = 0;  // 1-based report line at fault; 0 when the fault is the whole file's
  int row = 0;   // MalformedRow: the point expected; ShortTable: the rows read
  std::string_view answer = {};  // NoInput and MalformedValues of an answer: its name
};

// One line of plain English for the problem, without file name or line number.
std::string describe(const ReportProblem& problem);

using ReportReading = std::variant<LegReport, ReportProblem>;

// The material codes a report may carry: those of the material question, or any (a
// report written in memory for a design with a material of one's own, which vimtak
// itself never writes).
enum class MaterialCodes { Listed, Any };

// The report in code page 866, or converted to UTF-8 (read as if it were not).
ReportReading read_report(std::string_view bytes, MaterialCodes codes = MaterialCodes::Listed);
// The report in code page 866 alone.
ReportReading read_cp866_report(std::string_view bytes,
                                MaterialCodes codes = MaterialCodes::Listed);

}  // namespace vimtak::plot
