// Every fixed text of the program, in one place, as it appears on the console and in
// the report file. The literals are UTF-8 here and become code page 866 bytes at
// compile time. Leading and trailing spaces are part of the texts. Several words mix
// Latin letters into Cyrillic ones ("Bыбранноe", "dyр", "Gст", "кг/cм2") exactly as
// the program has always printed them; tests pin the bytes.
#pragma once

#include "core/cp866.h"

namespace vimtak::text {

// Console banner.
inline constexpr Cp866Text kBanner1{
    "        \"ПРОЕКТИРОВОЧНЫЙ РАСЧЕТ ОСНОВНОЙ СТОЙКИ ШАССИ РЕССОРНОГО ТИПА"};
// Closes the quotation mark opened in kBanner1: the two lines form one title, so a change to the
// wording or the indent has to consider both.
inline constexpr Cp866Text kBanner2{"                                ЛЕГКОГО САМОЛЕТА\""};
inline constexpr Cp866Text kBanner3{"                                (учебная версия)"};
inline constexpr Cp866Text kBanner4{
    "                                                        Программа разработана"};
inline constexpr Cp866Text kBanner5{
    "                                              кафедрой прочности ЛА ТОРВЕЛАНИ"};
inline constexpr Cp866Text kBanner6{
    "                                                   проф., д.т.н. Г.Д. Невлоц"};

// Dialog.
inline constexpr Cp866Text kLandingCaseLine{
    "Признак посадки, эксплуатационная работа - 1, максимальная - 0"};
// Stands apart from the explanation above, in which 1 means the operational landing work and 0 the
// maximum; the report joins both into kRepLandingCase.
inline constexpr Cp866Text kLandingCasePrompt{"prpos="};
// Asks for the whole aircraft's weight; the drop code takes half of gs as one leg's share, so 900
// kg gives 450 kg.
inline constexpr Cp866Text kWeightPrompt{"Вес самолета в кг Gs="};
inline constexpr Cp866Text kWingAreaPrompt{"Площадь крыла в м2 Skr="};
// The unit is in Latin letters here, while kRepTyrePressureUnit has a Cyrillic one with a Latin c;
// the two cannot share a constant without changing the output.
inline constexpr Cp866Text kTyrePressurePrompt{"Bыбранноe давлениe в пневматике, kg/cm2   po="};
inline constexpr Cp866Text kMaterialLine{
    "Признак материала рессоры шасси  1-титановый 2-алюминиевый сплавы 3-сталь"};
// Continues the list of kMaterialLine, where 1 is titanium alloy, 2 aluminium alloy and 3 steel: 4
// is carbon, 5 glass and 6 basalt fibre plastic. The prompt makes sense only after that line.
inline constexpr Cp866Text kMaterialPrompt{
    "4-углепластик  5- стеклопластик  6-базальтопластик   parmat="};
// Two blanks, unlike the single one of kOneSpace; merging the two would change the printed bytes.
inline constexpr Cp866Text kAfterMaterialLine{"  "};
// deln and bn belong to the end clamped at the fuselage, delk and bk to the wheel's end; all four
// are asked in millimetres.
inline constexpr Cp866Text kRootThicknessPrompt{
    "Начальная толщина рессоры у заделки на фюзеляже, мм deln ="};
inline constexpr Cp866Text kEndThicknessPrompt{
    "Конечная толщина рессоры у узла крепления колеса, мм  delk="};
inline constexpr Cp866Text kRootWidthPrompt{
    "Начальная ширина рессоры у заделки на фюзеляже, мм bn ="};
inline constexpr Cp866Text kEndWidthPrompt{
    "Конечная ширина рессоры у узла крепления колеса, мм bk ="};

// Final section and report.
inline constexpr Cp866Text kWarning{"Увеличить площади поперечных сечений рессоры."};
inline constexpr Cp866Text kOneSpace{" "};
// The asterisk and the smaller indents set these three lines apart from kBanner4 to kBanner6,
// though the words agree.
inline constexpr Cp866Text kCredit1{
    "                                                 *Программа разработана"};
inline constexpr Cp866Text kCredit2{
    "                                        кафедрой прочности ЛА ТОРВЕЛАНИ"};
inline constexpr Cp866Text kCredit3{
    "                                             проф., д.т.н. Г.Д. Невлоц"};

// Console summary.
inline constexpr Cp866Text kSumEnergyHeading{
    "     Нормируемая работа и работа деформирования шасси, нм"};
// The second energy is headed Астойки here and Ашасси in kRepEnergyColumns, so the console and
// report headings are not interchangeable.
inline constexpr Cp866Text kSumEnergyColumns{
    "  Анорм       Астойки         Арессоры     Апневматика "};
inline constexpr Cp866Text kSumLoadHeading{
    "Вертикальная      Вертикальная      Обжатие рессоры   Обжатие стойки"};
inline constexpr Cp866Text kSumLoadColumns{
    "нагрузка, кг      скорость, м/сек     dyр   dzр, мм     dy    dz, мм"};
inline constexpr Cp866Text kSumPymax{" Pymax="};
inline constexpr Cp866Text kSumVy{"        Vy="};
inline constexpr Cp866Text kSumMarginsHeading{
    "Перегрузка    Вес стойки    Обжатие      Мах напряжен.  Коэфф. избытка"};
inline constexpr Cp866Text kSumMarginsColumns{
    "    ny          Gст, кг     пневм, мм       кг/мм2       прочности"};

// Report body.
inline constexpr Cp866Text kRepTitle1{
    "     \"ПРОЕКТИРОВОЧНЫЙ РАСЧЕТ ОСНОВНОЙ СТОЙКИ ШАССИ РЕССОРНОГО ТИПА"};
inline constexpr Cp866Text kRepTitle2{"                          ЛЕГКОГО САМОЛЕТА\""};
inline constexpr Cp866Text kRepTitle3{"                          (учебная версия)"};
inline constexpr Cp866Text kRepLandingCase{
    "  Признак посадки эксплуатационная работа -1 максимальная -0    prpos="};
inline constexpr Cp866Text kRepWeight{"  Вес самолета  Gs= "};
// Opens with the unit of the number before it: a weight of 900 and an area of 12 read "Gs= 900
// кг", then "Skr= 12 м2" once kRepWingAreaUnit follows.
inline constexpr Cp866Text kRepWingArea{" кг         Площадь крыла  Skr= "};
inline constexpr Cp866Text kRepWingAreaUnit{" м2"};
inline constexpr Cp866Text kRepTyrePressure{"  Выбранное начальное давление в пневматике   "};
inline constexpr Cp866Text kRepTyrePressureUnit{" кг/cм2"};
inline constexpr Cp866Text kRepMaterial1{
    "  Признак материала рессоры шасси  1-титановый 2-алюминиевый сплавы 3-сталь"};
inline constexpr Cp866Text kRepMaterial2{
    "  4-углепластик  5- стеклопластик  6-базальтопластик  parmat="};
// Unlike the dialog's prompts, this and the next three labels name no unit; kRepMm holds it for
// the place after the number.
inline constexpr Cp866Text kRepRootThickness{
    "  Начальная толщина рессоры у заделки на фюзеляже deln="};
inline constexpr Cp866Text kRepEndThickness{
    "  Конечная толщина рессоры у узла крепления колеса  delk="};
inline constexpr Cp866Text kRepRootWidth{"  Начальная ширина рессоры у заделки на фюзеляже bn="};
inline constexpr Cp866Text kRepEndWidth{"  Конечная ширина рессоры у узла крепления колеса bk="};
inline constexpr Cp866Text kRepMm{" мм"};
inline constexpr Cp866Text kRepPymaxLine{
    "  Максимальная вертикальная нагрузка на колесо кг  Pymax="};
inline constexpr Cp866Text kRepKg{" кг"};
inline constexpr Cp866Text kRepEnergyHeading{
    "        Нормируемая работа и работа деформирования шасси, нм"};
inline constexpr Cp866Text kRepEnergyColumns{
    "      Анорм       Ашасси         Арессоры     Апневматика "};
inline constexpr Cp866Text kRepLoadHeading{
    "    Вертикальная     Вертикальная      Обжатие рессоры   Обжатие стойки"};
inline constexpr Cp866Text kRepLoadColumns{
    "    нагрузка, кг     скорость, м/сек     dyр   dzр, мм     dy    dz, мм"};
inline constexpr Cp866Text kRepPymax{"    Pymax="};
inline constexpr Cp866Text kRepVy{"        Vy="};
inline constexpr Cp866Text kRepMarginsHeading{
    "   Перегрузка    Вес стойки    Обжатие      Мах напряжен.  Коэфф. избытка"};
inline constexpr Cp866Text kRepMarginsColumns{
    "      ny          Gст, кг     пневм, мм       кг/мм2       прочности"};
// Sections count from the wheel's axle, which is number 1. In kRepTableHeader zo and yo are the
// initial coordinates, z and y the final ones, dz and dy the increments in mm.
inline constexpr Cp866Text kRepTableNote1{
    "  Номер сечения рессоры 1-ось колеса; начальные и конечные координаты сечений;"};
// Sx is the normal stress from Py, Smax the largest one, both in kg/mm2.
inline constexpr Cp866Text kRepTableNote2{
    "  приращения координат мм; нормальные напряжения от Py и максимальные кг/мм2 "};
inline constexpr Cp866Text kRepTableHeader{
    "   i     zo     yo     z     y      dz     dy      Sx       Smax"};

}  // namespace vimtak::text
