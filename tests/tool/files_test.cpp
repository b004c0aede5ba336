// The tools' one way to read a file and one way to replace files.
#include "tool/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace vimtak::tool {
namespace {

namespace fs = std::filesystem;

// Runs read_file(), replace_file() and replace_files() on real files in a temporary folder and
// compares bytes, messages and permissions. Results are read back through contents(), which uses a
// plain stream so that a check on writing does not lean on read_file().
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ToolFiles, ReadsEveryByteOrSaysWhy) {
  testing::TempDir dir;
  const fs::path file = dir.path() / "design.csv";
  std::string bytes(200000, '\0');
  // Multiplying by 7 runs through all 256 byte values, zero and newline among them, so a read that
  // stops at either would show.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  // The unnamed stream is closed at the end of this statement, so every byte is in the file before
  // it is read.
  std::ofstream(file, std::ios::binary) << bytes;
  const Result<std::string> read = read_file(file.string());
  ASSERT_TRUE(read.is_ok());
  EXPECT_EQ(*read, bytes);

  struct FailureCase {
    std::string path;
    std::string message;
  };
  // On Linux a directory can be opened for reading and fails only at the read itself, so the two
  // cases fail at different steps.
  const FailureCase failures[] = {
      {(dir.path() / "missing").string(), "No such file or directory"},
      {dir.path().string(), "Is a directory"},
  };
  for (const FailureCase& c : failures) {
    const Result<std::string> failed = read_file(c.path);
    ASSERT_FALSE(failed.is_ok()) << c.path;
    EXPECT_EQ(failed.outcome().failure(), Failure::Failed);
    EXPECT_EQ(failed.outcome().message(), "cannot read " + c.path + ": " + c.message);
    // A caller's own words for the file stand in for its path.
    EXPECT_EQ(read_file(c.path, "the report 'r'").outcome().message(),
              "cannot read the report 'r': " + c.message);
  }
}

TEST(ToolFiles, ReplacesEveryFileOrNone) {
  testing::TempDir dir;
  const fs::path first = dir.path() / "a.json";
  const fs::path second = dir.path() / "sub" / "b.svg";  // its folder does not exist
  std::ofstream(first) << "old";
  // The first file could be written and the second cannot, so a.json must keep "old" although it
  // comes first.
  const FileContents files[] = {{first.string(), "new a"}, {second.string(), "new b"}};
  const Outcome failed = replace_files(files);
  EXPECT_EQ(failed.failure(), Failure::Failed);
  EXPECT_EQ(failed.message(), "cannot write " + second.string() + ": No such file or directory");
  EXPECT_EQ(contents(first), "old");
  // One entry, a.json: the failed attempt leaves no temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

  // The optional third member replaces the path in the message, as the last argument of
  // replace_file() does.
  const FileContents named[] = {{first.string(), "new a"},
                                {second.string(), "new b", "the picture 'b.svg'"}};
  EXPECT_EQ(replace_files(named).message(),
            "cannot write the picture 'b.svg': No such file or directory");
  EXPECT_EQ(replace_file(second.string(), "new b", "the picture 'b.svg'").message(),
            "cannot write the picture 'b.svg': No such file or directory");
  EXPECT_EQ(contents(first), "old");

  // With the folder made, the same `files` succeed, so its absence was the only obstacle.
  fs::create_directory(dir.path() / "sub");
  EXPECT_TRUE(replace_files(files).is_ok());
  EXPECT_EQ(contents(first), "new a");
  EXPECT_EQ(contents(second), "new b");
}

TEST(ToolFiles, AReplacedFileKeepsThePermissionsOfTheOldOne) {
  testing::TempDir dir;
  const fs::path file = dir.path() / "answers.txt";
  std::ofstream(file) << "old";
  ::chmod(file.c_str(), 0600);
  // 0600 is narrower than the 0644 a new file gets under the common umask 022, so permissions that
  // were not carried over would show.
  ASSERT_TRUE(replace_file(file.string(), "new").is_ok());
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask strips the file type bits from st_mode.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(contents(file), "new");
}

}  // namespace
}  // namespace vimtak::tool
