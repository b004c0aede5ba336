// The real vimtak-drop, run as a user runs it: in a fresh folder, the answers as
// arguments or on standard input; its output, status and the files it leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/shortest_text.h"
#include "drop/drop_output.h"
#include "plot/xml_tree.h"
#include "support/bytes_compare.h"
#include "support/program_run.h"

namespace vimtak::drop {
namespace {

namespace fs = std::filesystem;

// The nine answers of the typical design, in the order the dialog asks for them: the
// standard-input test feeds the same values as bare lines, 1, 600, 10 and so on. That order
// matters elsewhere too, as one test drops the last entry and expects bk to be reported missing.
const std::vector<std::string> kTypical = {"prpos=1", "gs=600",  "skr=10", "po=2", "parmat=3",
                                           "deln=20", "delk=12", "bn=60",  "bk=40"};

// What one run left behind. The status starts at -1, so a run that was not recorded cannot pass
// for success. The files are held by name with their whole contents, so a test can read them
// without the folder.
struct DropRun {
  int status = -1;
  std::string out, err;
  std::map<std::string, std::string> files;  // the folder's files afterwards
};

// Runs the program once and gathers its results. The table or document arrives in out, messages in
// err, and each regular file of the folder in files. The expectation on the report is checked
// here, so it holds for each run of each test. With close_stdout the program has no standard
// output to write to.
DropRun run_drop(std::vector<std::string> arguments, const std::string& input = "",
                 bool close_stdout = false) {
  vimtak::testing::RunOptions options;
  options.program = VIMTAK_DROP_BINARY;
  options.arguments = std::move(arguments);
  options.close_stdout = close_stdout;
  DropRun run;
  // The callback holds run by reference, so run must be declared before it and outlive the call
  // below. It fills files; the status and the two texts are copied afterwards from the runner's
  // result.
  options.cleanup = [&](const std::string& folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      // Subfolders are passed over, so an empty files map says that no regular file lies directly
      // in the folder.
      if (!entry.is_regular_file()) continue;
      run.files[entry.path().filename().string()] = vimtak::testing::read_file(entry.path());
    }
  };
  const vimtak::testing::ProgramRun ran = vimtak::testing::run_vimtak(input, options);
  run.status = ran.status;
  run.out = ran.console;
  run.err = ran.errors;
  // vimtak.out is no file of the drop's; the runner reads it, the folder must not hold it.
  EXPECT_FALSE(ran.report.has_value());
  return run;
}

// Takes the first list by value, so kTypical stays as it is and calls can be nested. The additions
// go at the end: an answer added this way comes after the typical ones and does not replace them,
// which is what answers_with is for.
std::vector<std::string> with(std::vector<std::string> words,
                              const std::vector<std::string>& more) {
  words.insert(words.end(), more.begin(), more.end());
  return words;
}

// The members of one group of the document, in the order of its raw text, duplicates
// kept: a reader that merges them would hide a key written twice.
std::vector<std::string> keys_of_group(const std::string& json, const std::string& group) {
  // The search is on raw text, so the document must be written without spaces around the colon.
  // The group ends at the first closing brace, hence it must hold no nested object. For
  // "drop":{"n":3,"nj":2} the body is "n":3,"nj":2 and the keys are n and nj.
  const std::string start = "\"" + group + "\":{";
  const std::size_t from = json.find(start);
  EXPECT_NE(from, std::string::npos) << group;
  const std::size_t to = json.find('}', from);
  const std::string body = json.substr(from + start.size(), to - from - start.size());
  std::vector<std::string> keys;
  // A key counts where the body starts or after a comma, so a quoted value, which follows a colon,
  // is not taken for one. Keys are lower-case letters, digits and underscores; one with a capital
  // letter would be missed.
  const std::regex key("(?:^|,)\"([a-z_0-9]+)\":");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), key); it != std::sregex_iterator();
       ++it)
    keys.push_back((*it)[1]);
  return keys;
}

// A number of the document's drop group.
double number_in(const std::string& json, const std::string& key) {
  // The first match in the whole document wins, whatever group it stands in. The quotes around the
  // key keep "n" from matching "nj". A key that is absent or has no numeric value first records a
  // failure with its name; stod then throws on the empty match, which ends the test.
  const std::regex member("\"" + key + "\":(-?[0-9.e+-]+)");
  std::smatch m;
  EXPECT_TRUE(std::regex_search(json, m, member)) << key;
  return std::stod(m[1]);
}

// The lines are matched with their exact spacing and rounding. The load factor can be followed by
// hand: 725.7 kg over the leg's 300 kg is 2.419, and with the lift of 0.667 it is 3.086. Undamped,
// the rebound equals the impact velocity, hence 100.0 %.
TEST(DropProgram, WritesTheTableOfTheTypicalLimitDrop) {
  const DropRun run = run_drop(kTypical);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(run.files.empty());
  EXPECT_NE(run.out.find("Drop test of one leg: limit case, the exact spring curve\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("  peak ground load            725.7 kg at 0.2101 s\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  load factor n               3.086 = nj + L\n"), std::string::npos);
  EXPECT_NE(
      run.out.find("  rebound velocity            2.508 m/s, 100.0 % of the impact velocity\n"),
      std::string::npos);
  EXPECT_NE(run.out.find("  method's design load        733.1 kg (vimtak), peak -1.00 %\n"),
            std::string::npos);
}

TEST(DropProgram, TheDocumentHoldsEveryKeyOnceInTheOrderOfItsTable) {
  const DropRun run = run_drop(with(kTypical, {"--json", "xn=0"}));
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> expected;
  // The expected order comes from the program's own key table, so a new key needs its entry there
  // at the place where it is written. The design group is spelled out by hand instead, with the
  // optional xn last.
  for (const DropKey& k : kDropKeys) expected.emplace_back(k.key);
  EXPECT_EQ(keys_of_group(run.out, "drop"), expected);
  const std::vector<std::string> design = {"prpos", "gs",   "skr", "po", "parmat",
                                           "deln",  "delk", "bn",  "bk", "xn"};
  EXPECT_EQ(keys_of_group(run.out, "design"), design);
  EXPECT_EQ(run.out.back(), '\n');
}

TEST(DropProgram, BothFormsOfTheLoadFactorAgree) {
  for (const char* drop_case : {"limit", "reserve", "ultimate"}) {
    SCOPED_TRACE(drop_case);
    const DropRun run = run_drop(with(kTypical, {"--json", "--case", drop_case}));
    ASSERT_EQ(run.status, 0) << run.err;
    const double m = number_in(run.out, "mass");
    const double lift = number_in(run.out, "lift");
    const double peak = number_in(run.out, "peak_load");
    const double n = number_in(run.out, "n");
    // Loads are in kg, like the mass, so peak over mass is the factor itself, without the
    // acceleration of gravity.
    EXPECT_NEAR(number_in(run.out, "nj"), peak / m, 1e-12);
    EXPECT_NEAR(n, peak / m + lift, 1e-12);
    const double we = number_in(run.out, "effective_mass");
    const double h = number_in(run.out, "height");
    const double d = number_in(run.out, "travel");
    // For the limit drop h is about 320.5 mm, d 353.2 mm and L 2/3, so We = 300 (320.5 + 353.2 /
    // 3) / 673.7, about 195.2 kg. For the reserve drop L is 1 and the travel adds nothing to the
    // numerator. The tolerance scales with m because We is a mass.
    EXPECT_NEAR(we, m * (h + (1 - lift) * d) / (h + d), 1e-9 * m);
    EXPECT_NEAR(number_in(run.out, "nj_effective") * we / m + lift, n, 1e-12);
    // Undamped, the peak is the static energy balance on the same curve.
    EXPECT_NEAR(peak, number_in(run.out, "energy_balance_load"), 1e-9 * peak);
  }
}

TEST(DropProgram, TheCaseSetsHeightAndLiftAndTheOptionsReplaceThem) {
  struct Row {
    std::vector<std::string> options;
    double height, lift;
  };
  // The rule works in pounds, square feet and inches, so the answers are converted and the result
  // turned into mm. 600 kg on 10 m² is 12.29 lb/ft², its root 3.506, times 3.6 gives 12.62 in or
  // about 320.5 mm, inside the bounds that the next test checks.
  const double limit = 3.6 * std::sqrt((600 / 0.45359237) / (10 / (0.3048 * 0.3048))) * 25.4;
  // Each row lists the options and the height and lift they must lead to. The last one shows that
  // explicit options beat the case: reserve alone would give 1.44 times the limit height and a
  // lift of 1. It also covers the --name=value spelling.
  const Row rows[] = {
      {{}, limit, 2.0 / 3.0},
      {{"--case", "reserve"}, 1.44 * limit, 1},
      {{"--case", "ultimate"}, 2.25 * limit, 2.0 / 3.0},
      {{"--height", "250"}, 250, 2.0 / 3.0},
      {{"--case=reserve", "--height=400", "--lift=0.5"}, 400, 0.5},
  };
  for (const Row& row : rows) {
    const DropRun run = run_drop(with(with(kTypical, {"--json"}), row.options));
    ASSERT_EQ(run.status, 0) << run.err;
    // The limit height depends on the design alone, so it must stay the same in each row, even
    // where --height or the case sets another drop height.
    EXPECT_NEAR(number_in(run.out, "limit_height"), limit, 1e-9 * limit);
    EXPECT_NEAR(number_in(run.out, "height"), row.height, 1e-9 * row.height);
    EXPECT_NEAR(number_in(run.out, "lift"), row.lift, 1e-15);
    EXPECT_NEAR(number_in(run.out, "impact_velocity"), std::sqrt(2 * 9.81 * row.height / 1000),
                1e-12);
  }
}

TEST(DropProgram, TheLimitHeightIsHeldBetweenItsBounds) {
  // 3.6 (W/S)^(1/2) in: light wing loadings drop from 9.2 in, heavy ones from 18.7 in.
  struct Row {
    const char* gs;
    const char* skr;
    double inches;
  };
  // Unbounded, the first design has about 2.05 lb/ft² and would drop from 5.2 in, the second about
  // 102 lb/ft² and 36.4 in. Both lie well outside the range, so each row tests one bound.
  const Row rows[] = {{"gs=300", "skr=30", 9.2}, {"gs=2500", "skr=5", 18.7}};
  for (const Row& row : rows) {
    const DropRun run = run_drop({"prpos=1", row.gs, row.skr, "po=2", "parmat=3", "deln=20",
                                  "delk=12", "bn=60", "bk=40", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NEAR(number_in(run.out, "limit_height"), row.inches * 25.4, 1e-9);
  }
}

TEST(DropProgram, ReadsTheAnswersFromStandardInputAsTheDialogDoes) {
  const DropRun from_arguments = run_drop(with(kTypical, {"--json"}));
  // Bare values carry no names, so their order alone assigns them. Comparing the whole document
  // shows that both ways of answering lead to the same design and the same drop.
  const DropRun from_input =
      run_drop({"--json"},
               vimtak::testing::answer_lines({"1", "600", "10", "2", "3", "20", "12", "60", "40"}));
  ASSERT_EQ(from_input.status, 0) << from_input.err;
  EXPECT_EQ(from_input.out, from_arguments.out);
}

TEST(DropProgram, WritesTheDocumentTheHistoryAndThePicture) {
  const DropRun run = run_drop(with(kTypical, {"--json=drop.json", "--csv", "drop.csv", "--svg",
                                               "drop.svg", "--damping", "0.1"}));
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.files.size(), 3u);
  // The table on standard output, the document in its file.
  EXPECT_NE(run.out.find("  damper's work"), std::string::npos);
  const std::string& json = run.files.at("drop.json");
  // A bare --json sends the document to standard output in place of the table, while --json=FILE
  // leaves the table there. The two documents must agree byte for byte, so asking for the history
  // and the picture must not alter the results.
  EXPECT_EQ(json, run_drop(with(kTypical, {"--json", "--damping", "0.1"})).out);
  EXPECT_GT(number_in(json, "damping_energy"), 0);

  // The history: its header, then rows from the touchdown to the lift-off.
  std::istringstream csv(run.files.at("drop.csv"));
  std::string header, row, last;
  std::getline(csv, header);
  std::string expected;
  for (const HistoryColumn& c : kHistoryColumns)
    expected += (expected.empty() ? "" : ",") + std::string(c.name);
  EXPECT_EQ(header, expected);
  // Counts the rows after the first, which is read separately below to check that time and the
  // next two columns start at 0.
  int rows = 0;
  std::getline(csv, row);
  EXPECT_EQ(row.substr(0, 6), "0,0,0,");
  for (std::string next; std::getline(csv, next); ++rows) last = next;
  EXPECT_GT(rows, 100);
  // The first column is the time, so the history must end at the lift-off itself and not at the
  // last regular step before it. The tight tolerance needs both files to give the number in full.
  EXPECT_NEAR(std::stod(last.substr(0, last.find(','))), number_in(json, "contact_time"), 1e-15);

  const plot::testing::XmlTree svg = plot::testing::parse_xml(run.files.at("drop.svg"));
  ASSERT_TRUE(svg.well_formed()) << svg.error;
  EXPECT_EQ(svg.with_class("ground-load").size(), 1u);
  EXPECT_EQ(svg.with_class("load-travel").size(), 1u);
  EXPECT_EQ(svg.with_class("energy").size(), 1u);
  // The texts may stand in any text element, so the flags are gathered over them all. The factor
  // begins with 2 here because the damping of 0.1 brings it below the undamped 3.086.
  bool names_height = false, names_factor = false;
  for (const plot::testing::XmlElement* text : svg.named("text")) {
    names_height |= text->text.find("the rule's 3.6 (W/S)^½ in") != std::string::npos;
    names_factor |= text->text.find("n = 2.") != std::string::npos;
  }
  EXPECT_TRUE(names_height);
  EXPECT_TRUE(names_factor);
}

// The typical answers with one of them replaced by `answer` (NAME=VALUE), or with an
// own leg's input added.
std::vector<std::string> answers_with(const std::string& answer) {
  std::vector<std::string> answers = kTypical;
  const std::string name = answer.substr(0, answer.find('='));
  // Names are compared whole, up to the equals sign. So gs=heavy takes the place of gs=600, while
  // sb=abc matches none and is appended as a tenth word.
  for (std::string& a : answers)
    if (a.substr(0, a.find('=')) == name) {
      a = answer;
      return answers;
    }
  answers.push_back(answer);
  return answers;
}

TEST(DropProgram, RefusesBadInputWithStatusTwoAndWritesNothing) {
  struct Row {
    std::vector<std::string> arguments;
    std::string message;
  };
  // Messages are fragments to be found in the error text. Several rows sit on an excluded bound:
  // damping 1, height 0, and a wheel of 300 kg, the leg's half of the 600 kg. The last row gives
  // gs twice, unlike answers_with, which would replace it.
  const Row rows[] = {
      {with(kTypical, {"--damping", "1"}),
       "--damping needs a damping ratio of at least 0 and below 1, not \"1\""},
      {with(kTypical, {"--damping", "-0.01"}), "--damping needs a damping ratio"},
      {with(kTypical, {"--damping", "0.5x"}), "--damping needs a damping ratio"},
      {with(kTypical, {"--lift", "1.01"}),
       "--lift needs a share of the weight from 0 to 1, not \"1.01\""},
      {with(kTypical, {"--lift", "-0.5"}), "--lift needs a share of the weight"},
      {with(kTypical, {"--height", "-100"}),
       "--height needs a drop height in mm above 0, not \"-100\""},
      {with(kTypical, {"--height", "0"}), "--height needs a drop height in mm above 0"},
      {with(kTypical, {"--wheel-mass", "-1"}),
       "--wheel-mass needs a mass in kg of 0 or more, not \"-1\""},
      {with(kTypical, {"--wheel-mass", "300"}),
       "--wheel-mass 300.0 kg is not below the leg's share of the mass, 300.0 kg"},
      {with(kTypical, {"--curve", "spline"}), "--curve needs exact or method, not \"spline\""},
      {with(kTypical, {"--case", "crash"}),
       "--case needs limit, reserve or ultimate, not \"crash\""},
      {with(kTypical, {"--lift"}), "--lift"},
      {with(kTypical, {"--frobnicate"}), "--frobnicate"},
      {with(kTypical, {"--damping", "0.1", "--damping", "0.2"}), "--damping"},
      {with(kTypical, {"stray"}), "unknown argument \"stray\""},
      {answers_with("gs=heavy"), "gs"},
      {answers_with("sb=abc"), "sb"},
      {with(kTypical, {"gs=700"}), "gs"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    // All three outputs are asked for, so an empty folder shows that the refusal leaves none of
    // them. These words also follow the bare --lift, which is therefore not the last argument; its
    // row asks just for status 2 and a message naming the option.
    const DropRun run =
        run_drop(with(row.arguments, {"--json=d.json", "--csv", "d.csv", "--svg", "d.svg"}));
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.files.empty());
    // The program's name with its colon and space is 13 characters, and the message must start
    // with it.
    EXPECT_EQ(run.err.substr(0, 13), "vimtak-drop: ");
    EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
  }
}

TEST(DropProgram, MissingAnswersAreBadInput) {
  // Leaves out bk. Standard input is empty, so nothing can supply it there, and the message must
  // name it. The second run gives no arguments and lets the input end after two answers.
  std::vector<std::string> eight(kTypical.begin(), kTypical.end() - 1);
  const DropRun run = run_drop(eight);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("bk"), std::string::npos) << run.err;
  const DropRun empty = run_drop({}, "1\n600\n");
  EXPECT_EQ(empty.status, 2);
  EXPECT_EQ(empty.out, "");
}

TEST(DropProgram, ADropWithoutAnAnswerIsStatusOneAndWritesNothing) {
  // A thin steel spring: the method's curve folds over far below the drop's load.
  const DropRun run = run_drop({"prpos=0", "gs=1450", "skr=11", "po=1.8", "parmat=3", "deln=9",
                                "delk=8", "bn=30", "bk=30", "--curve", "method", "--csv", "d.csv"});
  // Status 1 separates a well-formed design that has no drop from bad input, which is status 2.
  // The message is matched up to "above", leaving out the load that follows.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.files.empty());
  EXPECT_NE(run.err.find("vimtak-drop: no drop: no energy balance: the method's spring folds "
                         "over above "),
            std::string::npos)
      << run.err;
}

TEST(DropProgram, ASpringWithoutASectionHasNoDropOnEitherCurve) {
  for (const char* curve : {"exact", "method"}) {
    SCOPED_TRACE(curve);
    // A negative thickness is readable as a number, so it gets status 1 and not 2. Both curves
    // must give the identical message, naming the answer at fault; the run with bk=-40 checks the
    // same for a width.
    const DropRun run = run_drop(with(answers_with("deln=-22"), {"--curve", curve, "--json"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "vimtak-drop: no drop: A section of the spring is 0 or below (deln=-22 mm)\n");
  }
  const DropRun narrow = run_drop(answers_with("bk=-40"));
  EXPECT_EQ(narrow.err,
            "vimtak-drop: no drop: A section of the spring is 0 or below (bk=-40 mm)\n");
}

TEST(DropProgram, AFailedWriteToStandardOutputIsStatusOneAndLeavesNoFile) {
  // The empty input is passed to reach the third parameter, which closes standard output. A
  // history file is asked for as well, because a run that fails must not leave it behind.
  const DropRun run = run_drop(with(kTypical, {"--csv", "d.csv"}), "", true);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.files.empty());
  EXPECT_NE(run.err.find("vimtak-drop: cannot write to standard output"), std::string::npos)
      << run.err;
}

TEST(DropProgram, HeavyDampingKeepsTheWheelOnTheGroundOrLowersTheRebound) {
  // Starts above any rebound this drop can have, so the undamped run passes and sets the mark.
  // Each later run must then be strictly lower than the one before.
  double last = 1e9;
  for (const char* zeta : {"0", "0.1", "0.3", "0.6"}) {
    const DropRun run = run_drop(with(kTypical, {"--json", "--damping", zeta}));
    ASSERT_EQ(run.status, 0) << run.err;
    const double rebound = number_in(run.out, "rebound_velocity");
    EXPECT_LT(rebound, last) << zeta;
    last = rebound;
  }
}

std::string readme() {
  return vimtak::testing::read_file(VIMTAK_README);
}

// Rebuilds each table row of README from a fresh run and looks for it verbatim, so a change in the
// results, the rounding or the column order means README must change with it. There are six rows
// for the cases and curves and nine for the damping ratios.
TEST(DropProgram, ReadmeShowsTheTypicalDesignsDropsAsTheProgramGivesThem) {
  const std::string text = readme();
  for (const char* drop_case : {"limit", "reserve", "ultimate"}) {
    for (const char* curve : {"exact", "method"}) {
      const DropRun run =
          run_drop(with(kTypical, {"--json", "--case", drop_case, "--curve", curve}));
      ASSERT_EQ(run.status, 0) << run.err;
      const std::string& j = run.out;
      const std::string row =
          std::string("| ") + drop_case + " | " + curve + " | " +
          fixed_text(number_in(j, "height"), 1) + " | " +
          fixed_text(number_in(j, "impact_velocity"), 3) + " | " +
          fixed_text(number_in(j, "lift"), 3) + " | " + fixed_text(number_in(j, "peak_load"), 1) +
          " | " + fixed_text(number_in(j, "nj"), 3) + " | " + fixed_text(number_in(j, "n"), 3) +
          " | " + fixed_text(number_in(j, "time_to_peak"), 4) + " | " +
          fixed_text(number_in(j, "contact_time"), 4) + " | " +
          fixed_text(number_in(j, "rebound_velocity"), 3) + " | " +
          fixed_text(number_in(j, "travel"), 1) + " | " +
          fixed_text(number_in(j, "largest_stress"), 1) + " |\n";
      EXPECT_NE(text.find(row), std::string::npos) << row;
    }
  }
  for (const char* zeta : {"0", "0.02", "0.05", "0.1", "0.2", "0.3", "0.5", "0.7", "0.9"}) {
    const DropRun run = run_drop(with(kTypical, {"--json", "--damping", zeta}));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& j = run.out;
    const double rebound = number_in(j, "rebound_velocity");
    // The ratio is put in as the text given to the option, so README must spell it the same way.
    // The percentage is rebound over impact velocity, without decimals.
    const std::string row =
        std::string("| ") + zeta + " | " + fixed_text(number_in(j, "peak_load"), 1) + " | " +
        fixed_text(number_in(j, "n"), 3) + " | " + fixed_text(number_in(j, "time_to_peak"), 4) +
        " | " + fixed_text(rebound, 3) + " | " +
        fixed_text(100 * rebound / number_in(j, "impact_velocity"), 0) + " % | " +
        fixed_text(number_in(j, "damping_energy"), 0) + " |\n";
    EXPECT_NE(text.find(row), std::string::npos) << row;
  }
  // The effective-mass line of the limit drop, as README quotes it.
  const DropRun limit = run_drop(kTypical);
  EXPECT_NE(limit.out.find("  effective mass We           195.2 kg, nj 3.719 over it: n = nj We "
                           "/ m + L = 3.086\n"),
            std::string::npos)
      << limit.out;
  EXPECT_NE(text.find("d = 353.2 mm, We = 195.2 kg, nj over We 3.719, and 3.719 × 195.2 / 300 + "
                      "0.667 = 3.086"),
            std::string::npos);
}

// The picture is compared byte for byte. After a change to the drawing or to the drop's numbers it
// must be made again with exactly these arguments: the typical answers and a damping of 0.05.
TEST(DropProgram, ReadmesPictureIsTheProgramsOwn) {
  const DropRun run = run_drop(with(kTypical, {"--damping", "0.05", "--svg", "drop.svg"}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.files.at("drop.svg"), vimtak::testing::read_file(VIMTAK_DROP_PICTURE));
}

TEST(DropProgram, ReadmeListsTheKeysAndTheColumns) {
  const std::string text = readme();
  // The program's own tables supply the expected text, and each must stand in README as one
  // unbroken block. A key or column that is added, renamed or moved therefore needs the block
  // replaced there.
  EXPECT_NE(text.find(drop_key_table()), std::string::npos) << drop_key_table();
  EXPECT_NE(text.find(history_column_table()), std::string::npos) << history_column_table();
}

}  // namespace
}  // namespace vimtak::drop
