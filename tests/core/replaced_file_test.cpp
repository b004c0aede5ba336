// ReplacedFile: the target is replaced whole or stays as it was, and no temporary
// file outlives the object, under the failures a user meets (a file-size limit, a
// folder the user may not write, a write that fails).
#include "core/replaced_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/program_start.h"
#include "support/temp_dir.h"

namespace vimtak {
namespace {

namespace fs = std::filesystem;

// The tests put known bytes in a temporary folder, take a ReplacedFile through open, write and
// commit (or stop short of the commit), then check the target's bytes and the folder's names with
// the helpers here. Comparing the whole list of names is what reveals a temporary left behind.
// Calls return 0 or an errno value. Tests that change limits, the user or standard output do so in
// a child process, because such changes would last for the rest of the test run.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The stream is a temporary destroyed at the end of the statement, so the bytes are in the file
// when this returns. An existing file is truncated first.
void put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A directory is listed in no particular order, so the names are sorted to be compared with a
// fixed list.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs `body` in a child process; its exit status, or -1 when a signal ended it.
int in_child(const std::function<int()>& body) {
  const pid_t child = ::fork();
  // _exit runs no destructors of the parent's objects copied by the fork, so the child does not
  // remove the test's folder. Objects local to the body are destroyed as it returns, so a
  // ReplacedFile in it still cleans up. An exit status keeps 8 bits, so the body must return
  // values from 0 to 255.
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ReplacedFileTest : public ::testing::Test {
 protected:
  testing::TempDir dir_;
  // Initialised from dir_, so it has to be declared after it.
  fs::path target_ = dir_.path() / "picture.svg";
};

TEST_F(ReplacedFileTest, CommitReplacesTheTargetWholeAndLeavesNoTemporary) {
  put(target_, "old picture");
  ReplacedFile out(target_.string());
  ASSERT_EQ(out.open(), 0);
  EXPECT_NE(out.written_path(), target_.string());
  // A rename is atomic only within one file system, which a temporary in the same folder ensures.
  EXPECT_EQ(fs::path(out.written_path()).parent_path(), dir_.path()) << "in the target's folder";
  // Descriptors 0 to 2 are the standard streams; close-on-exec keeps the file from programs
  // started meanwhile.
  EXPECT_GT(out.fd(), 2);
  EXPECT_NE(::fcntl(out.fd(), F_GETFD) & FD_CLOEXEC, 0);
  ASSERT_EQ(out.write("new "), 0);
  EXPECT_EQ(contents(target_), "old picture") << "the target is untouched until the commit";
  ASSERT_EQ(out.write("picture"), 0);
  ASSERT_EQ(out.commit(), 0);
  EXPECT_EQ(contents(target_), "new picture");
  EXPECT_EQ(names_in(dir_.path()), std::vector<std::string>{"picture.svg"});
}

// A reader beside the writer, as a viewer that reloads a picture while a tool replaces
// it again and again: each time it opens the target, the target is there and holds one
// version whole, never none and never part of one.
TEST_F(ReplacedFileTest, AReaderBesideItAlwaysFindsTheTargetWhole) {
  constexpr int kReplacements = 1500;
  constexpr std::size_t kSize = 6000;  // more than one page, written in one piece
  // Each version is one letter repeated, and neighbours differ: version 1 is all 'b', version 2
  // all 'c', version 1500 all 's' (1500 % 26 = 18). A mixture of two versions in turn therefore
  // shows as two letters.
  const auto version = [](int k) { return std::string(kSize, static_cast<char>('a' + k % 26)); };
  // The target must exist before the reader starts, or its first opens would count as missing.
  put(target_, version(0));
  std::atomic<bool> writing{true};
  long reads = 0;
  // The reader thread alone changes these counts, and they are checked only after the join, so
  // they need not be atomic.
  long missing = 0;
  long torn = 0;
  std::thread reader([&] {
    std::string bytes;
    while (writing.load()) {
      const int fd = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC);
      ++reads;
      if (fd < 0) {
        ++missing;
        continue;
      }
      bytes.clear();
      char block[8192];
      for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;)
        bytes.append(block, static_cast<std::size_t>(n));
      ::close(fd);
      // The size is compared first, so front() is not called on an empty string.
      const bool whole =
          bytes.size() == kSize && bytes.find_first_not_of(bytes.front()) == std::string::npos;
      if (!whole) ++torn;
    }
  });
  int failed = 0;
  // A failure ends the loop instead of leaving the test at once: destroying a thread that has not
  // been joined would terminate the process.
  for (int k = 1; k <= kReplacements && failed == 0; ++k) {
    ReplacedFile out(target_.string());
    failed = out.open();
    if (failed == 0) failed = out.write(version(k));
    if (failed == 0) failed = out.commit();
  }
  writing = false;
  reader.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(missing, 0) << "of " << reads << " reads";
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  EXPECT_GT(reads, kReplacements) << "the reader ran beside every replacement";
  EXPECT_EQ(contents(target_), version(kReplacements));
  EXPECT_EQ(names_in(dir_.path()), std::vector<std::string>{"picture.svg"});
}

TEST_F(ReplacedFileTest, WithoutCommitTheTargetStaysAndTheTemporaryGoes) {
  put(target_, "old picture");
  {
    ReplacedFile out(target_.string());
    ASSERT_EQ(out.open(), 0);
    ASSERT_EQ(out.write("half a pic"), 0);
  }
  EXPECT_EQ(contents(target_), "old picture");
  EXPECT_EQ(names_in(dir_.path()), std::vector<std::string>{"picture.svg"});
  {
    ReplacedFile out(target_.string());
    ASSERT_EQ(out.open(), 0);
    // The temporary is gone right after discard(), while the object still exists.
    out.discard();
    EXPECT_EQ(names_in(dir_.path()), std::vector<std::string>{"picture.svg"});
  }
  EXPECT_EQ(contents(target_), "old picture");
}

TEST_F(ReplacedFileTest, ANewTargetIsCreatedByTheCommitOnly) {
  ReplacedFile out(target_.string());
  ASSERT_EQ(out.open(), 0);
  ASSERT_EQ(out.write("picture"), 0);
  EXPECT_FALSE(fs::exists(target_));
  ASSERT_EQ(out.commit(), 0);
  EXPECT_EQ(contents(target_), "picture");
}

// The limit is set in the child, with SIGXFSZ at its default until the program's
// start-up ignores it, as a user's `ulimit -f` would leave it.
TEST_F(ReplacedFileTest, AFileSizeLimitLeavesTheTargetAsItWas) {
  put(target_, "old picture");
  const int status = in_child([this] {
    std::signal(SIGXFSZ, SIG_DFL);
    // The limit of 100 bytes is below the 500 written, so the write cannot complete. It holds for
    // the whole process, hence the child.
    const rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    start_calculating_program();
    ReplacedFile out(target_.string());
    // The small statuses 1 to 3 tell which step went wrong; they differ from EFBIG, the status
    // expected.
    if (out.open() != 0) return 1;
    const std::string bytes(500, 'p');
    const int written = out.write(bytes);
    if (out.write("more") != written) return 2;  // the first failure is kept
    if (out.commit() != written) return 3;
    return written;
  });
  EXPECT_EQ(status, EFBIG);
  EXPECT_EQ(contents(target_), "old picture");
  EXPECT_EQ(names_in(dir_.path()), std::vector<std::string>{"picture.svg"});
}

TEST_F(ReplacedFileTest, AFolderTheUserMayNotWriteLeavesTheTargetAsItWas) {
  // Root passes over permission bits, so the child has to become another user, which only root can
  // do.
  if (::geteuid() != 0) GTEST_SKIP() << "changing to another user needs root";
  put(target_, "old picture");
  // Mode 0755: others may list and enter the folder but not create or rename names in it.
  fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
  fs::permissions(target_, fs::perms::all);  // the file itself is writable by anyone
  const int status = in_child([this] {
    // The group goes first, since after setuid the process no longer has the right to change it.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 100;
    ReplacedFile out(target_.string());
    const int opened = out.open();
    if (opened == 0) return 0;
    // After a failed open, write and commit return the same error instead of a new one.
    if (out.write("x") != opened || out.commit() != opened) return 101;
    return opened;
  });
  EXPECT_EQ(status, EACCES);
  EXPECT_EQ(contents(target_), "old picture");
  EXPECT_EQ(names_in(dir_.path()), std::vector<std::string>{"picture.svg"});
}

TEST_F(ReplacedFileTest, ANamedTemporaryIsWrittenAndRenamed) {
  const fs::path partial = dir_.path() / "results.csv.partial";
  const fs::path results = dir_.path() / "results.csv";
  put(results, "old results\n");
  {
    // With a second path the temporary has a name chosen by the caller instead of one made by the
    // object.
    ReplacedFile out(results.string(), partial.string());
    ASSERT_EQ(out.open(), 0);
    EXPECT_EQ(out.written_path(), partial.string());
    ASSERT_EQ(out.write("row 1\n"), 0);
    EXPECT_EQ(contents(partial), "row 1\n") << "written through, visible under its name";
  }
  EXPECT_FALSE(fs::exists(partial)) << "no commit: removed";
  // A partial file from an earlier run: Append keeps its row and adds to it, so the commit
  // delivers both rows.
  put(partial, "row 1\n");
  ReplacedFile out(results.string(), partial.string());
  ASSERT_EQ(out.open(ReplacedFile::Existing::Append), 0);
  ASSERT_EQ(out.write("row 2\n"), 0);
  ASSERT_EQ(out.commit(), 0);
  EXPECT_EQ(contents(results), "row 1\nrow 2\n");
  EXPECT_EQ(names_in(dir_.path()), std::vector<std::string>{"results.csv"});
  put(partial, "stale rows\n");
  ReplacedFile fresh(results.string(), partial.string());
  // Truncate empties the partial file first, so the stale rows do not reach the results.
  ASSERT_EQ(fresh.open(ReplacedFile::Existing::Truncate), 0);
  ASSERT_EQ(fresh.write("row 1\n"), 0);
  ASSERT_EQ(fresh.commit(), 0);
  EXPECT_EQ(contents(results), "row 1\n");
}

TEST_F(ReplacedFileTest, ALeftPartialFileStaysWithWhatWasWrittenAndTheTargetAsItWas) {
  const fs::path partial = dir_.path() / "results.csv.partial";
  const fs::path results = dir_.path() / "results.csv";
  put(results, "old results\n");
  {
    ReplacedFile out(results.string(), partial.string());
    ASSERT_EQ(out.open(), 0);
    ASSERT_EQ(out.write("row 1\n"), 0);
    // Closes the descriptor but keeps the partial file, where destruction without commit or
    // leave() would remove it.
    out.leave();
    EXPECT_EQ(out.fd(), -1);
  }
  EXPECT_EQ(contents(partial), "row 1\n") << "kept after the object went";
  EXPECT_EQ(contents(results), "old results\n");
}

TEST_F(ReplacedFileTest, TheNewFileKeepsThePermissionsOfTheOldOrTheUmasks) {
  put(target_, "old");
  // Mode 0640 differs from the 0644 that a usual umask of 022 gives a new file, so a mode not
  // carried over would show.
  fs::permissions(target_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  {
    ReplacedFile out(target_.string());
    ASSERT_EQ(out.open(), 0);
    ASSERT_EQ(out.commit(), 0);
  }
  struct stat info {};
  ASSERT_EQ(::stat(target_.c_str(), &info), 0);
  // The mask 07777 drops the file type bits from st_mode.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  const fs::path fresh = dir_.path() / "fresh.svg";
  // The umask belongs to the process, so the old one is kept to be put back.
  const mode_t old_mask = ::umask(027);
  {
    ReplacedFile out(fresh.string());
    ASSERT_EQ(out.open(), 0);
    ASSERT_EQ(out.commit(), 0);
  }
  ::umask(old_mask);
  ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u) << "0666 less the umask 027";
}

TEST_F(ReplacedFileTest, ALinkIsFollowedAndStays) {
  const fs::path real = dir_.path() / "real.svg";
  put(real, "old");
  // The link's text is relative and is resolved from the link's own folder, not from the working
  // directory.
  fs::create_symlink("real.svg", target_);
  ReplacedFile out(target_.string());
  ASSERT_EQ(out.open(), 0);
  ASSERT_EQ(out.write("new"), 0);
  ASSERT_EQ(out.commit(), 0);
  // A rename onto the link's own name would have put a plain file in its place and left real.svg
  // old.
  EXPECT_TRUE(fs::is_symlink(target_));
  EXPECT_EQ(contents(real), "new");
  // The outer parentheses keep the comma in the braces from splitting the macro's arguments.
  EXPECT_EQ(names_in(dir_.path()), (std::vector<std::string>{"picture.svg", "real.svg"}));
}

TEST_F(ReplacedFileTest, ADeviceIsWrittenInPlaceNeverReplaced) {
  {
    ReplacedFile out("/dev/null");
    ASSERT_EQ(out.open(), 0);
    EXPECT_EQ(out.written_path(), "/dev/null");
    ASSERT_EQ(out.write("gone"), 0);
    ASSERT_EQ(out.commit(), 0);
  }
  struct stat info {};
  ASSERT_EQ(::stat("/dev/null", &info), 0);
  // Still a character device: a rename would have left a regular file here.
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  // Each write to this device fails with ENOSPC, and the commit must report that failure too.
  ReplacedFile full("/dev/full");
  ASSERT_EQ(full.open(), 0);
  EXPECT_EQ(full.write("x"), ENOSPC);
  EXPECT_EQ(full.commit(), ENOSPC);
  ASSERT_EQ(::stat("/dev/full", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST_F(ReplacedFileTest, StandardOutputIsWrittenAndLeftOpen) {
  const fs::path captured = dir_.path() / "stdout";
  const int status = in_child([&captured] {
    const int fd = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
    ReplacedFile out{ReplacedFile::StandardOutput{}};
    if (out.open() != 0 || out.write("rows\n") != 0 || out.commit() != 0) return 1;
    // F_GETFD fails on a closed descriptor, so status 2 means that standard output was closed.
    return ::fcntl(STDOUT_FILENO, F_GETFD) == -1 ? 2 : 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(contents(captured), "rows\n");
}

}  // namespace
}  // namespace vimtak
