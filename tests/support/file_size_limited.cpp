// file_size_limited BYTES PROGRAM [ARGUMENT...]: runs PROGRAM under a file-size limit
// of BYTES (as `ulimit -f` sets one), with SIGXFSZ at its default disposition whatever
// this process inherited, as a user's shell would start it. Shell-driven tests put it
// in front of a program; it is the child of the test's fork that sets the limit and
// then becomes the program.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) return 125;
  const auto bytes = static_cast<rlim_t>(std::strtoull(argv[1], nullptr, 10));
  ::signal(SIGXFSZ, SIG_DFL);
  const rlimit limit{bytes, bytes};
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 125;
  ::execvp(argv[2], argv + 2);
  return 127;
}
