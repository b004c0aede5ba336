// vimtak-check with the designer's own leg and material: the program's values named
// give the program's numbers, an own leg reaches the method, the exact beam, the
// balance and the screen, every input the model cannot take is refused with its
// message, and --materials shows the method's table.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/design_setup.h"
#include "app/search.h"
#include "check_binary.h"
#include "input/materials.h"

namespace vimtak::check {
namespace {

using testing::run_check_binary;

// Runs the vimtak-check binary on name=value words and compares its status, output streams and
// JSON with fixed text, with a second run or with the library called directly. Each test starts
// from a full set of nine answers and appends leg or material words through joined. Runs that must
// succeed go through json_of when the JSON is wanted; figures in the printed table are picked out
// by row_of and then split by numbers_of. The word lists are constant, so the tests do not depend
// on their order.
const std::vector<std::string> kTypical = {"prpos=1", "gs=600",  "skr=10", "po=2", "parmat=3",
                                           "deln=20", "delk=12", "bn=60",  "bk=40"};
// Keep the order of the nine words: the standard input test sends the bare values in this order,
// and the direct calculation below repeats them by position.
const std::vector<std::string> kStiffer = {"prpos=1", "gs=600",  "skr=10", "po=2", "parmat=3",
                                           "deln=30", "delk=18", "bn=80",  "bk=60"};
// Only four coordinates are named, so xn and ykol stay at the program's 0: the root is (0, 250)
// and the axle (930, 0).
const std::vector<std::string> kLowerWider = {"yn=250", "xk=850", "yk=30", "xkol=930"};

// The first list is taken by value, so appending leaves the shared constants as they are.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value. After
// a failed run, parse throws on text that is not JSON, and the test still fails.
nlohmann::json json_of(const std::vector<std::string>& words) {
  const auto run = run_check_binary(joined(words, {"--json"}));
  EXPECT_EQ(run.status, 0) << run.err;
  return nlohmann::json::parse(run.out);
}

TEST(OwnLegCheck, TheProgramsValuesNamedGiveTheProgramsNumbers) {
  // Some values are spelled differently on purpose of comparison by number: 2.1e4 must come out as
  // 21000 in the line above the table, and 0.0 as 0.
  const std::vector<std::string> named = {"xn=0",     "yn=400",  "xk=670", "yk=40",   "xkol=750",
                                          "ykol=0.0", "e=2.1e4", "sb=120", "gam=7.85"};
  const nlohmann::json plain = json_of(kTypical);
  const nlohmann::json with = json_of(joined(kTypical, named));
  // Comparing the dumped text demands equality to the last printed digit. The design group is left
  // out because it does differ: it lists xkol only when xkol was given.
  for (const char* group :
       {"method", "method_balanced", "exact", "exact_balanced", "screen", "remarks"})
    EXPECT_EQ(with[group].dump(), plain[group].dump()) << group;
  EXPECT_EQ(with["design"]["xkol"], 750);
  EXPECT_FALSE(plain["design"].contains("xkol"));

  const auto table = run_check_binary(joined(kTypical, named));
  const auto reference = run_check_binary(kTypical);
  const std::string first =
      "Own leg and material (given: xn, yn, xk, yk, xkol, ykol, e, sb, gam): root (0, 400) mm, "
      "spring's wheel end (670, 40) mm, axle (750, 0) mm; e 21000 kg/mm², sb 120 kg/mm², gam "
      "7.85 g/cm³\n\n";
  // Apart from the leading line about the leg, the table must match the plain run byte for byte.
  EXPECT_EQ(table.out, first + reference.out);
}

TEST(OwnLegCheck, AnOwnLegReachesTheMethodTheExactBeamTheBalanceAndTheScreen) {
  const nlohmann::json own = json_of(joined(kStiffer, joined(kLowerWider, {"sb=150"})));
  const nlohmann::json program = json_of(kStiffer);
  // The method as the program's stages compute it on that leg.
  CALCSTATE s{};
  // The same five values as in the words above; fields left unset keep the program's leg and
  // material.
  DesignOverrides o;
  o.yn = 250;
  o.xk = 850;
  o.yk = 30;
  o.xkol = 930;
  o.sb = 150;
  set_up_design(s, {1, 600, 10, 2, 3, 30, 18, 80, 60}, o);
  ASSERT_EQ(search_design_load(s), Ending::Converged);
  finish_ending(s, Ending::Converged, [](const CALCSTATE&) {});
  // The doubles are compared exactly, so the JSON must carry enough digits to read back as the
  // same number.
  EXPECT_EQ(own["method"]["ks"].get<int>(), s.KS);
  EXPECT_EQ(own["method"]["pymax"].get<double>(), s.PYMAX.value());
  EXPECT_EQ(own["method"]["dely"].get<double>(), s.DELY.value());
  EXPECT_EQ(own["method"]["eta"].get<double>(), s.ETA.value());
  // The exact beam stands on the same points, and bends otherwise than the program's leg.
  const double points[][2] = {{930, 0}, {850, 30}, {0, 250}};
  // Zero-based places in the JSON: 0 is the axle, 1 the spring's wheel end and 11 the root. The
  // messages add 1, so the root is reported as point 12.
  const int index[] = {0, 1, 11};
  for (int k = 0; k < 3; ++k) {
    for (const char* group : {"method", "exact"}) {
      const nlohmann::json& p = own[group]["points"][index[k]];
      EXPECT_NEAR(p["x0"].get<double>(), points[k][0], 1e-9) << group << " point " << index[k] + 1;
      EXPECT_NEAR(p["y0"].get<double>(), points[k][1], 1e-9) << group << " point " << index[k] + 1;
    }
  }
  EXPECT_NE(own["exact"]["dely"], program["exact"]["dely"]);
  EXPECT_NE(own["exact_balanced"].dump(), program["exact_balanced"].dump());
  // The screen measures the reserve stress against the given strength.
  EXPECT_EQ(own["screen"]["strength"].get<double>(), 150);
  EXPECT_EQ(program["screen"]["strength"].get<double>(), 120);
}

TEST(OwnLegCheck, AnswersFromStandardInputTakeTheLegFromTheArguments) {
  std::string lines;
  // Keeps what follows the equals sign, one answer to a line: gs=600 becomes 600.
  for (const std::string& word : kStiffer) lines += word.substr(word.find('=') + 1) + "\n";
  const auto from_file = run_check_binary(kLowerWider, lines);
  const auto from_words = run_check_binary(joined(kStiffer, kLowerWider));
  // Without this stop, two runs that both failed with empty output would compare as equal.
  ASSERT_EQ(from_file.status, 0) << from_file.err;
  EXPECT_EQ(from_file.out, from_words.out);
}

// The message is held without the program's name and the line end, which the loop adds.
struct Refusal {
  std::vector<std::string> own;
  const char* message;
};

TEST(OwnLegCheck, RefusesWhatTheModelCannotTakeWithStatusTwoAndNothingWritten) {
  // Each row is judged together with the program's remaining values: xk=800 passes the default
  // axle at 750, while xk=-10 keeps clear of that rule and breaks only the one about the root.
  // 1e400 is too large for a double, whose limit is about 1.8e308.
  const Refusal refusals[] = {
      {{"xk=800"},
       "the wheel axle xkol=750 mm lies nearer the fuselage than the spring's wheel end xk=800 "
       "mm: the axle stub must point outwards (xkol >= xk)"},
      {{"xk=-10"},
       "the spring's wheel end xk=-10 mm lies nearer the fuselage than its root xn=0 mm: the "
       "spring must run from the root outwards (xk >= xn)"},
      {{"xn=670", "yn=40"},
       "the spring's wheel end (xk, yk) = (670, 40) mm is its root (xn, yn): the spring's chord "
       "has no length"},
      {{"xkol=670", "ykol=40"},
       "the wheel axle (xkol, ykol) = (670, 40) mm is the spring's wheel end (xk, yk): the axle "
       "stub has no length"},
      {{"e=0"}, "e=0: the modulus of elasticity must be above 0 kg/mm²"},
      {{"sb=-1"}, "sb=-1: the ultimate strength must be above 0 kg/mm²"},
      {{"gam=0"}, "gam=0: the density must be above 0 g/cm³"},
      {{"xn=1e400"}, "xn (root, horizontal, mm): \"1e400\" is beyond the range of 64-bit numbers"},
      {{"gam=7,85"}, "gam (density, g/cm³): \"7,85\" is not a number"},
      {{"xk=700", "xk=710"}, "xk (spring's wheel end, horizontal, mm) is given twice"},
  };
  for (const Refusal& r : refusals) {
    const auto run = run_check_binary(joined(kTypical, r.own));
    EXPECT_EQ(run.status, 2) << r.message;
    EXPECT_EQ(run.err, "vimtak-check: " + std::string(r.message) + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.files.empty());
  }
  std::vector<std::string> no_material = kTypical;
  // Place 4 holds the parmat word; replacing it avoids giving parmat twice.
  no_material[4] = "parmat=7";
  const auto partial = run_check_binary(joined(no_material, {"e=21000", "sb=120"}));
  EXPECT_EQ(partial.status, 2);
  EXPECT_EQ(partial.err,
            "vimtak-check: parmat=7 names none of the six materials: a material of your own needs "
            "e, sb and gam, and gam is missing\n");
  // All three make a material of one's own: the table's steel, whatever parmat says.
  const nlohmann::json own = json_of(joined(no_material, {"e=21000", "sb=120", "gam=7.85"}));
  const nlohmann::json steel = json_of(kTypical);
  EXPECT_EQ(own["method"].dump(), steel["method"].dump());
  EXPECT_EQ(own["exact"].dump(), steel["exact"].dump());
}

TEST(OwnLegCheck, MaterialsShowsTheMethodsTable) {
  const auto run = run_check_binary({"--materials"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  // The first line is read and dropped; the second holds the column headings.
  std::getline(lines, line);
  std::getline(lines, line);
  EXPECT_EQ(line, "parmat  material                e, kg/mm²  sb, kg/mm²  gam, g/cm³");
  // Rows must follow the order of kMaterials, as each is read in step with its entry.
  for (const Material& m : kMaterials) {
    ASSERT_TRUE(std::getline(lines, line));
    std::istringstream row(line);
    int code = 0;
    row >> code;
    EXPECT_EQ(code, m.code);
    EXPECT_NE(line.find(std::string(m.name)), std::string::npos) << line;
    // Reading resumes after the name, so a name of several words cannot upset the numbers.
    std::istringstream numbers(line.substr(line.find(std::string(m.name)) + m.name.size()));
    double e = 0, sb = 0, gam = 0;
    numbers >> e >> sb >> gam;
    // The table shows kg/mm² while the entry holds 100 times as much: 21000 shown answers to
    // 2100000 stored.
    EXPECT_EQ(e * 100, m.E.value()) << line;
    EXPECT_EQ(sb, m.SB.value()) << line;
    EXPECT_EQ(gam, m.GAM.value()) << line;
  }
  EXPECT_NE(run.out.find("all three together make a material of your own"), std::string::npos);
}

// The line of the table that starts with `label`, after the first line starting with
// `section`.
std::string row_of(const std::string& table, const std::string& section, const std::string& label) {
  std::istringstream lines(table);
  std::string line;
  bool in_section = false;
  while (std::getline(lines, line)) {
    // Once set, the flag stays set, so a label that occurs in several sections is found at its
    // first place from the wanted heading on.
    in_section = in_section || line.starts_with(section);
    if (in_section && line.starts_with(label)) return line;
  }
  // An empty row makes substr in numbers_of throw for a non-empty label, so a missing row fails
  // the test.
  return {};
}

// Words stay text, so signs and trailing digits are compared as printed, as in +3.99.
std::vector<std::string> numbers_of(const std::string& row, const std::string& label) {
  std::istringstream words(row.substr(label.size()));
  std::vector<std::string> numbers;
  for (std::string word; words >> word;) numbers.push_back(word);
  return numbers;
}

// README's example: the 26 x 100 mm carbon-fibre spring on the lower, wider leg and on
// the program's, as its table quotes them.
TEST(OwnLegCheck, TheLowerWiderExampleGivesReadmesNumbers) {
  const std::vector<std::string> spring = {"prpos=1", "gs=600",  "skr=10", "po=2", "parmat=4",
                                           "deln=26", "delk=12", "bn=100", "bk=40"};
  struct Expected {
    std::vector<std::string> leg;
    std::vector<std::string> deflection, load, margin;
  };
  // The third deflection is the second's departure from the first in percent: 286.43 against
  // 290.49 is -4.06, or -1.40 %.
  const Expected cases[] = {
      {kLowerWider, {"290.49", "286.43", "-1.40"}, {"740.5", "751.5"}, {"1.008", "0.993"}},
      {{}, {"214.88", "223.45", "+3.99"}, {"843.9", "834.4"}, {"0.931", "0.943"}},
  };
  for (const Expected& c : cases) {
    const auto run = run_check_binary(joined(spring, c.leg));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string axle = "axle vertical displacement, mm";
    EXPECT_EQ(numbers_of(row_of(run.out, "At the method's", axle), axle), c.deflection);
    const std::string load = "design wheel load, kg";
    const std::vector<std::string> loads =
        numbers_of(row_of(run.out, "Energy balance", load), load);
    // The count is checked before indexing; the quoted figures are the first and third words of
    // the row.
    ASSERT_EQ(loads.size(), 5u);
    EXPECT_EQ(loads[0], c.load[0]);
    EXPECT_EQ(loads[2], c.load[1]);
    const std::string margin = "strength margin";
    const std::vector<std::string> margins =
        numbers_of(row_of(run.out, "Energy balance", margin), margin);
    ASSERT_EQ(margins.size(), 5u);
    EXPECT_EQ(margins[0], c.margin[0]);
    EXPECT_EQ(margins[2], c.margin[1]);
  }
}

}  // namespace
}  // namespace vimtak::check
