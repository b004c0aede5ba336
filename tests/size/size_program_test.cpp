// The real vimtak-size as a user runs it: its table, its JSON keys as raw text, the
// answers file handed to vimtak, the picture, and bad input refused with status 2 and
// nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "size/lightest_design.h"
#include "support/program_run.h"

namespace vimtak::size {
namespace {

// One finished run of vimtak-size. The files are kept as contents by name, so a test can compare
// them, or find them absent, without going back to the folder.
struct SizeRun {
  testing::ProgramRun run;
  std::map<std::string, std::string> files;  // what the working folder holds afterwards
};

// Runs vimtak-size with nothing on its standard input: the aircraft's answers come as name=value
// arguments.
SizeRun run_size(const std::vector<std::string>& arguments) {
  SizeRun result;
  testing::RunOptions options;
  options.program = VIMTAK_SIZE_BINARY;
  options.arguments = arguments;
  options.timeout_seconds = 100;
  // The folder's files are copied into the result here, in the cleanup hook. The hook holds the
  // local result by reference, so it must run before run_size returns.
  options.cleanup = [&](const std::string& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      // Binary mode keeps the line ends as the program wrote them, which the exact comparison of
      // the answers file relies on.
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      result.files[entry.path().filename().string()] = bytes.str();
    }
  };
  result.run = testing::run_vimtak("", options);
  return result;
}

// The range 10:30:2 has 11 thicknesses and 40:120:10 has 9 widths. With delk no more than deln and
// bk no more than bn, that makes 66 thickness pairs and 45 width pairs, so 66 x 45 = 2970 designs,
// the count the tests below expect. A change to either range changes that count and the expected
// design.
const std::vector<std::string> kTypicalSteel = {"prpos=1",   "gs=600",      "skr=10",  "po=2",
                                                "parmat=3",  "--thickness", "10:30:2", "--width",
                                                "40:120:10", "-j",          "4"};

// The first list is taken by value, so the shared constants stay as they are. The additions go at
// the end, after what the base list already gives.
std::vector<std::string> with(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// The printed figures are roundings of those in the JSON test: 9.94858... kg shows as 9.949 and an
// ETA of 1.01293... as 1.013. The spare 1.29 % is that ETA's excess over the required 1. A change
// in the method's results therefore shows up in both tests.
TEST(SizeProgram, TheTableNamesTheDesignWhatVimtakGivesAndWhatBinds) {
  const SizeRun r = run_size(kTypicalSteel);
  ASSERT_EQ(r.run.status, 0) << r.run.errors;
  EXPECT_EQ(r.run.errors, "");
  const std::string& t = r.run.console;
  EXPECT_NE(t.find("Stock: thickness 10:30:2 mm, width 40:120:10 mm (2970 designs)\n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("Lightest design that holds: deln=30 delk=20 bn=90 bk=40\n"), std::string::npos)
      << t;
  EXPECT_NE(t.find("  spring mass GRES            9.949 kg\n"), std::string::npos) << t;
  EXPECT_NE(t.find("  strength margin ETA         1.013\n"), std::string::npos) << t;
  EXPECT_NE(t.find("  binding: the strength margin ETA, 1.29 % to spare\n"), std::string::npos)
      << t;
  // No terminal: no progress line.
  EXPECT_EQ(t.find("designs evaluated"), std::string::npos);
}

// On a terminal (script(1) gives the program one), standard error shows the
// evaluations as they grow, then the table follows on its own line.
TEST(SizeProgram, ShowsProgressOnATerminal) {
  // script hands the command to a shell, so the program's path is quoted in case it holds spaces.
  // The arguments are added bare, which works only while none of them has a space or a character
  // the shell treats specially.
  std::string command = std::string("'") + VIMTAK_SIZE_BINARY + "'";
  for (const std::string& a : kTypicalSteel) command += " " + a;
  testing::RunOptions options;
  options.program = "/usr/bin/script";
  // With -e script returns the program's own exit status, which the status check below needs. With
  // -q it leaves out its own messages, and the recording goes to /dev/null.
  options.arguments = {"-qec", command, "/dev/null"};
  options.timeout_seconds = 100;
  const testing::ProgramRun run = testing::run_vimtak("", options);
  ASSERT_EQ(run.status, 0) << run.console << run.errors;
  // The pseudo-terminal joins standard output and standard error, so the progress is looked for in
  // the console text. The carriage return at the start is what lets each count overwrite the one
  // before.
  EXPECT_NE(run.console.find("\rvimtak-size: "), std::string::npos) << run.console;
  // The program ends the progress with a plain newline; the terminal turns it into "\r\n" on
  // output.
  EXPECT_NE(run.console.find(" designs evaluated\r\n"), std::string::npos) << run.console;
  EXPECT_NE(run.console.find("Lightest design that holds: deln=30 delk=20 bn=90 bk=40"),
            std::string::npos);
}

TEST(SizeProgram, JsonKeysOfTheBestDesignInTheirOrder) {
  const SizeRun r = run_size(with(kTypicalSteel, {"--json"}));
  ASSERT_EQ(r.run.status, 0) << r.run.errors;
  const std::string& j = r.run.console;
  // Compared as raw text, so the key order, the spacing and every digit of the numbers count. A
  // change in the order of the floating-point operations can be enough to alter the last digits.
  EXPECT_NE(j.find("  \"best\": {\"deln\": 30, \"delk\": 20, \"bn\": 90, \"bk\": 40, \"gres\": "
                   "9.948589259274893, \"eta\": 1.0129315417119005, \"pymax\": 1187.6127830404976"),
            std::string::npos)
      << j;
  const std::vector<std::string> keys = {"\"pymax\": ", "\"dely\": ", "\"smaxmax\": ",
                                         "\"ending\": \"converged\"", "\"binding\": \"margin\""};
  // Each key is searched from where the one before was found, so a key in the wrong place fails as
  // a missing one does. Starting at "best" leaves out anything printed earlier. After a miss the
  // position is npos, and the keys that follow fail too.
  std::size_t at = j.find("\"best\"");
  for (const std::string& key : keys) {
    const std::size_t found = j.find(key, at);
    EXPECT_NE(found, std::string::npos) << key;
    at = found;
  }
  EXPECT_NE(j.find("\n  \"evaluations\": "), std::string::npos);
  EXPECT_NE(j.find("\n  \"grid_size\": 2970,\n"), std::string::npos);
  EXPECT_NE(j.find("\n  \"exhaustive\": false\n}\n"), std::string::npos);
}

// Checks the search against brute force: a design wrongly left out by the search would show as a
// different best design.
TEST(SizeProgram, EveryDesignEvaluatedGivesTheSameDesign) {
  const SizeRun searched = run_size(with(kTypicalSteel, {"--json"}));
  const SizeRun every = run_size(with(kTypicalSteel, {"--json", "--exhaustive"}));
  ASSERT_EQ(every.run.status, 0);
  // Takes the text from "best" up to the first closing brace, which is the whole object as long as
  // it has no object inside it. The rest of the document is not compared, since "evaluations" and
  // "exhaustive" depend on the way of searching.
  const auto best = [](const std::string& j) {
    const std::size_t from = j.find("\"best\"");
    return j.substr(from, j.find('}', from) - from);
  };
  EXPECT_EQ(best(searched.run.console), best(every.run.console));
  // The exhaustive run has to evaluate the full 66 x 45 designs, which shows that the option took
  // effect and that the comparison above was not between two equal searches.
  EXPECT_NE(every.run.console.find("\"evaluations\": 2970,"), std::string::npos);
}

// The answers file is the dialog's input: vimtak, fed with it, reports the same design
// load and a margin of at least 1.
TEST(SizeProgram, TheAnswersRunThroughVimtakHold) {
  const SizeRun r = run_size(with(kTypicalSteel, {"--answers", "design.txt", "--svg", "leg.svg"}));
  ASSERT_EQ(r.run.status, 0) << r.run.errors;
  ASSERT_EQ(r.files.count("design.txt"), 1u);
  // One answer to a line, in the dialog's order and without names: the five of the aircraft, then
  // deln, delk, bn and bk. The order is all that tells the numbers apart.
  EXPECT_EQ(r.files.at("design.txt"), "1\n600\n10\n2\n3\n30\n20\n90\n40\n");
  const testing::ProgramRun vimtak = testing::run_vimtak(r.files.at("design.txt"));
  EXPECT_EQ(vimtak.status, 0);
  // vimtak prints fewer digits than the JSON: a Pymax of 1187.61... shows as 1188, the mass
  // 9.94858... as 9.95 and the margin 1.01293... as 1.01.
  EXPECT_NE(vimtak.console.find("Pymax= 1188"), std::string::npos);
  EXPECT_NE(vimtak.console.find("9.95          72            79.0          1.01"),
            std::string::npos);
  // vimtak-check reads the same file as the dialog's answers.
  testing::RunOptions check;
  check.program = VIMTAK_CHECK_BINARY;
  const testing::ProgramRun checked = testing::run_vimtak(r.files.at("design.txt"), check);
  EXPECT_EQ(checked.status, 0) << checked.errors;
  EXPECT_NE(checked.console.find("Method as vimtak: converged at trial 71"), std::string::npos)
      << checked.console;
  // So does vimtak-drop.
  testing::RunOptions drop;
  drop.program = VIMTAK_DROP_BINARY;
  const testing::ProgramRun dropped = testing::run_vimtak(r.files.at("design.txt"), drop);
  EXPECT_EQ(dropped.status, 0) << dropped.errors;
  EXPECT_FALSE(dropped.console.empty());
  ASSERT_EQ(r.files.count("leg.svg"), 1u);
  // Searching backwards from position 0 can match only at the start, so each rfind asks whether
  // the text begins that way. The picture may open with an XML declaration or with the svg element
  // itself.
  EXPECT_EQ(
      r.files.at("leg.svg").rfind("<svg", 0) == 0 || r.files.at("leg.svg").rfind("<?xml", 0) == 0,
      true);
}

// The strength margin is still required here, but the drop binds: 119.44 is 0.56 below the
// strength of 120.00, which is the 0.47 % to spare in the table.
TEST(SizeProgram, TheTableNamesTheDropAsARequirementAndItsStress) {
  const SizeRun r = run_size({"prpos=1", "gs=600", "skr=10", "po=2", "parmat=3", "--thickness",
                              "10:40:4", "--width", "30:90:10", "-j", "4", "--drop"});
  ASSERT_EQ(r.run.status, 0) << r.run.errors;
  const std::string& t = r.run.console;
  EXPECT_NE(t.find("Holds when: the search converges; strength margin ETA at least 1 "
                   "(operational landing); the reserve drop on the exact curve within the "
                   "ultimate strength\n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("Lightest design that holds: deln=34 delk=22 bn=80 bk=30\n"), std::string::npos);
  EXPECT_NE(t.find("  reserve drop's stress       119.44 kg/mm² (SB 120.00)\n"), std::string::npos);
  EXPECT_NE(t.find("  binding: the reserve drop's largest stress against the ultimate strength, "
                   "0.47 % to spare\n"),
            std::string::npos);
  // Without --drop, no drop in the table.
  const SizeRun plain = run_size(kTypicalSteel);
  // The word must be absent from the whole table, so neither the list of requirements nor the
  // results may mention a drop that was not asked for.
  EXPECT_EQ(plain.run.console.find("drop"), std::string::npos) << plain.run.console;
}

// A number of a JSON document, as written.
std::string number_text(const std::string& json, const std::string& key) {
  // The space after the colon is optional because vimtak-size writes one and vimtak-drop does not.
  // The key goes into the pattern as it is, so it must hold no character with a meaning in a
  // regular expression. The first match in the document is the one returned.
  const std::regex member("\"" + key + "\": ?(-?[0-9.e+-]+)");
  std::smatch m;
  EXPECT_TRUE(std::regex_search(json, m, member)) << key << " in " << json;
  // A missing key fails the test above and gives an empty text here. A caller that passes it on to
  // std::stod then gets an exception, which ends that test.
  return m.size() > 1 ? m[1].str() : "";
}

// vimtak-drop's reserve drop of a design: its largest stress and the strength.
struct ReserveDrop {
  // Kept as printed beside the parsed number, so that two programs' results can be compared digit
  // for digit, without a tolerance.
  std::string stress_text;
  double stress = 0, strength = 0;
};

// The design comes in one of two ways: as an answers file on standard input with no arguments, or
// as name=value arguments with an empty input. The options for the reserve case and for JSON are
// added to either.
ReserveDrop reserve_drop(const std::string& answers_input, std::vector<std::string> arguments) {
  testing::RunOptions drop;
  drop.program = VIMTAK_DROP_BINARY;
  drop.arguments = with(std::move(arguments), {"--case", "reserve", "--json"});
  drop.timeout_seconds = 100;
  const testing::ProgramRun run = testing::run_vimtak(answers_input, drop);
  EXPECT_EQ(run.status, 0) << run.errors;
  // Makes sure the numbers read below belong to the reserve case on the exact curve, the one that
  // vimtak-size's requirement names.
  EXPECT_NE(run.console.find("\"case\":\"reserve\",\"curve\":\"exact\""), std::string::npos)
      << run.console;
  ReserveDrop r;
  r.stress_text = number_text(run.console, "largest_stress");
  r.stress = std::stod(r.stress_text);
  r.strength = std::stod(number_text(run.console, "strength"));
  return r;
}

// With --drop on a grid where the drop binds: the answer handed to the real vimtak-drop
// stays within the ultimate strength in its reserve drop, the very stress vimtak-size
// reports; every lighter design of the grid that holds without the drop (the method's
// requirements, evaluated here by the sizing's own evaluation) goes beyond it there.
TEST(SizeProgram, TheDropAnswerHoldsInVimtakDropAndTheLighterDesignsDoNot) {
  // These ranges are written again where the problem is built below. The two must stay the same,
  // or the lighter designs would be taken from another grid than the one the program searched.
  const std::vector<std::string> grid = {"prpos=1",  "gs=600",      "skr=10",  "po=2",
                                         "parmat=3", "--thickness", "10:40:4", "--width",
                                         "30:90:10", "-j",          "4"};
  const SizeRun r = run_size(with(grid, {"--drop", "--json", "--answers", "design.txt"}));
  ASSERT_EQ(r.run.status, 0) << r.run.errors;
  const std::string& j = r.run.console;
  EXPECT_NE(j.find("\"drop\": true"), std::string::npos) << j;
  EXPECT_NE(j.find("\"binding\": \"drop\""), std::string::npos) << j;
  ASSERT_EQ(r.files.count("design.txt"), 1u);
  EXPECT_EQ(r.files.at("design.txt"), "1\n600\n10\n2\n3\n34\n22\n80\n30\n");
  const ReserveDrop answer = reserve_drop(r.files.at("design.txt"), {});
  EXPECT_LE(answer.stress, answer.strength);
  // Equal as text: the sizing and vimtak-drop have to arrive at the same stress in every printed
  // digit, not merely at a close one.
  EXPECT_EQ(answer.stress_text, number_text(j, "drop_stress"));
  const double mass = std::stod(number_text(j, "gres"));

  // Without --drop the answer is lighter, and it is one of those the drop rejects.
  const SizeRun plain = run_size(with(grid, {"--json"}));
  ASSERT_EQ(plain.run.status, 0);
  // Shows that the drop really costs mass on this grid. If both answers weighed the same, there
  // would be no lighter design for the loop below to try.
  EXPECT_LT(std::stod(number_text(plain.run.console, "gres")), mass);
  // The same problem as the command line's, but with default requirements, so that holds says
  // whether a design passes without the drop.
  const SizingProblem p = SizingProblem{
      [] {
        check::CheckInputs a;
        a.answers.prpos = 1;
        a.answers.gs = 600;
        a.answers.skr = 10;
        a.answers.po = 2;
        a.answers.parmat = 3;
        return a;
      }(),
      StockGrid(*read_stock_range("10:40:4", ""), *read_stock_range("30:90:10", ""), false, false),
      {}};
  std::vector<GridDesign> designs;
  for (std::uint64_t i = 0; i < p.grid.size(); ++i) designs.push_back(p.grid.design_at(i));
  // The evaluations are read by the index of their design: evaluations[i] belongs to designs[i],
  // although the work is given four threads.
  const std::vector<Evaluation> evaluations = evaluate_designs(p, designs, 4);
  int rejected = 0;
  for (std::size_t i = 0; i < designs.size(); ++i) {
    const Evaluation& e = evaluations[i];
    // Only designs strictly lighter than the answer are of interest, so the answer itself and any
    // of equal mass are passed over. Written as a negated less-than, the test also skips a mass
    // that is not a number.
    if (!e.holds || !(e.result.GRES < mass)) continue;
    const GridDesign& d = designs[i];
    // All nine answers go in by name. The section's four are taken as the grid's texts, so
    // vimtak-drop reads the same stock sizes as the sizing used.
    const std::vector<std::string> answers = {"prpos=1",
                                              "gs=600",
                                              "skr=10",
                                              "po=2",
                                              "parmat=3",
                                              "deln=" + p.grid.text(d, kDeln),
                                              "delk=" + p.grid.text(d, kDelk),
                                              "bn=" + p.grid.text(d, kBn),
                                              "bk=" + p.grid.text(d, kBk)};
    const ReserveDrop lighter = reserve_drop("", answers);
    // Each of these designs must break the strength. One that stayed within it would be a lighter
    // valid answer that vimtak-size had missed.
    EXPECT_GT(lighter.stress, lighter.strength)
        << answers[5] << " " << answers[6] << " " << answers[7] << " " << answers[8];
    ++rejected;
  }
  // Without this the test would pass even if the loop had skipped every design. At least two have
  // to be tried and rejected.
  EXPECT_GT(rejected, 1);
}

// Finding nothing is a result, not a wrong input, hence status 0 with a note on standard error.
// The closest design has the largest thickness and width of the stock at both ends, 30 and 120.
// The answers file must not appear, since a design that misses a requirement could be taken for a
// valid one.
TEST(SizeProgram, NothingHoldingSaysSoWithTheClosestDesignAndStatusZero) {
  const SizeRun r = run_size(with(kTypicalSteel, {"--max-dely", "20", "--answers", "a.txt"}));
  EXPECT_EQ(r.run.status, 0);
  EXPECT_NE(r.run.console.find("No design of the grid holds.\n"), std::string::npos);
  EXPECT_NE(r.run.console.find("Closest of those evaluated: deln=30 delk=30 bn=120 bk=120\n"),
            std::string::npos)
      << r.run.console;
  EXPECT_NE(r.run.console.find("  misses: the axle's rise DELY, short by "), std::string::npos);
  EXPECT_EQ(r.run.errors, "vimtak-size: no design holds: no answers and no picture written\n");
  EXPECT_EQ(r.files.count("a.txt"), 0u);
}

struct BadCase {
  const char* name;
  std::vector<std::string> arguments;
  // Compared for equality with that whole line, the program's name included and the newline left
  // out. Lines after it are not checked.
  const char* message;  // the first line on standard error
  // Makes googletest show a case by its name instead of by the bytes of the struct.
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class BadInput : public ::testing::TestWithParam<BadCase> {};

// Two output files are asked for in every case, so the empty folder shows that the input was
// refused before either was opened.
TEST_P(BadInput, IsRefusedWithStatusTwoAndNothingWritten) {
  const BadCase& c = GetParam();
  const SizeRun r = run_size(with(c.arguments, {"--json=out.json", "--answers", "a.txt"}));
  EXPECT_EQ(r.run.status, 2);
  // If the message has no newline, find gives npos and substr then returns the whole text, so the
  // comparison still works.
  EXPECT_EQ(r.run.errors.substr(0, r.run.errors.find('\n')), c.message);
  EXPECT_EQ(r.run.console, "");
  EXPECT_TRUE(r.files.empty());
}

// The five aircraft answers without any stock. Cases that need one left out or misspelt write
// their own list, because with() can only add.
const std::vector<std::string> kAircraft = {"prpos=1", "gs=600", "skr=10", "po=2", "parmat=3"};

// Each case has one fault, so the message expected is clear. The last one adds parmat=7 to a list
// that already has parmat=3, and is refused for the repeated answer. The names become parts of the
// test names, so they must differ and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, BadInput,
    ::testing::Values(
        BadCase{"ReversedRange", with(kAircraft, {"--thickness", "30:10:2"}),
                "vimtak-size: --thickness \"30:10:2\": the step of the range \"30:10:2\" leads "
                "away from its stop"},
        BadCase{"EmptyRange", with(kAircraft, {"--width", "40:40:0"}),
                "vimtak-size: --width \"40:40:0\": the step of the range \"40:40:0\" is zero"},
        BadCase{"ZeroMargin", with(kAircraft, {"--margin", "0"}),
                "vimtak-size: --margin \"0\": the margin must be a number above 0"},
        BadCase{"NegativeMargin", with(kAircraft, {"--margin=-1"}),
                "vimtak-size: --margin \"-1\": the margin must be a number above 0"},
        BadCase{"MissingAnswer",
                {"prpos=1", "gs=600", "skr=10", "parmat=3"},
                "vimtak-size: answer 4 (po, the tyre pressure) is missing"},
        BadCase{"UnknownName", with(kAircraft, {"weight=600"}),
                "vimtak-size: unknown answer \"weight\""},
        BadCase{"SectionGiven", with(kAircraft, {"deln=20"}),
                "vimtak-size: deln is what vimtak-size finds: give the stock with --thickness "
                "and --width"},
        BadCase{"BadNumber",
                {"prpos=1", "gs=6,00", "skr=10", "po=2", "parmat=3"},
                "vimtak-size: answer 2 (gs, the aircraft weight): \"6,00\" is not a number"},
        BadCase{"NoThreads", with(kAircraft, {"-j", "0"}),
                "vimtak-size: -j \"0\": the number of threads must be from 1 to 1024"},
        BadCase{"OwnMaterialHalfGiven", with(kAircraft, {"parmat=7"}),
                "vimtak-size: answer 5 (parmat, the spring material) is given twice"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vimtak::size
