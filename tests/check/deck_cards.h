// Reading a deck back as the solver does: keyword cards with their parameters and
// data lines, comments (**) skipped. For checking a deck's structure in tests.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vimtak::testing {

struct DeckCard {
  std::string keyword;                         // upper case, without the '*'
  std::map<std::string, std::string> params;   // NAME=VALUE, or NAME -> ""
  std::vector<std::vector<std::string>> data;  // the fields of every data line
};

std::vector<DeckCard> read_deck_cards(const std::string& deck);

// The cards with `keyword`, in order.
std::vector<const DeckCard*> cards_named(const std::vector<DeckCard>& cards,
                                         const std::string& keyword);

double field_number(const std::string& field);

}  // namespace vimtak::testing
