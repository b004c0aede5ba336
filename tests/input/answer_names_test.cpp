// The one table of the nine answers: the dialog's order, each answer stored where the
// method reads it, with its kind.
#include "input/answer_names.h"

#include <gtest/gtest.h>

#include <string>

namespace vimtak {
namespace {

TEST(AnswerNames, NameEveryAnswerInTheDialogsOrderAndStoreItWhereTheMethodReadsIt) {
  struct Row {
    // Exactly one of the two member pointers is set in each row; the null one selects the branch
    // that checks the kind and the stored field.
    std::string_view name;
    long double value;
    double DesignAnswers::*real;
    std::int16_t DesignAnswers::*integer;
  };
  // The nine values all differ, so an answer stored in another's field shows up, and each is exact
  // in a double, so the comparisons need no tolerance.
  const Row rows[] = {
      {"prpos", 1, nullptr, &DesignAnswers::prpos},   {"gs", 600.5L, &DesignAnswers::gs, nullptr},
      {"skr", 10.25L, &DesignAnswers::skr, nullptr},  {"po", 2.5L, &DesignAnswers::po, nullptr},
      {"parmat", 3, nullptr, &DesignAnswers::parmat}, {"deln", 20, &DesignAnswers::deln, nullptr},
      {"delk", 12, &DesignAnswers::delk, nullptr},    {"bn", 60, &DesignAnswers::bn, nullptr},
      {"bk", 40, &DesignAnswers::bk, nullptr},
  };
  // A fatal check, because the loop counts by the table's size and would index past the rows if
  // the table were longer.
  ASSERT_EQ(std::size(rows), kAnswerNames.size());
  for (std::size_t i = 0; i < kAnswerNames.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(std::string(row.name));
    EXPECT_EQ(kAnswerNames[i].name, row.name);
    const AnswerName* answer = answer_named(row.name);
    // Compares addresses: the lookup must give the table's own entry, and a null must stop the
    // test before the dereference below.
    ASSERT_EQ(answer, &kAnswerNames[i]);
    DesignAnswers answers;
    store_answer(answers, *answer, row.value);
    if (row.integer != nullptr) {
      EXPECT_EQ(answer->kind, AnswerKind::Integer);
      EXPECT_EQ(answers.*row.integer, static_cast<std::int16_t>(row.value));
    } else {
      EXPECT_EQ(answer->kind, AnswerKind::Real);
      EXPECT_EQ(answers.*row.real, static_cast<double>(row.value));
    }
    // Integer answers come back as double too: parmat is held as 3 and read as 3.0.
    EXPECT_EQ(answer_value(answers, *answer), static_cast<double>(row.value));
  }
  // The lookup is case-sensitive, and an unknown name gives null.
  EXPECT_EQ(answer_named("GS"), nullptr);
  EXPECT_EQ(answer_named("xn"), nullptr);
}

TEST(AnswerNames, ARealAnswerIsRoundedOnceToDouble) {
  DesignAnswers answers;
  const long double extended = 0.1L;  // not a double
  store_answer(answers, *answer_named("gs"), extended);
  // A detour through float would fail here, giving about 0.1000000015.
  EXPECT_EQ(answers.gs, static_cast<double>(extended));
}

TEST(AnswerNames, OnlyOneIsTheOperationalLanding) {
  EXPECT_TRUE(is_operational_landing(1));
  for (const std::int16_t other : {0, 2, -1, 32767}) EXPECT_FALSE(is_operational_landing(other));
}

}  // namespace
}  // namespace vimtak
