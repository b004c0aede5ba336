// Reading the answer of a CalculiX run from its .dat file.
//
// `*NODE PRINT` writes one block per node set and increment:
//
//    displacements (vx,vy,vz) for set AXLE and time  0.1000000E+01
//
//            1  7.326297E+01  2.941817E+02 -1.227997E-12
//
// (7 significant digits). The answer is the set's last block, and only when that block
// belongs to the end of the step: a solve that stopped short leaves its last block at
// an earlier time, and then there is no answer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vimtak::check {

struct NodeDisplacement {
  int node = 0;
  double time = 0;                // the step time of the block
  double vx = 0, vy = 0, vz = 0;  // mm
};

// The last displacement block of `set` in `dat`, or nothing when the file holds none
// or the block is malformed. The block must hold exactly one node.
std::optional<NodeDisplacement> last_displacements(std::string_view dat, std::string_view set);

struct DatAnswer {
  NodeDisplacement axle, spring_end;
};

enum class DatProblem {
  None,
  Missing,      // no (well-formed) block of a set, or of another node than expected
  StoppedShort  // the last block is from before the end of the step: no convergence
};

// The displacements of the axle (set AXLE) and of the spring end (set SPRINGEND) at
// the step's end time `step_end`, of the expected nodes. On a problem the answer is
// left alone and `why` says what is wrong.
DatProblem read_dat_answer(std::string_view dat, int axle_node, int spring_end_node,
                           double step_end, DatAnswer& answer, std::string& why);

}  // namespace vimtak::check
