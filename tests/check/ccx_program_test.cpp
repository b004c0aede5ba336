// vimtak-check --deck and --ccx as a user runs them, with stand-in ccx scripts: the
// deck file, the column "CalculiX" and the JSON group, and every way ccx can fail
// with its message, status 3 and nothing written.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/search.h"
#include "check/calculix_deck.h"
#include "check_binary.h"
#include "dat_fixture.h"
#include "support/design_fixture.h"
#include "support/saved_variable.h"
#include "support/temp_dir.h"

namespace vimtak::check {
namespace {

namespace fs = std::filesystem;
using testing::run_check_binary;

// The base design that with() adds to the options under test. The deck test compares against a
// model built from kTypicalDesign, so both must describe the same design or its text comparison
// fails.
const std::vector<std::string> kTypical = {"prpos=1", "gs=600",  "skr=10", "po=2", "parmat=3",
                                           "deln=20", "delk=12", "bn=60",  "bk=40"};

// Taken by value, so a brace list can be passed and extended in place. The options come first and
// the design words after them.
std::vector<std::string> with(std::vector<std::string> options) {
  options.insert(options.end(), kTypical.begin(), kTypical.end());
  return options;
}

// Gives each test its own folder and points TMPDIR into it. The check runs as a child process and
// inherits that variable, so a test can look in temp() to see whether a run left anything behind.
class CcxProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(temp());
    ::setenv("TMPDIR", temp().c_str(), 1);
  }
  fs::path temp() const { return dir_.path() / "tmp"; }

  std::string stand_in(const std::string& body) const {
    const fs::path path = dir_.path() / "ccx";
    // The stream is a temporary and closes at the end of this statement. The script has to be
    // closed before it is run, because Linux refuses to execute a file that is still open for
    // writing.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }
  // Writes the answer into the current folder whatever its arguments are. The quotes around END
  // stop the shell from expanding the text, and the text must end in a newline so that END stands
  // alone on its line.
  std::string good_stand_in() const {
    return stand_in(std::string("cat > leg.dat <<'END'\n") + dat::kHalfAndFullLoad + "END\n");
  }

 private:
  // Members are built in this order and before SetUp, so tmpdir_ is made while TMPDIR still has
  // its outside value.
  vimtak::testing::TempDir dir_{"vimtak-ccx-program"};
  vimtak::testing::SavedVariable tmpdir_{"TMPDIR"};
};

// The value at the end of a table line that starts with `label`.
std::string last_cell(const std::string& table, const std::string& label) {
  // The newline ties the label to the start of a line, so a label on the very first line of the
  // text is not found.
  const std::size_t at = table.find("\n" + label);
  // A text instead of an exception, so that the failed comparison names the label that was
  // missing.
  if (at == std::string::npos) return "(no line " + label + ")";
  // The search starts after the newline that was just matched. On a last line without a newline
  // this is npos, and substr below then takes all that is left.
  const std::size_t end = table.find('\n', at + 1);
  const std::string line = table.substr(at + 1, end - at - 1);
  // A line that ends in " 294.18" gives "294.18". Without a blank, npos + 1 is 0 and the whole
  // line comes back.
  return line.substr(line.find_last_of(' ') + 1);
}

TEST_F(CcxProgram, ColumnAndJsonGroupFromTheDatFile) {
  const std::string ccx = good_stand_in();
  const auto table = run_check_binary(with({"--ccx", "--ccx-binary", ccx}));
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(table.err, "");
  // The newline straight after the name pins CalculiX as the last column, which is what lets
  // last_cell read it.
  EXPECT_NE(table.out.find("difference, %  CalculiX\n"), std::string::npos) << table.out;
  // The table rounds to two decimals: 294.1817 is shown as 294.18 and, further down, 237.0992 as
  // 237.10.
  EXPECT_EQ(last_cell(table.out, "axle vertical displacement, mm"), "294.18");
  EXPECT_EQ(last_cell(table.out, "axle horizontal displacement, mm"), "73.26");
  EXPECT_EQ(last_cell(table.out, "spring end vertical displacement, mm"), "237.10");
  EXPECT_EQ(last_cell(table.out, "spring end horizontal displacement, mm"), "65.47");
  // A row for which the CalculiX column has no number shows a dash.
  EXPECT_EQ(last_cell(table.out, "tyre deflection, mm"), "-");
  EXPECT_NE(table.out.find("CalculiX: the design's deck, B32R beams, 2 a segment, solved at "
                           "733.1 kg, geometrically non-linear\n  against the exact beam: axle "
                           "vertical +0.02 %"),
            std::string::npos)
      << table.out;
  // Without --ccx the same table lacks only the column and its lines.
  const auto plain = run_check_binary(kTypical);
  EXPECT_EQ(plain.out.find("CalculiX"), std::string::npos);
  // Everything from the energy balance on must be the same text in both runs. If the heading were
  // missing, find would give npos and substr would throw, which also fails the test.
  EXPECT_EQ(plain.out.substr(plain.out.find("Energy balance")),
            table.out.substr(table.out.find("Energy balance")));

  const auto json = run_check_binary(with({"--json", "--ccx", "--ccx-binary=" + ccx}));
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json doc = nlohmann::json::parse(json.out);
  const nlohmann::json& c = doc.at("calculix");
  // Compared without a tolerance: the group must carry the very load that the method reports.
  EXPECT_EQ(c.at("load").get<double>(), doc.at("method").at("load").get<double>());
  EXPECT_EQ(c.at("element"), "B32R");
  EXPECT_EQ(c.at("elements_per_segment"), 2);
  // Unlike the table, the JSON holds the numbers of the .dat file unrounded.
  EXPECT_EQ(c.at("dely").get<double>(), 294.1817);
  EXPECT_EQ(c.at("delx").get<double>(), 73.26297);
  EXPECT_EQ(c.at("delyr").get<double>(), 237.0992);
  EXPECT_EQ(c.at("delxr").get<double>(), 65.46642);
  const double exact_dely = doc.at("exact").at("dely").get<double>();
  // The difference is relative to the exact beam, not to CalculiX, and keeps its sign.
  EXPECT_DOUBLE_EQ(c.at("difference_percent").at("dely").get<double>(),
                   (294.1817 - exact_dely) / exact_dely * 100);
  EXPECT_EQ(run_check_binary(with({"--json"})).out.find("calculix"), std::string::npos);
  // None of the runs asked for --keep, so their folders must be gone by now.
  EXPECT_TRUE(fs::is_empty(temp()));
}

TEST_F(CcxProgram, DeckFileIsTheDeckAtTheMethodsLoad) {
  const auto run = run_check_binary(with({"--deck", "leg.inp"}));
  ASSERT_EQ(run.status, 0) << run.err;
  // Asking for a deck leaves the printed report as it is.
  EXPECT_EQ(run.out, run_check_binary(kTypical).out);
  CALCSTATE model = vimtak::testing::state_with_model(vimtak::testing::kTypicalDesign);
  // The search works on a copy, because the expected deck is made from the model as it was before
  // the search and only the load is taken from the result.
  CALCSTATE searched = model;
  // An assertion, so that PYMAX is read only after a search that converged.
  ASSERT_EQ(search_design_load(searched), Ending::Converged);
  ASSERT_EQ(run.files.size(), 1U);
  EXPECT_EQ(run.files.at("leg.inp"), calculix_deck(model, searched.PYMAX.value()));
  // With --json=FILE both files, and --deck=FILE alike.
  const auto both = run_check_binary(with({"--deck=leg.inp", "--json=check.json"}));
  ASSERT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(both.files.at("leg.inp"), run.files.at("leg.inp"));
  EXPECT_EQ(both.files.count("check.json"), 1U);
}

TEST_F(CcxProgram, KeepNamesTheFolder) {
  const auto run = run_check_binary(with({"--ccx", "--keep", "--ccx-binary", good_stand_in()}));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string prefix = "vimtak-check: CalculiX files kept in ";
  // rfind with position 0 matches only at the start. It has to hold before the folder is cut out,
  // since the subtraction below relies on the prefix being there.
  ASSERT_EQ(run.err.rfind(prefix, 0), 0U) << run.err;
  // What is left between the prefix and the final newline is the path, hence the - 1. Any second
  // line of output would end up in the path and fail the checks below.
  const fs::path folder = run.err.substr(prefix.size(), run.err.size() - prefix.size() - 1);
  EXPECT_EQ(folder.parent_path(), temp());
  EXPECT_TRUE(fs::exists(folder / "leg.inp"));
  EXPECT_TRUE(fs::exists(folder / "leg.dat"));
}

// One way for ccx to fail: the script that acts it out and the part of the message that must
// appear.
struct ProgramFailure {
  const char* name;
  const char* body;  // the stand-in; nullptr: a binary that is not there
  // Added after the options that each case shares, for example a short time limit.
  std::vector<std::string> options;
  const char* message;
};

// Printed by its name alone, so that the test names stay the same from build to build.
void PrintTo(const ProgramFailure& c, std::ostream* out) {
  *out << c.name;
}

class CcxProgramFailure : public CcxProgram,
                          public ::testing::WithParamInterface<ProgramFailure> {};

TEST_P(CcxProgramFailure, MessageStatusThreeNothingWritten) {
  const ProgramFailure& c = GetParam();
  // The path for the missing binary lies in temp() but is never created, so the folder still
  // counts as empty at the end.
  const std::string ccx = c.body ? stand_in(c.body) : (temp() / "no-ccx").string();
  // Both output files are asked for in each case, so that an empty run.files shows that neither
  // was written.
  std::vector<std::string> options = {"--ccx",  "--ccx-binary", ccx, "--json=check.json",
                                      "--deck", "leg.inp"};
  options.insert(options.end(), c.options.begin(), c.options.end());
  const auto run = run_check_binary(with(options));
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.files.empty()) << run.files.size() << " files written";
  EXPECT_EQ(run.err.rfind("vimtak-check: CalculiX: ", 0), 0U) << run.err;
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  // The first newline is also the last character, so the message is one line. An empty text would
  // pass here, with npos on both sides, but fails the prefix check above.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_TRUE(fs::is_empty(temp()));
}

INSTANTIATE_TEST_SUITE_P(
    StandIns, CcxProgramFailure,
    ::testing::Values(
        ProgramFailure{"no_binary", nullptr, {}, "no-ccx: no such file"},
        ProgramFailure{"fails",
                       "echo ' *ERROR reading *STEP'\nexit 201\n",
                       {},
                       "ccx failed (exit status 201): *ERROR reading *STEP"},
        ProgramFailure{"does_not_converge",
                       "echo ' *ERROR: solution seems to diverge; please try'\nexit 201\n",
                       {},
                       "ccx did not converge"},
        ProgramFailure{"times_out",
                       "sleep 30\n",
                       {"--ccx-timeout", "0.5"},
                       "ccx ran longer than 0.5 s and was stopped (--ccx-timeout)"},
        ProgramFailure{"dat_without_the_block",
                       "cat > leg.dat <<'END'\n"
                       " displacements (vx,vy,vz) for set SPRINGEND and time  0.1000000E+01\n\n"
                       "         5  6.546642E+01  2.370992E+02 -8.569659E-13\nEND\n",
                       {},
                       "no displacements of node set AXLE"}),
    [](const ::testing::TestParamInfo<ProgramFailure>& info) {
      // GoogleTest needs these names to be unique and made of letters, digits and underscores.
      return std::string(info.param.name);
    });

// Covers missing and empty values, time limits that are zero, negative, not a number or too large
// for a double, and the options that need --ccx given without it. Status 2 sets these apart from
// status 3, for a failure of ccx.
TEST(CcxProgramCommandLine, WrongOptionsStatusTwo) {
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{"--deck"},
                                             {"--deck="},
                                             {"--ccx", "--ccx-binary"},
                                             {"--ccx", "--ccx-timeout", "0"},
                                             {"--ccx", "--ccx-timeout", "-5"},
                                             {"--ccx", "--ccx-timeout", "soon"},
                                             {"--ccx", "--ccx-timeout=1e999"},
                                             {"--keep"},
                                             {"--ccx-timeout", "10"},
                                             {"--ccx-binary", "/usr/bin/ccx"}}) {
    std::vector<std::string> words = options;
    // A lone --deck has to stay the last word, or the first design word could be taken for its
    // file name. "--deck=" is a different string and does get the design.
    if (options.front() != "--deck") words.insert(words.end(), kTypical.begin(), kTypical.end());
    const auto run = run_check_binary(words);
    EXPECT_EQ(run.status, 2) << options.front() << " " << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.files.empty());
    EXPECT_EQ(run.err.rfind("vimtak-check: ", 0), 0U) << run.err;
  }
}

// Gone, or a zombie that its new parent has not reaped yet.
bool gone(pid_t pid) {
  // For a process that does not exist the file cannot be opened, and text stays empty.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  // The last parenthesis is the right one, because the program name in front of it may itself
  // contain parentheses or blanks. In "123 (sleep) Z 1" it is at 10 and the state letter at 12.
  const std::size_t paren = text.rfind(')');
  return text.empty() || (paren != std::string::npos && text.substr(paren + 2, 1) == "Z");
}

// A stop signal to the check's whole process group while ccx runs (Ctrl-C at the
// terminal, a scheduler's cancel, a hang-up): ccx's own group is stopped, its folder
// removed, and the check ends by the signal, having written nothing.
TEST_F(CcxProgram, AStopSignalWhileCcxRunsEndsTheCheckByItWithNothingLeft) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    // A sibling of the temporary folder, so that files written by the check and folders left by
    // ccx are looked for separately.
    const fs::path work = temp().parent_path() / "work";
    fs::create_directories(work);
    const fs::path pids = work / "pids";
    // The script lists its own process and its child's in a .part file and then renames it, so
    // that pids appears only when both numbers are in it. The final wait keeps the script running
    // until it is stopped.
    const std::string ccx =
        stand_in("echo $$ > " + pids.string() + ".part\nsleep 60 &\necho $! >> " + pids.string() +
                 ".part\nmv " + pids.string() + ".part " + pids.string() + "\nwait\n");
    std::vector<std::string> words = {VIMTAK_CHECK_BINARY, "--ccx", "--ccx-binary", ccx,
                                      "--json=check.json"};
    words.insert(words.end(), kTypical.begin(), kTypical.end());
    // Parent and child both call setpgid, so the group exists whichever of them runs first. The
    // signal is later sent to that whole group, which must not include the test itself.
    const pid_t check = ::fork();
    ASSERT_GE(check, 0);
    if (check == 0) {
      ::setpgid(0, 0);  // a job of its own, as a shell starts it
      // Moves to the work folder so that a check.json would land there. The child leaves by _exit,
      // which skips the exit handlers and stream buffers copied from the test program.
      if (::chdir(work.c_str()) != 0) ::_exit(126);
      // execv wants writable strings and a null pointer at the end. The pointers refer to words,
      // which must not change after this.
      std::vector<char*> argv;
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::setpgid(check, check);
    for (int i = 0; i < 2000 && !fs::exists(pids); ++i) ::usleep(10000);
    ASSERT_TRUE(fs::exists(pids)) << "the stand-in did not start";
    ::kill(-check, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(check, &status, 0), check);
    // The check must die by the signal itself. An ordinary exit with some status, even one that
    // encodes the signal, does not count.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
    EXPECT_TRUE(fs::is_empty(temp())) << "ccx's folder was left behind";
    std::ifstream listed(pids);
    for (pid_t pid = 0; listed >> pid;) {
      bool pid_gone = false;
      // A killed process may take a moment to disappear, so each one gets up to 2 s.
      for (int i = 0; i < 200 && !pid_gone; ++i) {
        pid_gone = gone(pid);
        if (!pid_gone) ::usleep(10000);
      }
      EXPECT_TRUE(pid_gone) << "process " << pid << " of the stand-in still runs";
      // Cleans up after a failed expectation, so that no sleep outlives the test.
      if (!pid_gone) ::kill(pid, SIGKILL);
    }
    fs::remove(pids);
    EXPECT_TRUE(fs::is_empty(work)) << "the check wrote a file";
    fs::remove_all(work);
  }
}

}  // namespace
}  // namespace vimtak::check
