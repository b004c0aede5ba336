// The check's JSON document as scripts read it: every key of every document is a key of
// the program's table of keys (check/json_keys.h) in its group, every key of the table
// is written, each value is the quantity and the unit the table says, and README's key
// table is the table itself.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "check/check_output.h"
#include "check/json_keys.h"
#include "check_fixture.h"
#include "input/answer_names.h"
#include "support/design_fixture.h"

namespace vimtak::check {
namespace {

using G = JsonGroup;
using GroupKey = std::pair<JsonGroup, std::string>;

// The keys of a document, read from its raw text, each with the group of the object
// that holds it.
class KeysByGroup : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::vector<GroupKey> keys;

  bool start_object(std::size_t) override {
    JsonGroup group = G::Document;
    if (!frames_.empty()) {
      const Frame& parent = frames_.back();
      group = parent.array ? (parent.key == "points" ? G::Point : G::Document)
                           : group_under(parent.group, pending_);
    }
    frames_.push_back({group, false, ""});
    return true;
  }
  bool end_object() override {
    frames_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    frames_.push_back({frames_.back().group, true, pending_});
    return true;
  }
  bool end_array() override {
    frames_.pop_back();
    return true;
  }
  bool key(string_t& key) override {
    keys.emplace_back(frames_.back().group, key);
    pending_ = key;
    return true;
  }
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  struct Frame {
    JsonGroup group;
    bool array;
    std::string key;  // the array's key
  };
  // The group of the object under `key` in an object of `parent`; the document's own
  // group when the test does not know the key (which then fails as a key of it).
  static JsonGroup group_under(JsonGroup parent, const std::string& key) {
    static const std::map<GroupKey, JsonGroup> groups = {
        {{G::Document, "design"}, G::Design},
        {{G::Document, "method"}, G::Method},
        {{G::Document, "method_balanced"}, G::Balance},
        {{G::Document, "exact"}, G::Exact},
        {{G::Document, "exact_balanced"}, G::Balance},
        {{G::Document, "calculix"}, G::Calculix},
        {{G::Document, "screen"}, G::Screen},
        {{G::Screen, "design"}, G::Balance},
        {{G::Screen, "reserve"}, G::Balance},
        {{G::Exact, "difference_percent"}, G::Difference},
        {{G::Calculix, "difference_percent"}, G::Difference},
    };
    const auto found = groups.find({parent, key});
    return found == groups.end() ? G::Document : found->second;
  }
  std::vector<Frame> frames_;
  std::string pending_;
};

std::vector<GroupKey> keys_of(const std::string& json) {
  KeysByGroup reader;
  EXPECT_TRUE(nlohmann::json::sax_parse(json, &reader)) << json;
  return reader.keys;
}

bool in_table(JsonGroup group, const std::string& key) {
  for (const JsonKey& k : json_keys())
    if (k.group == group && k.key == key) return true;
  return false;
}

// Whether an object of `group` may hold `key`: its own keys, and a column's in the
// groups that hold one.
bool allowed(JsonGroup group, const std::string& key) {
  if (in_table(group, key)) return true;
  if (group == G::Method || group == G::Balance || group == G::Exact)
    return in_table(G::Column, key);
  if (group == G::Difference) return key != "points" && in_table(G::Column, key);
  return false;
}

// The documents of designs that end every way, one beyond the exact solver's reach, one
// with a section below 0, one with every input of the leg and with a CalculiX answer.
std::vector<std::string> documents() {
  std::vector<std::string> out;
  for (const DesignAnswers& a : {vimtak::testing::kTypicalDesign, testing::kFoldsOver,
                                 testing::kNotConverged, testing::kFirstTrialBelowNorm})
    out.push_back(check_json(testing::check_of(a), CheckInputs{a, {}}));
  // So heavy that the exact beam has no shape at the method's load, nor a balance.
  DesignAnswers beyond_reach = vimtak::testing::kTypicalDesign;
  beyond_reach.gs = 1e6;
  out.push_back(check_json(testing::check_of(beyond_reach), CheckInputs{beyond_reach, {}}));
  // A section of the spring below 0: the exact part not computed.
  DesignAnswers no_section = vimtak::testing::kTypicalDesign;
  no_section.deln = -22;
  no_section.delk = -12;
  out.push_back(check_json(testing::check_of(no_section), CheckInputs{no_section, {}}));
  const CheckInputs own{vimtak::testing::kTypicalDesign, vimtak::testing::kProgramValues};
  CheckReport report = check_method_run(*run_method(own));
  report.calculix = CalculixAnswer{733, 8, 290, -30, 235, -20};
  out.push_back(check_json(report, own));
  return out;
}

TEST(JsonDocument, EveryKeyIsTheTablesAndEveryKeyOfTheTableIsWritten) {
  std::set<GroupKey> seen;
  for (const std::string& json : documents()) {
    for (const auto& [group, key] : keys_of(json)) {
      EXPECT_TRUE(allowed(group, key)) << group_name(group) << ": " << key;
      const bool of_column =
          group != G::Column && !in_table(group, key) && in_table(G::Column, key);
      seen.insert({of_column ? G::Column : group, key});
    }
  }
  for (const JsonKey& k : json_keys())
    EXPECT_TRUE(seen.count({k.group, k.key})) << group_name(k.group) << ": " << k.key;
}

// What each key of a column and of a point holds, as the record holds it in the
// report's units (mm, kg, N·m, kg/mm²): stated here again, so that a key written with
// another quantity's value fails.
const std::pair<const char*, Real CALCSTATE::*> kColumnFields[] = {
    {"pymax", &CALCSTATE::PYMAX}, {"dely", &CALCSTATE::DELY},   {"delx", &CALCSTATE::DELX},
    {"delyr", &CALCSTATE::DELYR}, {"delxr", &CALCSTATE::DELXR}, {"dpp", &CALCSTATE::DPP},
    {"aress", &CALCSTATE::ARESS}, {"apnev", &CALCSTATE::APNEV}, {"wst", &CALCSTATE::WST},
    {"wpos", &CALCSTATE::WPOS},   {"ny", &CALCSTATE::NY},       {"smaxmax", &CALCSTATE::SMAXMAX},
    {"eta", &CALCSTATE::ETA},
};

constexpr double kNewtonMetresPerKgCm = 0.0981;

void expect_column(const nlohmann::json& column, const CALCSTATE& s) {
  for (const auto& [key, field] : kColumnFields)
    EXPECT_EQ(column.at(key).get<double>(), (s.*field).value()) << key;
  ASSERT_EQ(column.at("points").size(), static_cast<std::size_t>(s.KT));
  for (int i = 1; i <= s.KT; ++i) {
    SCOPED_TRACE("point " + std::to_string(i));
    const nlohmann::json& p = column.at("points")[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(p.at("i").get<int>(), i);
    EXPECT_EQ(p.at("x0").get<double>(), s.X0[i].value());
    EXPECT_EQ(p.at("y0").get<double>(), s.Y0[i].value());
    EXPECT_EQ(p.at("x").get<double>(), s.X[i].value());
    EXPECT_EQ(p.at("y").get<double>(), s.Y[i].value());
    EXPECT_EQ(p.at("dx").get<double>(), s.DXM[i].value());
    EXPECT_EQ(p.at("dy").get<double>(), s.DYM[i].value());
    EXPECT_EQ(p.at("moment").get<double>(), s.MPMAX[i].value() * kNewtonMetresPerKgCm);
    EXPECT_EQ(p.at("s").get<double>(), s.S[i].value());
    EXPECT_EQ(p.at("smax").get<double>(), s.MSMAX[i].value());
    // The displacement is the deflected point less the undeformed one; the difference
    // of the two stored doubles lies within a few of their last bits of it.
    const double tolerance = 1e-12 * (std::abs(s.X0[i].value()) + std::abs(s.Y0[i].value()) + 1);
    EXPECT_NEAR(p.at("dx").get<double>(), s.X[i].value() - s.X0[i].value(), tolerance);
    EXPECT_NEAR(p.at("dy").get<double>(), s.Y[i].value() - s.Y0[i].value(), tolerance);
  }
}

TEST(JsonDocument, EachValueIsTheQuantityOfItsKeyInItsUnit) {
  const CheckInputs inputs{vimtak::testing::kTypicalDesign, {}};
  CheckReport report = check_method_run(*run_method(inputs));
  report.calculix = CalculixAnswer{733.5, 8, 290.5, -30.5, 235.5, -20.5};
  const nlohmann::json doc = nlohmann::json::parse(check_json(report, inputs));

  for (const AnswerName& answer : kAnswerNames)
    EXPECT_EQ(doc["design"].at(std::string(answer.name)).get<double>(),
              answer_value(inputs.answers, answer))
        << answer.name;

  const CALCSTATE& method = report.run.method;
  const nlohmann::json& m = doc["method"];
  EXPECT_EQ(m.at("ending"), "converged");
  EXPECT_EQ(m.at("ks").get<int>(), method.KS);
  EXPECT_EQ(m.at("load").get<double>(), report.method_load);
  EXPECT_EQ(m.at("vy").get<double>(), method.VY.value());
  EXPECT_EQ(m.at("gres").get<double>(), method.GRES.value());
  {
    SCOPED_TRACE("method");
    expect_column(m, method);
  }
  ASSERT_TRUE(report.exact);
  const CALCSTATE exact = in_report_units(*report.exact);
  {
    SCOPED_TRACE("exact");
    expect_column(doc["exact"], exact);
  }
  EXPECT_EQ(doc["exact"]["difference_percent"].at("dely").get<double>(),
            (exact.DELY.value() - method.DELY.value()) / std::abs(method.DELY.value()) * 100);
  ASSERT_EQ(report.method_balanced.end, BalanceEnd::Solved);
  {
    SCOPED_TRACE("method_balanced");
    expect_column(doc["method_balanced"], in_report_units(*report.method_balanced.state));
  }

  const Screen& sc = report.screen;
  const nlohmann::json& screen = doc["screen"];
  EXPECT_EQ(screen.at("descent_velocity").get<double>(), sc.descent_velocity);
  EXPECT_EQ(screen.at("clamped_velocity").get<double>(), sc.clamped_velocity);
  EXPECT_EQ(screen.at("velocity_band"), "inside");
  EXPECT_EQ(screen.at("ground_reaction").get<double>(), sc.ground_reaction);
  EXPECT_EQ(screen.at("inertia_factor").get<double>(), sc.inertia_factor);
  EXPECT_EQ(screen.at("reserve_stress").get<double>(), sc.reserve_stress);
  EXPECT_EQ(screen.at("strength").get<double>(), sc.strength);
  EXPECT_EQ(screen.at("design").at("pymax").get<double>(), sc.design.load);
  EXPECT_EQ(screen.at("reserve").at("pymax").get<double>(), sc.reserve.load);
  // The typical design passes three of the four (README's example): each verdict is
  // its own line's.
  EXPECT_EQ(screen.at("velocity_met"), sc.velocity_met());
  EXPECT_EQ(screen.at("ground_reaction_met"), sc.ground_reaction_met());
  EXPECT_EQ(screen.at("inertia_met"), sc.inertia_met());
  EXPECT_EQ(screen.at("reserve_met"), sc.reserve_met());
  EXPECT_NE(sc.inertia_met(), sc.reserve_met());

  const nlohmann::json& fe = doc["calculix"];
  EXPECT_EQ(fe.at("load").get<double>(), 733.5);
  EXPECT_EQ(fe.at("elements_per_segment").get<int>(), 8);
  EXPECT_EQ(fe.at("dely").get<double>(), 290.5);
  EXPECT_EQ(fe.at("delx").get<double>(), -30.5);
  EXPECT_EQ(fe.at("delyr").get<double>(), 235.5);
  EXPECT_EQ(fe.at("delxr").get<double>(), -20.5);
  EXPECT_EQ(fe["difference_percent"].at("delx").get<double>(),
            (-30.5 - exact.DELX.value()) / std::abs(exact.DELX.value()) * 100);
}

// The Markdown table that follows the heading "### The JSON document" in README.
std::string readme_key_table() {
  std::ifstream in(VIMTAK_README);
  std::string line, table;
  while (std::getline(in, line) && line != "### The JSON document") {
  }
  bool in_table = false;
  while (std::getline(in, line)) {
    if (!line.starts_with("|")) {
      if (in_table) break;
      continue;
    }
    in_table = true;
    table += line + "\n";
  }
  return table;
}

TEST(JsonDocument, ReadmesKeyTableIsTheProgramsTable) {
  EXPECT_EQ(readme_key_table(), json_key_table());
}

}  // namespace
}  // namespace vimtak::check
