// Reading the axle's and the spring end's displacements from a .dat file.
#include "check/ccx_results.h"

#include <gtest/gtest.h>

#include <string>

#include "dat_fixture.h"

namespace vimtak::check {
namespace {

using dat::dat_block;
using dat::kAxleEnd;
using dat::kAxleHalf;
using dat::kSpringEndEnd;
using dat::kSpringEndHalf;

// A .dat text with the verdict expected from it.
struct DatCase {
  const char* name;
  std::string dat;
  DatProblem problem;
  // Looked at only when a problem is expected, so the good cases leave it empty.
  const char* why;  // a part of the reason
};

// Printed by its name alone, so that the test names stay the same from build to build.
void PrintTo(const DatCase& c, std::ostream* out) {
  *out << c.name;
}

class DatAnswerRead : public ::testing::TestWithParam<DatCase> {};

// Runs each case with node 1 for the axle, node 5 for the spring end and 1.0 as the time at which
// the full load is reached.
TEST_P(DatAnswerRead, AtTheFullLoadOrNothing) {
  const DatCase& c = GetParam();
  DatAnswer answer;
  answer.axle.vy = -99;  // left alone on a problem
  std::string why;
  EXPECT_EQ(read_dat_answer(c.dat, 1, 5, 1.0, answer, why), c.problem);
  if (c.problem == DatProblem::None) {
    EXPECT_EQ(answer.axle.node, 1);
    // Exact comparison works because the printed 7.326297E+01 and the literal 73.26297 are the
    // same decimal number and so give the same double.
    EXPECT_EQ(answer.axle.vx, 73.26297);
    EXPECT_EQ(answer.axle.vy, 294.1817);
    EXPECT_EQ(answer.axle.vz, -1.227997e-12);
    EXPECT_EQ(answer.spring_end.node, 5);
    EXPECT_EQ(answer.spring_end.vx, 65.46642);
    EXPECT_EQ(answer.spring_end.vy, 237.0992);
    EXPECT_NEAR(answer.axle.time, 1.0, 1e-7);  // 0.9999999 where the last digit falls below
  } else {
    // The marker set above must survive, which shows that a failed read does not hand over a new
    // axle value.
    EXPECT_EQ(answer.axle.vy, -99);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

// Turns each line end into the Windows form, so "a\n" becomes "a\r\n".
std::string crlf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The full-load blocks of both sets, printed at the step time `time`.
std::string at_time(const char* time) {
  // The half-load blocks come first, so that the reader has to pass over them. The time is given
  // as text because these cases depend on the exact digits printed.
  return kAxleHalf + kSpringEndHalf +
         dat_block("AXLE", time, "         1  7.326297E+01  2.941817E+02 -1.227997E-12") +
         dat_block("SPRINGEND", time, "         5  6.546642E+01  2.370992E+02 -8.569659E-13");
}

// The last block of a set counts, even when an earlier one had the full load: the file that ends
// with the half-load blocks is reported as stopped at 0.5. For the same reason a heading without
// numbers at the end makes the answer missing, and the good block before it is not used instead. A
// time of 0.9999999 still counts as the end of the step, while 0.9999 does not. Set names must
// match in full, so AXLES is not taken for AXLE, and a block with two nodes, too few numbers or
// nan is refused.
INSTANTIATE_TEST_SUITE_P(
    Files, DatAnswerRead,
    ::testing::Values(
        DatCase{"one_increment", kAxleEnd + kSpringEndEnd, DatProblem::None, ""},
        DatCase{"increments_the_last_counts", kAxleHalf + kSpringEndHalf + kAxleEnd + kSpringEndEnd,
                DatProblem::None, ""},
        DatCase{"cr_lf_lines", crlf(kAxleEnd + kSpringEndEnd), DatProblem::None, ""},
        DatCase{"stopped_at_half_the_load", kAxleEnd + kSpringEndEnd + kAxleHalf + kSpringEndHalf,
                DatProblem::StoppedShort, "stopped at 0.5"},
        // The end of the step as 7 significant digits print it, and stops just short of it.
        DatCase{"last_printed_digit_below_the_end", at_time("0.9999999E+00"), DatProblem::None, ""},
        DatCase{"stopped_a_hundredth_per_cent_short", at_time("0.9999000E+00"),
                DatProblem::StoppedShort, "stopped at 0.9999"},
        DatCase{"stopped_a_tenth_per_cent_short", at_time("0.9990000E+00"),
                DatProblem::StoppedShort, "stopped at 0.999"},
        DatCase{"stopped_one_per_cent_short", at_time("0.9900000E+00"), DatProblem::StoppedShort,
                "stopped at 0.99"},
        DatCase{"empty_file", "", DatProblem::Missing, "no displacements of node set AXLE"},
        DatCase{"no_axle_block", kSpringEndEnd, DatProblem::Missing, "node set AXLE"},
        DatCase{"no_spring_end_block", kAxleEnd, DatProblem::Missing, "node set SPRINGEND"},
        DatCase{"other_set_names_only",
                dat_block("AXLES", "0.1000000E+01", "         1  1.0E+00  2.0E+00  0.0E+00"),
                DatProblem::Missing, "node set AXLE"},
        DatCase{"wrong_node",
                dat_block("AXLE", "0.1000000E+01", "         2  1.0E+00  2.0E+00  0.0E+00") +
                    kSpringEndEnd,
                DatProblem::Missing, "of node 2, not of node 1"},
        DatCase{"last_block_cut_off",
                kAxleEnd + kSpringEndEnd +
                    " displacements (vx,vy,vz) for set AXLE and time  0.1000000E+01\n",
                DatProblem::Missing, "node set AXLE"},
        DatCase{"malformed_number",
                dat_block("AXLE", "0.1000000E+01", "         1  7.3E+01  2.9E+0x -1.2E-12") +
                    kSpringEndEnd,
                DatProblem::Missing, "node set AXLE"},
        DatCase{"too_few_numbers",
                dat_block("AXLE", "0.1000000E+01", "         1  7.3E+01  2.9E+02") + kSpringEndEnd,
                DatProblem::Missing, "node set AXLE"},
        DatCase{
            "two_nodes_in_the_block",
            dat_block(
                "AXLE", "0.1000000E+01",
                "         1  7.3E+01  2.9E+02  0.0E+00\n         2  7.3E+01  2.9E+02  0.0E+00") +
                kSpringEndEnd,
            DatProblem::Missing, "node set AXLE"},
        DatCase{
            "not_a_number",
            dat_block("AXLE", "0.1000000E+01", "         1  nan  2.9E+02  0.0E+00") + kSpringEndEnd,
            DatProblem::Missing, "node set AXLE"},
        DatCase{"bad_time",
                dat_block("AXLE", "soon", "         1  7.3E+01  2.9E+02  0.0E+00") + kSpringEndEnd,
                DatProblem::Missing, "node set AXLE"}),
    [](const ::testing::TestParamInfo<DatCase>& info) { return std::string(info.param.name); });

// Calls the block reader directly, without the checks on the node and on the full load that
// read_dat_answer adds.
TEST(LastDisplacements, ReadsTheLastBlockOfTheSet) {
  // The file ends with a block of the other set, so the reader must look for the last block of the
  // set it was asked for, not the last block of all.
  const auto found = last_displacements(kAxleHalf + kSpringEndHalf + kAxleEnd, "SPRINGEND");
  ASSERT_TRUE(found.has_value());
  // Half the load is a valid result here. It is read_dat_answer that turns such a time into
  // StoppedShort.
  EXPECT_EQ(found->time, 0.5);
  EXPECT_EQ(found->vy, 80.0);
}

}  // namespace
}  // namespace vimtak::check
