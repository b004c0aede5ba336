// vimtak-check as a user runs it: the method's column bit for bit what vimtak's own
// stages give, both input forms alike, the JSON document, and every bad input, failed
// design and failed file with its message and status and nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "check_binary.h"
#include "check_fixture.h"
#include "core/version.h"
#include "plot/xml_tree.h"
#include "support/design_fixture.h"
#include "sweep/design_run.h"

namespace vimtak::check {
namespace {

using testing::run_check_binary;

// Without a precision, to_chars writes the shortest text that reads back to the same double, so
// the program receives exactly the design's values. The bit-for-bit comparisons below depend on
// that.
std::vector<std::string> words_of(const DesignAnswers& a) {
  auto text = [](double v) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    // to_chars writes no terminating null, so the string is cut at the end pointer it returns.
    return std::string(buffer, r.ptr);
  };
  // The order is the dialog's, because lines_of turns the same words into an answers file, where
  // only the position tells the answers apart.
  return {"prpos=" + std::to_string(a.prpos),
          "gs=" + text(a.gs),
          "skr=" + text(a.skr),
          "po=" + text(a.po),
          "parmat=" + std::to_string(a.parmat),
          "deln=" + text(a.deln),
          "delk=" + text(a.delk),
          "bn=" + text(a.bn),
          "bk=" + text(a.bk)};
}

std::string lines_of(const DesignAnswers& a) {
  std::string lines;
  // Drops the name and the equals sign: "gs=600" becomes the line "600".
  for (const std::string& w : words_of(a)) lines += w.substr(w.find('=') + 1) + "\n";
  return lines;
}

const std::vector<std::string> kTypical = words_of(vimtak::testing::kTypicalDesign);

TEST(CheckProgram, TableFromArgumentsAndFromAnAnswersFileAlike) {
  const auto from_words = run_check_binary(kTypical);
  const auto from_file = run_check_binary({}, lines_of(vimtak::testing::kTypicalDesign));
  ASSERT_EQ(from_words.status, 0) << from_words.err;
  EXPECT_EQ(from_words.err, "");
  EXPECT_EQ(from_words.out, from_file.out);
  EXPECT_TRUE(from_words.files.empty());
  // rfind from position 0 can match only at the very start, so this checks that the table begins
  // with the line.
  EXPECT_EQ(
      from_words.out.rfind("Method as vimtak: converged at trial 119, wheel load 733.1 kg\n", 0),
      0u)
      << from_words.out;
  // The typical design passes some lines of the screen and misses another, yet the status above is
  // 0: a line that is not met is a result, not a failure of the program.
  for (const char* text :
       {"method (as vimtak)", "method, balance solved", "exact beam, balance solved",
        "axle vertical displacement, mm", "largest stress, kg/mm²", "spring work of one leg, N·m",
        "a screen, not a finding of compliance", ": passed\n", ": not met\n"})
    EXPECT_NE(from_words.out.find(text), std::string::npos) << text;
}

// Every number of the document is the shortest text that reads back to its value.
void expect_shortest_numbers(const std::string& json) {
  // A number counts only at the start of the text or directly after a colon, a bracket or a comma,
  // which leaves out digits inside names. Were the document written with blanks there, few numbers
  // would match and the count at the end would fail.
  const std::regex number(R"((?:^|[:\[,])(-?[0-9][0-9.eE+-]*))");
  int seen = 0;
  for (auto it = std::sregex_iterator(json.begin(), json.end(), number);
       it != std::sregex_iterator(); ++it, ++seen) {
    const std::string token = (*it)[1];
    const double value = std::strtod(token.c_str(), nullptr);
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    // Reading the token and writing it again must give the same characters: 0.10 would come back
    // as 0.1 and fail.
    EXPECT_EQ(token, std::string(buffer, r.ptr));
  }
  // Without a lower bound the check would pass on a text in which the pattern found nothing.
  EXPECT_GT(seen, 100);
}

TEST(CheckProgram, JsonMethodColumnIsWhatTheProgramsOwnStagesGive) {
  // The designs cover both landing cases, two materials, a search that converges at once, one that
  // takes many trials and one that gives up, which still has a full method column and status 0.
  const DesignAnswers designs[] = {vimtak::testing::kTypicalDesign,
                                   testing::kFirstTrialBelowNorm,
                                   testing::kNotConverged,
                                   {0, 600, 10, 2, 3, 20, 12, 60, 40},
                                   {1, 550, 20, 2.5, 1, 29, 24, 90, 70}};
  for (const DesignAnswers& a : designs) {
    std::vector<std::string> words = words_of(a);
    words.push_back("--json");
    const auto run = run_check_binary(words);
    ASSERT_EQ(run.status, 0) << run.err;
    expect_shortest_numbers(run.out);
    const nlohmann::json doc = nlohmann::json::parse(run.out);
    // The groups are checked by name first, since looking up an absent key in a const json object
    // is undefined in the library.
    for (const char* group :
         {"design", "method", "method_balanced", "exact", "exact_balanced", "screen", "remarks"})
      EXPECT_TRUE(doc.contains(group)) << group;
    // The same design runs here in the test's own process, as the reference for the numbers that
    // the program printed.
    const sweep::DesignResult r = sweep::run_design({a, {}});
    const nlohmann::json& m = doc["method"];
    EXPECT_EQ(m["ks"].get<int>(), r.KS);
    const std::pair<const char*, double> values[] = {
        {"pymax", r.PYMAX}, {"dely", r.DELY}, {"delx", r.DELX},   {"delyr", r.DELYR},
        {"delxr", r.DELXR}, {"dpp", r.DPP},   {"aress", r.ARESS}, {"apnev", r.APNEV},
        {"wst", r.WST},     {"wpos", r.WPOS}, {"ny", r.NY},       {"smaxmax", r.SMAXMAX},
        {"eta", r.ETA},     {"gres", r.GRES}, {"vy", r.VY}};
    // Plain equality is right here, without a tolerance: the document holds the shortest
    // round-trip text, so parsing gives back the very double that was written.
    for (const auto& [key, value] : values) EXPECT_EQ(m[key].get<double>(), value) << key;
    EXPECT_EQ(doc["design"]["gs"].get<double>(), a.gs);
    EXPECT_EQ(doc["exact"]["points"].size(), 12u);
  }
}

// Every key of every object of a JSON text, in order, as the text holds them: a reader
// that builds objects would merge a key given twice.
class KeysOfEachObject : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::vector<std::string> repeated;  // "path: key" for each key an object holds twice

  bool start_object(std::size_t) override {
    // Each object gets its own list, so the same key in a nested or a neighbouring object is no
    // repeat.
    open_.emplace_back();
    return true;
  }
  bool end_object() override {
    // The enclosing object's list becomes the last one again, and its later keys are checked
    // against its earlier ones.
    open_.pop_back();
    return true;
  }
  bool key(string_t& key) override {
    // A key is reported only inside an object, so start_object has already put a list here.
    std::vector<std::string>& keys = open_.back();
    // The depth is the number of open objects: a second "method" in the outermost object is
    // recorded as "1 deep: method". A third one would be recorded once more.
    if (std::find(keys.begin(), keys.end(), key) != keys.end())
      repeated.push_back(std::to_string(open_.size()) + " deep: " + key);
    keys.push_back(key);
    return true;
  }
  // Values do not matter here; returning true tells the parser to go on.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    // Returning false ends the parse and makes sax_parse return false, which repeated_keys reports
    // as "unreadable".
    return false;
  }

 private:
  // The keys met so far in each object that is still open, the innermost last.
  std::vector<std::vector<std::string>> open_;
};

// The keys that an object of the text holds twice; "unreadable" when it is no JSON.
std::vector<std::string> repeated_keys(const std::string& json) {
  KeysOfEachObject keys;
  // A text that cannot be parsed must not look like one without repeats, so the result is a
  // non-empty list that fails the caller's comparison.
  if (!nlohmann::json::sax_parse(json, &keys)) return {"unreadable"};
  return keys.repeated;
}

TEST(CheckProgram, NoObjectOfTheJsonHoldsAKeyTwice) {
  struct Case {
    const char* what;
    std::vector<std::string> words;
  };
  std::vector<std::string> every_own_input = kTypical;
  // All nine inputs of the leg and the material are given on top of the nine answers; the next
  // case gives only one of them, so both a full and a partial set are covered.
  every_own_input.insert(every_own_input.end(), {"xn=0", "yn=400", "xk=670", "yk=40", "xkol=750",
                                                 "ykol=0", "e=21000", "sb=120", "gam=7.85"});
  std::vector<std::string> one_own_input = kTypical;
  one_own_input.push_back("xkol=800");
  const Case cases[] = {{"the answers alone", kTypical},
                        {"every input of the leg and the material", every_own_input},
                        {"one input of the leg", one_own_input},
                        {"a spring that folds over", words_of(testing::kFoldsOver)}};
  // The case is copied, because the option is added to its words.
  for (Case c : cases) {
    SCOPED_TRACE(c.what);
    c.words.push_back("--json");
    const auto run = run_check_binary(c.words);
    ASSERT_EQ(run.status, 0) << run.err;
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // repeated keys.
    EXPECT_EQ(repeated_keys(run.out), std::vector<std::string>{});
  }
}

TEST(CheckProgram, JsonDesignHoldsTheAnswersAndTheOwnLegAsGiven) {
  std::vector<std::string> words = kTypical;
  words.insert(words.end(), {"xkol=800", "yn=380", "e=20000", "--json"});
  const auto run = run_check_binary(words);
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json doc = nlohmann::json::parse(run.out);
  const nlohmann::json& design = doc["design"];
  // Nine answers and the three own inputs given here make 12. Inputs that were not given are left
  // out, as xn shows, and with the answers alone the count is 9.
  EXPECT_EQ(design.size(), 12u);
  EXPECT_EQ(design["xkol"].get<double>(), 800.0);
  EXPECT_EQ(design["yn"].get<double>(), 380.0);
  EXPECT_EQ(design["e"].get<double>(), 20000.0);
  EXPECT_FALSE(design.contains("xn"));
  std::vector<std::string> plain = kTypical;
  plain.push_back("--json");
  EXPECT_EQ(nlohmann::json::parse(run_check_binary(plain).out)["design"].size(), 9u);
}

TEST(CheckProgram, JsonIntoAFileBesideTheTable) {
  std::vector<std::string> words = kTypical;
  words.push_back("--json=check.json");
  const auto run = run_check_binary(words);
  ASSERT_EQ(run.status, 0) << run.err;
  // Writing the JSON to a file must leave standard output exactly as it is without the option.
  EXPECT_EQ(run.out, run_check_binary(kTypical).out);
  ASSERT_EQ(run.files.size(), 1u);
  const nlohmann::json doc = nlohmann::json::parse(run.files.at("check.json"));
  EXPECT_EQ(doc["method"]["ks"].get<int>(), 119);
}

TEST(CheckProgram, BadInputIsNamedWithStatusTwoAndNothingWritten) {
  struct Case {
    std::vector<std::string> words;
    std::string input, message;
  };
  // With several answers missing, the first in the dialog's order is named: prpos alone leads to
  // answer 2. Empty input is also expected to be reported at answer 2, not at answer 1.
  const std::vector<Case> cases = {
      {{"prpos=1", "gs=12,5", "skr=10", "po=2", "parmat=3", "deln=20", "delk=12", "bn=60", "bk=40"},
       "",
       "vimtak-check: answer 2 (gs, the aircraft weight): \"12,5\" is not a number\n"},
      {{"prpos=1"}, "", "vimtak-check: answer 2 (gs, the aircraft weight) is missing\n"},
      {{},
       "1\n600\n10\nzwei\n",
       "vimtak-check: answer 4 (po, the tyre pressure) is not a number, or the input ended before "
       "it\n"},
      {{},
       "",
       "vimtak-check: answer 2 (gs, the aircraft weight) is not a number, or the input ended "
       "before it\n"},
  };
  for (Case c : cases) {
    // Each run asks for a file as well, so that the check for no files has something to catch.
    c.words.push_back("--json=check.json");
    const auto run = run_check_binary(c.words, c.input);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.files.empty());
  }
}

TEST(CheckProgram, DesignThatStopsVimtakNamesItsRunTimeErrorWithStatusOne) {
  struct Case {
    std::string answers, message;
  };
  // These answers can all be read, so the status is 1 and not the 2 of bad input. In the last case
  // weight and wing area are both 0, and 0/0 is an invalid operation, not a division by zero:
  // hence 207 instead of 200.
  const std::vector<Case> cases = {
      {"1\n600\n0\n2\n3\n20\n12\n60\n40\n", "run-time error 200, division by zero"},  // wing area 0
      {"1\n600\n10\n2\n7\n20\n12\n60\n40\n",
       "run-time error 200, division by zero"},  // no material 7
      {"1\n600\n10\n0\n3\n20\n12\n60\n40\n",
       "run-time error 200, division by zero"},  // tyre pressure 0
      {"1\n0\n0\n2\n3\n20\n12\n60\n40\n", "run-time error 207, invalid floating-point operation"},
  };
  for (const Case& c : cases) {
    // The only word is an option, so the answers are taken from standard input.
    const auto run = run_check_binary({"--json=check.json"}, c.answers);
    EXPECT_EQ(run.status, 1) << c.answers;
    EXPECT_EQ(run.err, "vimtak-check: the design stops vimtak with " + c.message + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.files.empty());
  }
}

TEST(CheckProgram, FileThatCannotBeWrittenLeavesNothing) {
  std::vector<std::string> words = kTypical;
  words.push_back("--json=no/such/folder/check.json");
  const auto run = run_check_binary(words);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "vimtak-check: cannot write no/such/folder/check.json: No such file or directory\n");
  // The table is held back too: when the file fails, standard output stays empty.
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.files.empty());
}

// A write that the system refuses (a full device, a file-size limit as `ulimit -f`
// sets one) is status 1 with the system's words, and leaves no file, not even a
// temporary one; the picture is drawn from the report in memory, which no limit stops.
TEST(CheckProgram, AFailedWriteIsStatusOneWithAMessageAndLeavesNoFile) {
  struct Case {
    const char* what;
    std::vector<std::string> options;
    testing::CheckSurroundings surroundings;
    std::string message;
  };
  const std::string full =
      "vimtak-check: cannot write to standard output: No space left on device\n";
  const std::string too_large = ": File too large\n";
  testing::CheckSurroundings full_device;
  // /dev/full can be opened like any device, but each write to it fails for lack of space.
  full_device.standard_output = "/dev/full";
  testing::CheckSurroundings limit;
  // The limit is in bytes and must stay below the size of the JSON and of the picture, or these
  // writes would succeed.
  limit.file_size_limit = 1024;
  // With the table on a full device, check.json could be written by itself but must not remain, so
  // a run leaves all its results or none. When both files fail, only check.json is named.
  const std::vector<Case> cases = {
      {"the table on a full device", {}, full_device, full},
      {"the JSON on a full device", {"--json"}, full_device, full},
      {"the table on a full device, with a JSON file", {"--json=check.json"}, full_device, full},
      {"the materials on a full device", {"--materials"}, full_device, full},
      {"the JSON under a limit",
       {"--json"},
       limit,
       "vimtak-check: cannot write to standard output" + too_large},
      {"the picture under a limit",
       {"--svg", "leg.svg"},
       limit,
       "vimtak-check: cannot write leg.svg" + too_large},
      {"the JSON file and the picture under a limit",
       {"--json=check.json", "--svg", "leg.svg"},
       limit,
       "vimtak-check: cannot write check.json" + too_large},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> words = kTypical;
    words.insert(words.end(), c.options.begin(), c.options.end());
    const auto run = run_check_binary(words, "", c.surroundings);
    EXPECT_EQ(run.status, 1);
    // The whole error text is compared, so a second message or a usage text would fail the test.
    EXPECT_EQ(run.err, c.message);
    EXPECT_TRUE(run.files.empty()) << run.files.begin()->first;
  }
}

// Each refusal of the command line names what is wrong, with status 2 and the usage.
TEST(CheckProgram, WrongCommandLinesAreNamed) {
  struct Case {
    std::vector<std::string> words;
    std::string message;
  };
  const std::string not_standard_output =
      " needs a file name, not - (standard output takes the table or the JSON)";
  // An option that lacks its value stands last in its case, and --keep is given without --ccx to
  // show that it depends on it.
  const std::vector<Case> cases = {
      {{"--svg"}, "--svg needs a file name"},
      {{"--svg="}, "--svg= needs a file name"},
      {{"--json="}, "--json= needs a file name"},
      {{"--deck"}, "--deck needs a file name"},
      {{"--ccx", "--ccx-binary"}, "--ccx-binary needs a file name"},
      {{"--ccx", "--ccx-timeout", "0"}, "--ccx-timeout needs a number of seconds above 0"},
      {{"--ccx", "--ccx-timeout=soon"}, "--ccx-timeout needs a number of seconds above 0"},
      {{"--keep"}, "--ccx-binary, --ccx-timeout and --keep go with --ccx"},
      {{"--json", "--json=x"}, "--json is given twice"},
      {{"--svg", "a.svg", "--svg", "b.svg"}, "--svg is given twice"},
      {{"600"}, "unknown argument \"600\""},
      {{"--frobnicate"}, "unknown option \"--frobnicate\""},
      {{"--svg", "-"}, "--svg" + not_standard_output},
      {{"--json=-"}, "--json" + not_standard_output},
      {{"--deck=-"}, "--deck" + not_standard_output},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> words = kTypical;  // the options last: a value is not taken
    words.insert(words.end(), c.words.begin(), c.words.end());
    const auto run = run_check_binary(words);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Only the first line is compared, as the usage follows it. If there were no line end, npos +
    // 1 would wrap to 0 and give an empty text, which fails the comparison.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), "vimtak-check: " + c.message + "\n");
    // The leading line end requires the usage to start on a line of its own after the message.
    EXPECT_NE(run.err.find("\nusage: vimtak-check "), std::string::npos) << run.err;
    EXPECT_TRUE(run.files.empty());
  }
}

TEST(CheckProgram, HelpVersionAndWrongCommandLines) {
  const auto help = run_check_binary({"--help"});
  EXPECT_EQ(help.status, 0);
  // Help that was asked for goes to standard output with status 0, while the usage after a wrong
  // command line goes to the error stream.
  EXPECT_EQ(help.out.rfind("usage: vimtak-check ", 0), 0u);
  EXPECT_NE(help.out.find("--json=FILE"), std::string::npos);
  // The nine answers by their names, in the dialog's order.
  EXPECT_NE(help.out.find("\n  NAME=VALUE   the nine answers: prpos gs skr po parmat deln delk bn "
                          "bk\n               (without them, the answers are read from standard "
                          "input)\n"),
            std::string::npos)
      << help.out;
  const auto version = run_check_binary({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("vimtak-check ") + kVersion + "\n");
  // These words come without the nine answers. The usage must still appear, which a complaint
  // about the answers does not bring, so the command line is judged first.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--frobnicate"}, {"600"}, {"--json="}, {"--json", "--json=x"}}) {
    const auto run = run_check_binary(words);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("\nusage: vimtak-check "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.rfind("vimtak-check: ", 0), 0u);
  }
}

}  // namespace
}  // namespace vimtak::check

namespace vimtak::check {
namespace {

// Splits at blanks, then at the comma: "12.5,40 13,41" gives (12.5, 40) and (13, 41). Text that is
// no number makes stod throw, which fails the test.
std::vector<std::pair<double, double>> points_of(const std::string& attribute) {
  std::vector<std::pair<double, double>> points;
  std::istringstream in(attribute);
  std::string pair;
  while (in >> pair) {
    const std::size_t comma = pair.find(',');
    points.emplace_back(std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1)));
  }
  return points;
}

TEST(CheckProgram, PictureIsThePlotsLegWithTheExactShapeOverIt) {
  std::vector<std::string> words = kTypical;
  words.insert(words.end(), {"--svg", "leg.svg"});
  const auto run = run_check_binary(words);
  ASSERT_EQ(run.status, 0) << run.err;
  // Asking for a picture must not change the table.
  EXPECT_EQ(run.out, run_check_binary(kTypical).out);
  ASSERT_EQ(run.files.size(), 1u);
  const plot::testing::XmlTree svg = plot::testing::parse_xml(run.files.at("leg.svg"));
  ASSERT_TRUE(svg.well_formed()) << svg.error;
  // The leg's panel; the close-up of the axle draws both shapes again.
  const auto panels = svg.with_class("panel");
  // The search is limited to this one panel, since the whole picture holds two overlays, as the
  // count further down confirms.
  ASSERT_EQ(panels.size(), 1u);
  const auto deflected = svg.with_class_within(*panels[0], "leg-deflected");
  const auto overlay = svg.with_class_within(*panels[0], "overlay");
  ASSERT_EQ(deflected.size(), 1u);
  ASSERT_EQ(overlay.size(), 1u);
  EXPECT_EQ(svg.with_class("overlay").size(), 2u);
  const auto method = points_of(deflected[0]->attribute("points"));
  const auto exact = points_of(overlay[0]->attribute("points"));
  ASSERT_EQ(method.size(), 12u);
  // Twelve points bound 11 segments, so 11 x 16 steps and the starting point make 177 points.
  ASSERT_EQ(exact.size(), 11u * 16u + 1u);  // from the root out, 16 points a segment
  // Both start at the clamped root; the exact axle lies near the method's, not on it.
  EXPECT_NEAR(exact.front().first, method.back().first, 0.01);
  // The two lines run in opposite directions: the method's goes from the axle to the root, the
  // exact one from the root to the axle. So the front of one is compared with the back of the
  // other, here and for the axle.
  EXPECT_NEAR(exact.front().second, method.back().second, 0.01);
  const double apart = std::hypot(exact.back().first - method.front().first,
                                  exact.back().second - method.front().second);
  // The distance is in picture units. The lower bound shows that the overlay is not the method's
  // line drawn twice, the upper one that both ends still belong to the same axle.
  EXPECT_GT(apart, 1.0);
  EXPECT_LT(apart, 50.0);
  bool named = false;
  for (const plot::testing::XmlElement* text : svg.named("text"))
    named = named || text->text == "точная упругая линия";
  EXPECT_TRUE(named) << "the legend names the exact shape";

  // A spring that folds over has no point table to draw: nothing is written.
  std::vector<std::string> folds = words_of(testing::kFoldsOver);
  // The JSON is asked for as well, to show that a picture that cannot be drawn holds back the
  // other file and the table too.
  folds.insert(folds.end(), {"--svg", "leg.svg", "--json=check.json"});
  const auto none = run_check_binary(folds);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_TRUE(none.files.empty());
  EXPECT_EQ(none.err,
            "vimtak-check: leg.svg: no picture: vimtak writes no point table for a spring that "
            "folds over\n");
}

}  // namespace
}  // namespace vimtak::check

namespace vimtak::check {
namespace {

TEST(CheckProgram, JsonOfAFoldOverSaysWhichColumnsHaveNoValue) {
  std::vector<std::string> words = words_of(testing::kFoldsOver);
  words.push_back("--json");
  const auto run = run_check_binary(words);
  // A fold-over by itself is a result with status 0; it becomes a failure only when a picture is
  // asked for.
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json doc = nlohmann::json::parse(run.out);
  EXPECT_EQ(doc["method"]["ending"], "fold-over");
  // The load is that of the first trial: 5800 is 4 times the design's weight of 1450.
  EXPECT_EQ(doc["method"]["load"].get<double>(), 5800.0);
  // A value that the method did not reach is left out of the group, so a reader must test for the
  // key.
  EXPECT_FALSE(doc["method"].contains("dely"));
  EXPECT_EQ(doc["method_balanced"]["solved"], false);
  EXPECT_EQ(doc["method_balanced"]["reason"], "folds-over");
  EXPECT_GT(doc["method_balanced"]["curve_end"].get<double>(), 0.0);
  EXPECT_EQ(doc["exact"]["solved"], true);
  // The exact shape is solved, but the method has no displacements to compare it with, so there
  // are no differences to list.
  EXPECT_EQ(doc["exact"]["difference_percent"].size(), 0u);
  EXPECT_EQ(doc["exact_balanced"]["solved"], true);
  ASSERT_EQ(doc["remarks"].size(), 2u);
}

}  // namespace
}  // namespace vimtak::check
