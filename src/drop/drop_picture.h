// The drop's picture (SVG, drawn with the plot's SVG writer): on the left the ground
// load against the time, the peak and the lift-off marked; on the right the ground load
// against the travel, the area under the way down filled (the energy the leg takes up),
// the way back drawn over it. The title names the case, the rule's height and the load
// factor; notes under the panels give the drop's energy and the peak.
#pragma once

#include <string>

#include "drop/drop_output.h"

namespace vimtak::drop {

std::string drop_svg(const DropReport& report);

}  // namespace vimtak::drop
