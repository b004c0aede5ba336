/*
 * Splits deck text line by line into keyword cards, each collecting the data lines that follow it
 * until the next keyword. Tests then pick cards by keyword and turn their text fields into
 * numbers. Malformed input is reported through non-fatal gtest expectations, so parsing carries on
 * after a failure.
 */
#include "check/deck_cards.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace vimtak::testing {
namespace {

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// An empty field between commas is kept, but a trailing comma adds none: "1,,2," gives "1", "",
// "2".
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) out.push_back(trimmed(field));
  return out;
}

}  // namespace

std::vector<DeckCard> read_deck_cards(const std::string& deck) {
  std::vector<DeckCard> cards;
  std::stringstream in(deck);
  std::string line;
  while (std::getline(in, line)) {
    // Must come before the keyword test, since a comment also starts with '*'.
    if (line.rfind("**", 0) == 0) continue;
    if (line.rfind('*', 0) == 0) {
      DeckCard card;
      std::vector<std::string> parts = fields(line.substr(1));
      card.keyword = parts.at(0);
      for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::size_t eq = parts[i].find('=');
        if (eq == std::string::npos)
          card.params[parts[i]] = "";
        else
          card.params[parts[i].substr(0, eq)] = parts[i].substr(eq + 1);
      }
      cards.push_back(card);
    } else {
      EXPECT_FALSE(cards.empty()) << "data before the first keyword: " << line;
      if (!cards.empty()) cards.back().data.push_back(fields(line));
    }
  }
  return cards;
}

// The pointers refer into `cards`, which must outlive them and not be resized.
std::vector<const DeckCard*> cards_named(const std::vector<DeckCard>& cards,
                                         const std::string& keyword) {
  std::vector<const DeckCard*> out;
  for (const DeckCard& card : cards)
    if (card.keyword == keyword) out.push_back(&card);
  return out;
}

double field_number(const std::string& field) {
  char* end = nullptr;
  const double value = std::strtod(field.c_str(), &end);
  // The empty check is needed because strtod on "" also stops at the terminator.
  EXPECT_TRUE(!field.empty() && *end == '\0') << "not a number: '" << field << "'";
  EXPECT_LE(field.size(), 20U) << "wider than ccx's 20-character field: " << field;
  return value;
}

}  // namespace vimtak::testing
