// The first line of a result file: the grid's fingerprint, the version, the number of
// designs and the shard, written and read back; the reader of existing files.
#include "sweep/result_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/version.h"
#include "support/temp_dir.h"

namespace vimtak::sweep {
namespace {

TEST(Fingerprint, IsTheCrc64OfXz) {
  EXPECT_EQ(crc64_text("123456789"), "995dc9bbdf1939fa");  // the published check value
  EXPECT_EQ(crc64_text(""), "0000000000000000");
}

TEST(Fingerprint, NamesTheDesignFilesBytesAndTheVersion) {
  const std::string designs = "prpos,gs,skr,po,parmat,deln,delk,bn,bk\n1,600,10,2,3,20,12,60,40\n";
  const GridMark mark = grid_mark(designs, 1, Shard{});
  EXPECT_EQ(mark.version, kVersion);
  EXPECT_EQ(mark.fingerprint, crc64_text(designs + '\0' + kVersion));
  EXPECT_EQ(grid_mark(designs, 1, Shard{2, 3}).fingerprint, mark.fingerprint);
  EXPECT_NE(grid_mark(designs + "\n", 1, Shard{}).fingerprint, mark.fingerprint);
  EXPECT_NE(grid_mark(designs.substr(0, designs.size() - 2) + "1\n", 1, Shard{}).fingerprint,
            mark.fingerprint);
}

TEST(FirstLine, IsWrittenAndReadBack) {
  const GridMark whole{"1.1.0", "3f09c2a81d77e6b4", 234, Shard{}};
  const GridMark shard{"1.1.0", "3f09c2a81d77e6b4", 234, Shard{2, 7}};
  EXPECT_EQ(first_line(whole), "# vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs\n");
  EXPECT_EQ(first_line(shard),
            "# vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs shard 2/7\n");
  for (const GridMark& mark : {whole, shard}) {
    std::string line = first_line(mark);
    line.pop_back();
    EXPECT_EQ(read_first_line(line), mark) << line;
  }
  EXPECT_TRUE(whole.same_grid(shard));
  EXPECT_FALSE(whole.same_grid(GridMark{"1.2.0", "3f09c2a81d77e6b4", 234, Shard{}}));
  EXPECT_FALSE(whole.same_grid(GridMark{"1.1.0", "3f09c2a81d77e6b5", 234, Shard{}}));
  EXPECT_FALSE(whole.same_grid(GridMark{"1.1.0", "3f09c2a81d77e6b4", 233, Shard{}}));
}

TEST(FirstLine, AnythingElseIsNoMark) {
  for (const char* line :
       {"", "design,prpos", "# vimtak-sweep", "# vimtak-sweep 1.1.0 grid 3f09 of 234 designs",
        "# vimtak-sweep 1.1.0 grid 3F09C2A81D77E6B4 of 234 designs",
        "# vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 0234 designs",
        "# vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234",
        "# vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs shard 8/7",
        "# vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs shard 1/1",
        "# vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs shard 2/7 more",
        "# cut short: interrupted after 12 of 1000 designs"})
    EXPECT_EQ(read_first_line(line), std::nullopt) << line;
}

TEST(Rows, GiveTheirDesignNumberAndCells) {
  EXPECT_EQ(design_number_of("17,1,600", ',', 20), 17u);
  EXPECT_EQ(design_number_of("17;1;600", ';', 20), 17u);
  EXPECT_EQ(design_number_of("17", ',', 20), 17u);
  for (const char* row : {"21,1", "0,1", "017,1", "+1,1", "x,1", ",1", ""})
    EXPECT_EQ(design_number_of(row, ',', 20), std::nullopt) << row;
  EXPECT_EQ(cell_count("1,2,,", ','), 4u);
  EXPECT_EQ(cell_count("1,2;3", ';'), 2u);
  EXPECT_TRUE(is_cut_short_line("# cut short: interrupted after 12 of 1000 designs"));
  EXPECT_FALSE(is_cut_short_line("# vimtak-sweep 1.1.0"));
}

TEST(ResultLines, SayWhichLineLacksItsLineFeedAndWhereEachEnds) {
  vimtak::testing::TempDir temp("result-lines");
  const std::filesystem::path path = temp.path() / "r.csv";
  std::ofstream(path, std::ios::binary) << "first\nsecond\n\nlast";
  ResultLines lines(path.string());
  ASSERT_TRUE(lines.opened());
  struct Seen {
    std::string line;
    bool ended;
    std::uint64_t end;
  };
  const Seen expected[] = {
      {"first", true, 6}, {"second", true, 13}, {"", true, 14}, {"last", false, 18}};
  for (const Seen& e : expected) {
    ASSERT_TRUE(lines.next());
    EXPECT_EQ(lines.line(), e.line);
    EXPECT_EQ(lines.ended(), e.ended) << e.line;
    EXPECT_EQ(lines.end_offset(), e.end) << e.line;
  }
  EXPECT_FALSE(lines.next());
  EXPECT_FALSE(lines.failed());
  EXPECT_EQ(lines.number(), 4);
  EXPECT_FALSE(ResultLines((temp.path() / "none.csv").string()).opened());
}

}  // namespace
}  // namespace vimtak::sweep
