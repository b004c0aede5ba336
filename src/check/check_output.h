// The check's results as text: the readable table and the JSON document.
//
// The table (English, UTF-8, LF line ends): the quantities at the method's design
// load, the method against the exact beam with the difference in per cent; the energy
// balance, vimtak's accepted load against the balance solved on the method's curve
// and on the exact curve; the screen's lines, each passed or not met; the remarks.
//
// The JSON document holds the same numbers at shortest round-trip precision
// (std::to_chars), in the groups design, method, method_balanced, exact (the exact
// beam at the method's design load), exact_balanced, screen and remarks; the keys and
// their units are listed in README. Lengths mm, loads kg, energies and moments N·m
// (the method's 0.0981 N·m per kg·cm), stresses kg/mm², velocities m/s.
#pragma once

#include <string>

#include "check/check_design.h"
#include "check/check_input.h"

namespace vimtak::check {

std::string check_table(const CheckReport& report);
std::string check_json(const CheckReport& report, const CheckInputs& inputs);

// The shortest decimal text that reads back to exactly `value`.
std::string shortest(double value);

// A run-time error code in words ("division by zero").
std::string run_time_error_words(int code);

}  // namespace vimtak::check
