// The grid's mark of a result file: the fingerprint, the version, the number of designs
// and the shard, written into the companion file and read back, or read from the first
// line of a file of version 1.1.0; the reader of existing files.
#include "sweep/result_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/version.h"
#include "support/temp_dir.h"

namespace vimtak::sweep {
namespace {

namespace fs = std::filesystem;

// Pins down how a result file is tied to the grid of designs it came from. grid_mark makes a mark
// from the design file's bytes, companion_text writes it out, and grid_of_file finds it again,
// first in the table's own first line and otherwise in the companion beside it. TableSum adds a
// size and checksum, with which a checked read refuses a table that its companion does not
// describe. The last tests cover the helpers that take an existing file apart into lines, design
// numbers and cells.
TEST(Fingerprint, IsTheCrc64OfXz) {
  EXPECT_EQ(crc64_text("123456789"), "995dc9bbdf1939fa");  // the published check value
  EXPECT_EQ(crc64_text(""), "0000000000000000");
}

TEST(Fingerprint, NamesTheDesignFilesBytesAndTheVersion) {
  const std::string designs = "prpos,gs,skr,po,parmat,deln,delk,bn,bk\n1,600,10,2,3,20,12,60,40\n";
  const GridMark mark = grid_mark(designs, 1, Shard{});
  EXPECT_EQ(mark.version, kVersion);
  // The '\0' is added as a char, so one zero byte stands between the designs and the version; a
  // string literal "\0" would add nothing. The shard is not part of the sum, so that all shards of
  // a grid share its fingerprint.
  EXPECT_EQ(mark.fingerprint, crc64_text(designs + '\0' + kVersion));
  EXPECT_EQ(grid_mark(designs, 1, Shard{2, 3}).fingerprint, mark.fingerprint);
  EXPECT_NE(grid_mark(designs + "\n", 1, Shard{}).fingerprint, mark.fingerprint);
  // Drops the final "0\n" and adds "1\n", so the last input changes from 40 to 41 while the length
  // stays the same.
  EXPECT_NE(grid_mark(designs.substr(0, designs.size() - 2) + "1\n", 1, Shard{}).fingerprint,
            mark.fingerprint);
}

// These two marks differ only in their shard, so they name the same grid. The expected texts below
// spell out their values, and also the 24 bytes of kTable (16 for the header line, 8 for the row),
// so a change here must be carried through there.
const GridMark kWhole{"1.1.0", "3f09c2a81d77e6b4", 234, Shard{}};
const GridMark kShard{"1.1.0", "3f09c2a81d77e6b4", 234, Shard{2, 7}};
const std::string kTable = "design,prpos,gs\n1,1,600\n";

TableSum sum_of(std::string_view bytes) {
  TableSum sum;
  sum.add(bytes);
  return sum;
}

TEST(TableSum, IsTheSizeAndCrc64OfTheBytesAddedPieceByPiece) {
  EXPECT_EQ(sum_of("123456789").line(), "table 9 bytes crc64 995dc9bbdf1939fa\n");
  EXPECT_EQ(TableSum().line(), "table 0 bytes crc64 0000000000000000\n");
  TableSum pieces;
  // The empty piece must change neither the size nor the checksum.
  for (const char* piece : {"1", "2345", "", "6789"}) pieces.add(piece);
  EXPECT_EQ(pieces.line(), sum_of("123456789").line());
}

// A folder with a result file r.csv and, unless it is empty, the companion's text.
class Folder {
 public:
  explicit Folder(const std::string& companion) {
    // Only the companion is written, not r.csv: the tests hand the table's bytes to grid_of_file
    // themselves. The member temp_ is built before this body runs, so path() can be used here. The
    // temporary stream is closed at the end of the statement, which puts the text in the file
    // before a test reads it.
    if (!companion.empty()) std::ofstream(path() + ".sweep", std::ios::binary) << companion;
  }
  std::string path() const { return (temp_.path() / "r.csv").string(); }

 private:
  vimtak::testing::TempDir temp_{"result-file"};
};

TEST(Companion, NamesTheGridAndIsReadBack) {
  EXPECT_EQ(companion_path_of("shards/3.csv"), "shards/3.csv.sweep");
  const std::string table = "table 24 bytes crc64 " + crc64_text(kTable) + "\n";
  EXPECT_EQ(companion_text(kWhole), "vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs\n");
  EXPECT_EQ(companion_text(kShard, sum_of(kTable)),
            "vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs shard 2/7\n" + table);
  EXPECT_EQ(companion_text(kShard, sum_of(kTable), 12, 34),
            "vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs shard 2/7\n" + table +
                "cut short: interrupted after 12 of 34 designs\n");
  struct Case {
    std::string companion;
    GridMark mark;
  };
  // The mark must be found whether or not lines about the table or an interruption follow it. The
  // first two texts have no table line, so even a checked read has nothing to compare and accepts
  // them.
  const Case cases[] = {{companion_text(kWhole), kWhole},
                        {companion_text(kShard), kShard},
                        {companion_text(kWhole, sum_of(kTable)), kWhole},
                        {companion_text(kShard, sum_of(kTable), 12, 34), kShard}};
  for (const Case& c : cases) {
    const Folder folder(c.companion);
    for (TableCheck check : {TableCheck::Checked, TableCheck::Unchecked}) {
      const tool::Result<FileGrid> grid = grid_of_file(folder.path(), kTable, check);
      ASSERT_TRUE(grid) << grid.outcome().message();
      EXPECT_EQ(grid->mark, c.mark) << c.companion;
      EXPECT_FALSE(grid->in_first_line);
    }
  }
  EXPECT_TRUE(kWhole.same_grid(kShard));
  // Each of these changes one of version, fingerprint and number of designs; a difference in any
  // one makes it another grid.
  EXPECT_FALSE(kWhole.same_grid(GridMark{"1.2.0", "3f09c2a81d77e6b4", 234, Shard{}}));
  EXPECT_FALSE(kWhole.same_grid(GridMark{"1.1.0", "3f09c2a81d77e6b5", 234, Shard{}}));
  EXPECT_FALSE(kWhole.same_grid(GridMark{"1.1.0", "3f09c2a81d77e6b4", 233, Shard{}}));
}

// A table changed after its companion was written (a row edited, the file cut, another
// study's file copied over it) is not the table that the companion describes.
TEST(Companion, OfAnotherTableIsRefusedWhereTheTableIsChecked) {
  const Folder folder(companion_text(kShard, sum_of(kTable), 12, 34));
  // The first table has 601 in place of 600 and is still 24 bytes long, so only the checksum tells
  // it apart. The others lose the last line feed, gain a row, or are empty.
  for (const std::string& other :
       {std::string("design,prpos,gs\n1,1,601\n"), kTable.substr(0, kTable.size() - 1),
        kTable + "2,1,600\n", std::string()}) {
    const tool::Result<FileGrid> grid = grid_of_file(folder.path(), other, TableCheck::Checked);
    ASSERT_FALSE(grid) << other;
    EXPECT_EQ(grid.outcome().failure(), tool::Failure::BadInput);
    EXPECT_EQ(grid.outcome().message(), folder.path() + " is not the table that " + folder.path() +
                                            ".sweep describes (24 bytes crc64 " +
                                            crc64_text(kTable) +
                                            "): it was changed or replaced after it was written");
    // Without the check the same bytes pass, since the companion itself is well formed.
    EXPECT_TRUE(grid_of_file(folder.path(), other, TableCheck::Unchecked)) << other;
  }
}

TEST(Companion, ThatNamesNoGridIsRefusedWithItsName) {
  // The mark has one exact spelling: 16 lower-case hex digits, a count without leading zeros, and
  // a line feed at the end. A shard's index may not exceed its count, and 1/1 is refused because
  // the whole grid is written with no shard at all. The "# " form belongs in a table's first line,
  // not in a companion.
  for (const char* text :
       {"\n", "design,prpos\n", "vimtak-sweep\n", "vimtak-sweep 1.1.0 grid 3f09 of 234 designs\n",
        "vimtak-sweep 1.1.0 grid 3F09C2A81D77E6B4 of 234 designs\n",
        "vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 0234 designs\n",
        "vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234\n",
        "vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs shard 8/7\n",
        "vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs shard 1/1\n",
        "vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs shard 2/7 more\n",
        "vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs",  // cut off its line feed
        "# vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs\n",
        "cut short: interrupted after 12 of 1000 designs\n"}) {
    const Folder folder(text);
    const tool::Result<FileGrid> grid = grid_of_file(folder.path(), kTable, TableCheck::Checked);
    ASSERT_FALSE(grid) << text;
    EXPECT_EQ(grid.outcome().failure(), tool::Failure::BadInput);
    EXPECT_EQ(grid.outcome().message(), folder.path() + ": not a result file of vimtak-sweep (" +
                                            folder.path() + ".sweep names no grid)")
        << text;
  }
}

TEST(Companion, ThatIsMissingOrUnreadableIsSaid) {
  const Folder none("");
  const tool::Result<FileGrid> missing = grid_of_file(none.path(), kTable, TableCheck::Checked);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.outcome().failure(), tool::Failure::BadInput);
  EXPECT_EQ(missing.outcome().message(), none.path() + ": not a result file of vimtak-sweep (no " +
                                             none.path() + ".sweep beside it names its grid)");

  // A directory in the companion's place makes reading fail whatever rights the user has. This is
  // reported as Failed, not as the BadInput of a missing companion, and it must be created after
  // the first call, which needs the name to be free.
  fs::create_directory(none.path() + ".sweep");
  const tool::Result<FileGrid> folder = grid_of_file(none.path(), kTable, TableCheck::Checked);
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.outcome().failure(), tool::Failure::Failed);
  EXPECT_EQ(folder.outcome().message(), "cannot read " + none.path() + ".sweep: Is a directory");
}

// A file of version 1.1.0 names its grid in its first line, behind "# ": that line
// counts, whatever companion lies beside it.
TEST(FirstLineOf110, NamesTheGridWhateverLiesBeside) {
  // This companion names a grid of 5 designs and the first lines below one of 234, so the count
  // shows which of the two was used.
  const Folder other(companion_text(GridMark{"1.1.0", "0000000000000000", 5, Shard{}}));
  for (const GridMark& mark : {kWhole, kShard}) {
    const std::string file = "# " + companion_text(mark) + kTable;
    const tool::Result<FileGrid> grid = grid_of_file(other.path(), file, TableCheck::Checked);
    ASSERT_TRUE(grid) << file;
    EXPECT_EQ(grid->mark, mark) << file;
    EXPECT_TRUE(grid->in_first_line);
  }
  // Anything else is no mark of 1.1.0: the companion names the grid.
  for (const char* file :
       {"", "design,prpos\n", "# vimtak-sweep\n",
        "#vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs\n",
        "# vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs shard 2/7 x\n",
        "# vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs",  // cut off its line feed
        "# cut short: interrupted after 12 of 1000 designs\n"}) {
    // A first line that is not an exact mark is not an error: the search goes on to the companion,
    // even where the line only lacks its line feed.
    const tool::Result<FileGrid> grid = grid_of_file(other.path(), file, TableCheck::Checked);
    ASSERT_TRUE(grid) << file;
    EXPECT_EQ(grid->mark.designs, 5u) << file;
    EXPECT_FALSE(grid->in_first_line) << file;
  }
  EXPECT_TRUE(is_cut_short_line_of_1_1_0("# cut short: interrupted after 12 of 1000 designs"));
  EXPECT_FALSE(is_cut_short_line_of_1_1_0("cut short: interrupted after 12 of 1000 designs"));
  EXPECT_FALSE(is_cut_short_line_of_1_1_0("# vimtak-sweep 1.1.0"));
}

TEST(Rows, GiveTheirDesignNumberAndCells) {
  EXPECT_EQ(design_number_of("17,1,600", ',', 20), 17u);
  EXPECT_EQ(design_number_of("17;1;600", ';', 20), 17u);
  EXPECT_EQ(design_number_of("17", ',', 20), 17u);
  // With 20 designs, 21 and 0 are out of range. A leading zero or a sign is refused too, so a
  // number has a single accepted spelling.
  for (const char* row : {"21,1", "0,1", "017,1", "+1,1", "x,1", ",1", ""})
    EXPECT_EQ(design_number_of(row, ',', 20), std::nullopt) << row;
  // Three separators make four cells; the empty one after the last separator counts.
  EXPECT_EQ(cell_count("1,2,,", ','), 4u);
  EXPECT_EQ(cell_count("1,2;3", ';'), 2u);
}

TEST(ResultLines, SayWhichLineLacksItsLineFeedAndWhereEachEnds) {
  vimtak::testing::TempDir temp("result-lines");
  const fs::path path = temp.path() / "r.csv";
  std::ofstream(path, std::ios::binary) << "first\nsecond\n\nlast";
  tool::Result<ResultLines> read = ResultLines::read(path.string());
  ASSERT_TRUE(read) << read.outcome().message();
  ResultLines& lines = *read;
  struct Seen {
    std::string line;
    bool ended;
    std::uint64_t end;
  };
  // The end offset counts bytes up to and including the line feed: 6 for "first\n", then 6 + 7 =
  // 13, then 14 for the empty line. The last line has no line feed, so it ends at the file's size,
  // 14 + 4 = 18.
  const Seen expected[] = {
      {"first", true, 6}, {"second", true, 13}, {"", true, 14}, {"last", false, 18}};
  for (const Seen& e : expected) {
    ASSERT_TRUE(lines.next());
    EXPECT_EQ(lines.line(), e.line);
    EXPECT_EQ(lines.ended(), e.ended) << e.line;
    EXPECT_EQ(lines.end_offset(), e.end) << e.line;
  }
  EXPECT_FALSE(lines.next());
  // The failed call to next does not advance the line number.
  EXPECT_EQ(lines.number(), 4);

  ResultLines ended(std::string("a\n"));
  ASSERT_TRUE(ended.next());
  EXPECT_TRUE(ended.ended());
  EXPECT_FALSE(ended.next()) << "no empty line after the last line feed";
  EXPECT_FALSE(ResultLines(std::string()).next());

  const tool::Result<ResultLines> none = ResultLines::read((temp.path() / "none.csv").string());
  ASSERT_FALSE(none);
  EXPECT_EQ(none.outcome().message(),
            "cannot read " + (temp.path() / "none.csv").string() + ": No such file or directory");
}

}  // namespace
}  // namespace vimtak::sweep
