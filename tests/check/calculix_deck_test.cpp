// The deck of a design, read back card by card: its nodes, elements, sections,
// material, support, load, step and output, against the record it was written from.
#include "check/calculix_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/search.h"
#include "check/deck_cards.h"
#include "support/design_fixture.h"

namespace vimtak::check {
namespace {

using testing::cards_named;
using testing::DeckCard;
using testing::field_number;
using testing::read_deck_cards;
using testing::state_with_model;

constexpr DesignAnswers kGlassFibre{1, 600, 10, 2, 5, 40, 30, 80, 60};
constexpr DesignAnswers kTitanium{1, 600, 10, 2, 1, 20, 12, 60, 40};

void expect_relative(double actual, double expected, double tolerance, const std::string& what) {
  EXPECT_LE(std::fabs(actual - expected), tolerance * std::fabs(expected))
      << what << ": " << actual << " against " << expected;
}

const DeckCard& only_card(const std::vector<DeckCard>& cards, const std::string& keyword) {
  const auto found = cards_named(cards, keyword);
  EXPECT_EQ(found.size(), 1U) << keyword;
  return *found.at(0);
}

// The single node of the node set `name`.
int node_set(const std::vector<DeckCard>& cards, const std::string& name) {
  for (const DeckCard* card : cards_named(cards, "NSET")) {
    if (card->params.at("NSET") != name) continue;
    EXPECT_EQ(card->data.size(), 1U);
    EXPECT_EQ(card->data.at(0).size(), 1U);
    return std::stoi(card->data.at(0).at(0));
  }
  ADD_FAILURE() << "no node set " << name;
  return 0;
}

struct DeckCase {
  const char* name;
  DesignAnswers design;
  double load_kg;
  int elements_per_segment;
  double section_scale;
  DesignOverrides own{};  // the designer's own leg and material
};

// Printed by its name alone, so that the test names stay the same from build to build.
void PrintTo(const DeckCase& c, std::ostream* out) {
  *out << c.name;
}

class DeckStructure : public ::testing::TestWithParam<DeckCase> {};

TEST_P(DeckStructure, ReadBackMatchesTheRecord) {
  const DeckCase& c = GetParam();
  const CALCSTATE s = testing::state_with_own_leg(c.design, c.own);
  const int KT = s.KT;
  const int n = c.elements_per_segment;
  const std::string deck = calculix_deck(s, c.load_kg, DeckSettings{n, c.section_scale});
  const std::vector<DeckCard> cards = read_deck_cards(deck);

  // Nodes: 2n a segment, the points of the model at their places (mm), the nodes
  // between them equally spaced on the straight segment.
  const DeckCard& nodes = only_card(cards, "NODE");
  ASSERT_EQ(nodes.data.size(), static_cast<std::size_t>(2 * n * (KT - 1) + 1));
  for (std::size_t i = 0; i < nodes.data.size(); ++i) {
    ASSERT_EQ(nodes.data[i].size(), 4U);
    EXPECT_EQ(std::stoi(nodes.data[i][0]), static_cast<int>(i) + 1);
  }
  const auto node_xy = [&](int node, int axis) {
    return field_number(nodes.data.at(static_cast<std::size_t>(node - 1)).at(axis));
  };
  for (int point = 1; point <= KT; ++point) {
    const int node = deck_point_node(point, n);
    EXPECT_NEAR(node_xy(node, 1), s.X0[point].value() * 10, 1e-12) << "x of point " << point;
    EXPECT_NEAR(node_xy(node, 2), s.Y0[point].value() * 10, 1e-12) << "y of point " << point;
    EXPECT_EQ(field_number(nodes.data.at(static_cast<std::size_t>(node - 1)).at(3)), 0.0);
  }
  for (int seg = 1; seg < KT; ++seg) {
    const int a = deck_point_node(seg, n), b = deck_point_node(seg + 1, n);
    for (int node = a + 1; node < b; ++node) {
      const double t = static_cast<double>(node - a) / (b - a);
      for (int axis = 1; axis <= 2; ++axis) {
        EXPECT_NEAR(node_xy(node, axis),
                    node_xy(a, axis) + (node_xy(b, axis) - node_xy(a, axis)) * t, 1e-10)
            << "node " << node << " axis " << axis;
      }
    }
  }

  // Elements: n quadratic beams a segment, one element set a segment, each over three
  // consecutive nodes of its segment, numbered 1 upwards.
  const auto elements = cards_named(cards, "ELEMENT");
  ASSERT_EQ(elements.size(), static_cast<std::size_t>(KT - 1));
  int element = 0;
  for (int seg = 1; seg < KT; ++seg) {
    const DeckCard& card = *elements[static_cast<std::size_t>(seg - 1)];
    EXPECT_EQ(card.params.at("TYPE"), "B32R");
    EXPECT_EQ(card.params.at("ELSET"), "SEG" + std::to_string(seg));
    ASSERT_EQ(card.data.size(), static_cast<std::size_t>(n));
    for (int e = 0; e < n; ++e) {
      const auto& row = card.data[static_cast<std::size_t>(e)];
      ASSERT_EQ(row.size(), 4U);
      EXPECT_EQ(std::stoi(row[0]), ++element);
      const int first = deck_point_node(seg, n) + 2 * e;
      EXPECT_EQ(std::stoi(row[1]), first);
      EXPECT_EQ(std::stoi(row[2]), first + 1);
      EXPECT_EQ(std::stoi(row[3]), first + 2);
    }
  }

  // Material: E in N/mm2, Poisson's ratio 0.
  const DeckCard& material = only_card(cards, "MATERIAL");
  const DeckCard& elastic = only_card(cards, "ELASTIC");
  ASSERT_EQ(elastic.data.size(), 1U);
  expect_relative(field_number(elastic.data[0].at(0)), s.E.value() * 9.80665 / 100, 1e-14, "E");
  EXPECT_EQ(field_number(elastic.data[0].at(1)), 0.0);

  // Sections: one a segment of that segment's material; width across (1-direction,
  // global z), thickness in the plane; the bending stiffness of the record.
  const auto sections = cards_named(cards, "BEAM SECTION");
  ASSERT_EQ(sections.size(), static_cast<std::size_t>(KT - 1));
  const double k = c.section_scale;
  for (int seg = 1; seg < KT; ++seg) {
    const DeckCard& card = *sections[static_cast<std::size_t>(seg - 1)];
    EXPECT_EQ(card.params.at("ELSET"), "SEG" + std::to_string(seg));
    EXPECT_EQ(card.params.at("SECTION"), "RECT");
    EXPECT_EQ(card.params.at("MATERIAL"), material.params.at("NAME"));
    ASSERT_EQ(card.data.size(), 2U);
    const double width = field_number(card.data[0].at(0));
    const double thickness = field_number(card.data[0].at(1));
    expect_relative(width * thickness * thickness * thickness / 12, s.JX[seg].value() * 1e4, 1e-12,
                    "JX of segment " + std::to_string(seg));
    if (seg == 1) {
      EXPECT_EQ(width, s.B[1].value() * 10);
    } else {
      expect_relative(width, s.B[seg].value() * 10 * k * k * k, 1e-14, "width");
      expect_relative(thickness, s.D[seg].value() * 10 / k, 1e-14, "thickness");
    }
    ASSERT_EQ(card.data[1].size(), 3U);
    EXPECT_EQ(field_number(card.data[1][0]), 0.0);
    EXPECT_EQ(field_number(card.data[1][1]), 0.0);
    EXPECT_EQ(field_number(card.data[1][2]), 1.0);
  }

  // The root clamped, the axle and the spring end named.
  EXPECT_EQ(node_set(cards, "ROOT"), deck_point_node(KT, n));
  EXPECT_EQ(node_set(cards, "AXLE"), 1);
  EXPECT_EQ(node_set(cards, "SPRINGEND"), deck_point_node(2, n));
  const DeckCard& boundary = only_card(cards, "BOUNDARY");
  ASSERT_EQ(boundary.data.size(), 1U);
  EXPECT_EQ(boundary.data[0], (std::vector<std::string>{"ROOT", "1", "6"}));

  // One non-linear static step with automatic increments, well above 100 of them, the
  // vertical load at the axle in N, the displacements of both sets printed.
  const DeckCard& step = only_card(cards, "STEP");
  EXPECT_EQ(step.params.count("NLGEOM"), 1U);
  EXPECT_GE(std::stoi(step.params.at("INC")), 1000);
  const DeckCard& statics = only_card(cards, "STATIC");
  EXPECT_TRUE(statics.params.empty()) << "fixed increments";
  ASSERT_EQ(statics.data.size(), 1U);
  EXPECT_LT(field_number(statics.data[0].at(0)), 1.0);
  EXPECT_EQ(field_number(statics.data[0].at(1)), 1.0);
  const DeckCard& load = only_card(cards, "CLOAD");
  ASSERT_EQ(load.data.size(), 1U);
  EXPECT_EQ(load.data[0].at(0), "AXLE");
  EXPECT_EQ(load.data[0].at(1), "2");
  expect_relative(field_number(load.data[0].at(2)), c.load_kg * 9.80665, 1e-14, "load");
  const auto prints = cards_named(cards, "NODE PRINT");
  ASSERT_EQ(prints.size(), 2U);
  EXPECT_EQ(prints[0]->params.at("NSET"), "AXLE");
  EXPECT_EQ(prints[1]->params.at("NSET"), "SPRINGEND");
  for (const DeckCard* p : prints)
    EXPECT_EQ(p->data, (std::vector<std::vector<std::string>>{{"U"}}));
  EXPECT_EQ(cards.back().keyword, "END STEP");
  // The model comes before the step, the load and the output inside it.
  std::vector<std::string> order;
  for (const DeckCard& card : cards) order.push_back(card.keyword);
  const auto at = [&](const std::string& keyword) {
    return std::find(order.begin(), order.end(), keyword) - order.begin();
  };
  EXPECT_LT(at("BEAM SECTION"), at("STEP"));
  EXPECT_LT(at("BOUNDARY"), at("STEP"));
  EXPECT_LT(at("STEP"), at("STATIC"));
  EXPECT_LT(at("STATIC"), at("CLOAD"));
  EXPECT_LT(at("CLOAD"), at("NODE PRINT"));
}

INSTANTIATE_TEST_SUITE_P(
    Designs, DeckStructure,
    ::testing::Values(DeckCase{"typical_design_load", testing::kTypicalDesign, 733.0, 2, 1.0},
                      DeckCase{"typical_four_times_weight", testing::kTypicalDesign, 2400.0, 2,
                               1.0},
                      DeckCase{"glass_fibre", kGlassFibre, 878.4776190557506, 2, 1.0},
                      DeckCase{"titanium_one_element", kTitanium, 2400.0, 1, 1.0},
                      DeckCase{"titanium_fine", kTitanium, 2400.0, 4, 1.0},
                      DeckCase{"typical_slender_sections", testing::kTypicalDesign, 733.0, 2, 4.0},
                      DeckCase{"own_leg_and_material", testing::kTypicalDesign, 900.0, 2, 1.0,
                               testing::kOwnLegAndMaterial}),
    [](const ::testing::TestParamInfo<DeckCase>& info) { return std::string(info.param.name); });

TEST(Deck, SameDesignSameBytes) {
  const std::string first = calculix_deck(state_with_model(testing::kTypicalDesign), 733.0);
  EXPECT_EQ(calculix_deck(state_with_model(testing::kTypicalDesign), 733.0), first);
  // The search moves the current shape and fills the results; the deck is of the model.
  CALCSTATE searched = state_with_model(testing::kTypicalDesign);
  ASSERT_EQ(search_design_load(searched), Ending::Converged);
  EXPECT_EQ(calculix_deck(searched, 733.0), first);
  // Another load or another design is another deck.
  EXPECT_NE(calculix_deck(state_with_model(testing::kTypicalDesign), 734.0), first);
  EXPECT_NE(calculix_deck(state_with_model(kGlassFibre), 733.0), first);
}

// Whatever geometry and material the record holds is what the deck models: here a
// record changed after GEOMETRY, as an own geometry or material would leave it.
TEST(Deck, ModelsTheRecordsOwnGeometryAndMaterial) {
  CALCSTATE s = state_with_model(testing::kTypicalDesign);
  s.E = 1234567.0;
  s.X0[5] = 50.5;
  s.Y0[5] = 12.25;
  s.JX[1] = 2000.0;
  s.B[3] = 5.5;
  s.D[3] = 1.75;
  s.JX[3] = 5.5 * 1.75 * 1.75 * 1.75 / 12;
  const std::string deck = calculix_deck(s, 700.0);
  EXPECT_NE(deck.find("parmat=3; spring of a material of the design's own"), std::string::npos);
  EXPECT_NE(calculix_deck(state_with_model(testing::kTypicalDesign), 700.0)
                .find("parmat=3; spring of steel"),
            std::string::npos);
  const std::vector<DeckCard> cards = read_deck_cards(deck);
  const DeckCard& nodes = only_card(cards, "NODE");
  const auto& point5 = nodes.data.at(static_cast<std::size_t>(deck_point_node(5) - 1));
  EXPECT_EQ(field_number(point5.at(1)), 505.0);
  EXPECT_EQ(field_number(point5.at(2)), 122.5);
  expect_relative(field_number(only_card(cards, "ELASTIC").data.at(0).at(0)),
                  1234567.0 * 9.80665 / 100, 1e-14, "E");
  const auto sections = cards_named(cards, "BEAM SECTION");
  const double stub_b = field_number(sections.at(0)->data.at(0).at(0));
  const double stub_h = field_number(sections.at(0)->data.at(0).at(1));
  expect_relative(stub_b * stub_h * stub_h * stub_h / 12, 2000.0e4, 1e-12, "stub JX");
  EXPECT_EQ(field_number(sections.at(2)->data.at(0).at(0)), 55.0);
  EXPECT_EQ(field_number(sections.at(2)->data.at(0).at(1)), 17.5);
}

// Every unit and choice is said in the deck itself, next to the cards it concerns.
TEST(Deck, CommentsSayTheUnitsAndChoices) {
  const std::string deck = calculix_deck(state_with_model(testing::kTypicalDesign), 733.0);
  for (const char* text :
       {"length mm, force N, stress and modulus N/mm2", "1 kgf = 9.80665 N", "Poisson's ratio 0",
        "B32R", "NLGEOM", "automatic increments", "1000", "JX = 1000 cm4", "thickness D", "width B",
        "clamped", "9.80665 / 100", "733 kgf"}) {
    EXPECT_NE(deck.find(text), std::string::npos) << text;
  }
  // Each group of cards is introduced by a comment line.
  std::stringstream in(deck);
  std::string line, before;
  int introduced = 0;
  while (std::getline(in, line)) {
    for (const char* card :
         {"*NODE, ", "*MATERIAL", "*BOUNDARY", "*STEP", "*CLOAD", "*NODE PRINT, NSET=AXLE",
          "*BEAM SECTION, ELSET=SEG1,", "*ELEMENT, TYPE=B32R, ELSET=SEG1"}) {
      if (line.rfind(card, 0) == 0 && line != "*ELEMENT, TYPE=B32R, ELSET=SEG10" &&
          line != "*ELEMENT, TYPE=B32R, ELSET=SEG11") {
        EXPECT_EQ(before.rfind("** ", 0), 0U) << "no comment above " << line;
        ++introduced;
      }
    }
    before = line;
  }
  EXPECT_EQ(introduced, 8);
}

}  // namespace
}  // namespace vimtak::check
