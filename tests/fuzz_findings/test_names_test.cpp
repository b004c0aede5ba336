// The fuzz findings' test names, as CTest discovers them from `--gtest_list_tests`,
// are the same from one listing to the next: every row is named, and no printed value
// holds what differs between runs (addresses of the heap).
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

namespace {

std::string listing(const std::string& program) {
  std::string text;
  FILE* list = ::popen((program + " --gtest_list_tests").c_str(), "r");
  if (list == nullptr) return text;
  char block[4096];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, list)) > 0;) text.append(block, n);
  EXPECT_EQ(::pclose(list), 0) << program;
  return text;
}

TEST(FindingNames, AreTheSameInTwoDiscoveries) {
  for (const char* program : {VIMTAK_ANSWER_READER_FINDINGS, VIMTAK_NUMBER_FIELD_FINDINGS}) {
    SCOPED_TRACE(program);
    const std::string first = listing(program);
    EXPECT_NE(first.find("# GetParam() = "), std::string::npos) << "the listing holds the rows";
    EXPECT_EQ(first, listing(program));
    EXPECT_EQ(first.find("-byte object"), std::string::npos) << "a row printed as raw bytes";
  }
}

}  // namespace
