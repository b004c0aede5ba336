// The lines of a report file by which the plotter finds what it draws, in code page
// 866 as `vimtak` writes them, spelled here as UTF-8 and converted at compile time.
//
// The reader compares report lines with these bytes exactly (leading spaces
// included); the credit lines and the warning are compared with their leading
// spaces removed, since only their words tell them apart from other lines.
#pragma once

#include "core/cp866.h"

namespace vimtak::plot::label {

// Line 19 of the body: the design wheel load follows this text.
inline constexpr Cp866Text kPymaxLine{"  Максимальная вертикальная нагрузка на колесо кг  Pymax="};
// The second heading line of the margins block; the line after it holds NY, GRES,
// DPP, SMAXMAX and ETA.
inline constexpr Cp866Text kMarginsColumns{"      ny          Gст, кг     пневм, мм       кг/мм2       прочности"};
// The point-table header; a line of one space and the twelve rows follow it.
inline constexpr Cp866Text kTableHeader{"   i     zo     yo     z     y      dz     dy      Sx       Smax"};

// The warning, written before the credits when the spring folded over, and inside
// the body when the design-load search gave up.
inline constexpr Cp866Text kWarning{"Увеличить площади поперечных сечений рессоры."};
inline constexpr Cp866Text kCredit1{"*Программа разработана"};
inline constexpr Cp866Text kCredit2{"кафедрой прочности ЛА ТОРВЕЛАНИ"};
inline constexpr Cp866Text kCredit3{"проф., д.т.н. Г.Д. Невлоц"};

}  // namespace vimtak::plot::label
