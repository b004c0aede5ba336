// A .dat file as ccx writes it for the typical design: the displacement blocks of the
// axle (node 1) and the spring end (node 5) at half and at the full load.
#pragma once

#include <string>

namespace vimtak::check::dat {

inline std::string dat_block(const char* set, const char* time, const char* row) {
  return std::string(" displacements (vx,vy,vz) for set ") + set + " and time  " + time + "\n\n" +
         row + "\n\n";
}

inline const std::string kAxleEnd =
    dat_block("AXLE", "0.1000000E+01", "         1  7.326297E+01  2.941817E+02 -1.227997E-12");
inline const std::string kSpringEndEnd =
    dat_block("SPRINGEND", "0.1000000E+01", "         5  6.546642E+01  2.370992E+02 -8.569659E-13");
inline const std::string kAxleHalf =
    dat_block("AXLE", "0.5000000E+00", "         1  3.0E+01  1.0E+02  0.0E+00");
inline const std::string kSpringEndHalf =
    dat_block("SPRINGEND", "0.5000000E+00", "         5  2.5E+01  8.0E+01  0.0E+00");

// Both increments, the full load last, as a solve that converged leaves it.
inline const std::string kHalfAndFullLoad = kAxleHalf + kSpringEndHalf + kAxleEnd + kSpringEndEnd;

}  // namespace vimtak::check::dat
