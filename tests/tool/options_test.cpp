// The tools' one command-line parser: every rule as a row of arguments and the result.
#include "tool/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool/exit_status.h"

namespace vimtak::tool {
namespace {

// Between them the rows cover a rule with no value, an optional one and a required one, with and
// without a short form. The true on --input lets it be given more than once; the text on --out
// replaces the word "a value" in its refusals.
constexpr OptionRule kSpecs[] = {
    {"--json", ValueKind::Optional},
    {"--svg", ValueKind::Required},
    {"--jobs", ValueKind::Required, "-j"},
    {"--keep"},
    {"--input", ValueKind::Required, {}, true},
    {"--out", ValueKind::Required, "-o", false, "the picture's file name"},
};

// An empty refusal means that the arguments must parse; otherwise options and operands are not
// looked at. The arguments are views, here of string literals, which outlive the table.
struct ParseCase {
  std::vector<std::string_view> arguments;
  // Either the refusal's message, or the options as NAME[=VALUE] and the operands.
  std::string refusal;
  std::vector<std::string> options;
  std::vector<std::string> operands;
};

// Options are written under the name the parser stored, so "-j 4" comes out as "--jobs=4" and
// shows that the short form was resolved. An option without a value is written without "=", which
// keeps it distinct from one with a value.
std::vector<std::string> written(const ParsedCommandLine& parsed) {
  std::vector<std::string> out;
  for (const GivenOption& given : parsed.options)
    out.push_back(std::string(given.name) + (given.value ? "=" + *given.value : ""));
  return out;
}

TEST(ToolOptions, ParsesEveryFormAndRefusesTheWrongOnes) {
  const std::vector<ParseCase> cases = {
      {{}, "", {}, {}},
      {{"gs=600", "--keep", "po=2"}, "", {"--keep"}, {"gs=600", "po=2"}},
      {{"--json"}, "", {"--json"}, {}},
      {{"--json=out.json"}, "", {"--json=out.json"}, {}},
      {{"--svg", "leg.svg"}, "", {"--svg=leg.svg"}, {}},
      {{"--svg=leg.svg"}, "", {"--svg=leg.svg"}, {}},
      {{"-j", "4"}, "", {"--jobs=4"}, {}},
      {{"-j=4"}, "", {"--jobs=4"}, {}},
      {{"--input", "a", "--input", "b"}, "", {"--input=a", "--input=b"}, {}},
      // A value that looks like an option is still the value of a Required option.
      {{"--svg", "-"}, "", {"--svg=-"}, {}},
      // A lone "-" is an operand (standard input or output).
      {{"-"}, "", {}, {"-"}},
      // After "--" every argument is an operand, a second "--" too.
      {{"--keep", "--", "--svg", "-x", "--"}, "", {"--keep"}, {"--svg", "-x", "--"}},
      {{"--", "-"}, "", {}, {"-"}},
      {{"--svg"}, "--svg needs a value", {}, {}},
      // An option that names its value says what is missing.
      {{"leg.out", "-o"}, "--out needs the picture's file name", {}, {}},
      {{"--out", ""}, "--out needs the picture's file name", {}, {}},
      {{"--out="}, "--out= needs the picture's file name", {}, {}},
      {{"--svg", ""}, "--svg needs a value", {}, {}},
      {{"--svg="}, "--svg= needs a value", {}, {}},
      {{"--json="}, "--json= needs a value", {}, {}},
      {{"--keep=yes"}, "--keep takes no value", {}, {}},
      {{"--keep", "--keep"}, "--keep is given twice", {}, {}},
      {{"--svg", "a", "--svg=b"}, "--svg is given twice", {}, {}},
      {{"--kept"}, "unknown option \"--kept\"", {}, {}},
      {{"-x"}, "unknown option \"-x\"", {}, {}},
      {{"--jso=1"}, "unknown option \"--jso=1\"", {}, {}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const Result<ParsedCommandLine> parsed = parse_options(c.arguments, kSpecs);
    // A refused command line must count as bad input and end with status 2. The continue skips the
    // checks below, which dereference a result that holds no options here.
    if (!c.refusal.empty()) {
      ASSERT_FALSE(parsed.is_ok());
      EXPECT_EQ(parsed.outcome().failure(), Failure::BadInput);
      EXPECT_EQ(parsed.outcome().message(), c.refusal);
      EXPECT_EQ(status_of(parsed.outcome()), 2);
      continue;
    }
    // This has to be an ASSERT: the lines after it dereference parsed, which is only valid after a
    // successful parse.
    ASSERT_TRUE(parsed.is_ok()) << parsed.outcome().message();
    EXPECT_EQ(written(*parsed), c.options);
    EXPECT_EQ(std::vector<std::string>(parsed->operands.begin(), parsed->operands.end()),
              c.operands);
  }
}

TEST(ToolOptions, ValuesAreFoundByTheSpecsName) {
  const std::vector<std::string_view> arguments = {"-j", "3",         "--input",
                                                   "a",  "--input=b", "--json"};
  const Result<ParsedCommandLine> parsed = parse_options(arguments, kSpecs);
  ASSERT_TRUE(parsed.is_ok());
  // The lookup uses the long name although the command line had "-j".
  EXPECT_EQ(parsed->value("--jobs"), "3");
  EXPECT_TRUE(parsed->has("--json"));
  // A missing value alone does not tell whether the option was given: --json is present without
  // one, so callers need has() to tell it from an absent option such as --svg.
  EXPECT_EQ(parsed->value("--json"), std::nullopt);
  EXPECT_FALSE(parsed->has("--svg"));
  // A repeated option keeps its values in command-line order, whether a value was a separate
  // argument or attached with "=".
  EXPECT_EQ(parsed->values("--input"), (std::vector<std::string>{"a", "b"}));
}

TEST(ToolStatuses, EachFailureHasItsStatus) {
  EXPECT_EQ(status_of(Outcome::ok()), 0);
  EXPECT_EQ(status_of(Outcome::failed("x")), 1);
  // 28 is ENOSPC on Linux; the message checked below is the given text, a colon and the system's
  // description of that error number.
  EXPECT_EQ(status_of(Outcome::system_error("cannot write x", 28)), 1);
  EXPECT_EQ(Outcome::system_error("cannot write x", 28).message(),
            "cannot write x: No space left on device");
  EXPECT_EQ(status_of(Outcome::bad_input("x")), 2);
  EXPECT_EQ(status_of(Outcome::no_answer("x")), 3);
  EXPECT_EQ(status_of(Outcome::interrupted("x")), 130);
  // Death by a signal is reported as a shell does, 128 plus the signal number: 15 gives 143, and
  // the 130 for an interruption is 128 + 2, SIGINT.
  EXPECT_EQ(signal_status(15), 143);
}

}  // namespace
}  // namespace vimtak::tool
