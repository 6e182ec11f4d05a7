#include "engine/platform/file_table.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

// The kernel's table size for this process, from /proc (its FDSize line).
int FileTableSize() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("FDSize:", 0) == 0) return std::stoi(line.substr(7));
  return -1;
}

int OpenDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

// Runs body in a child process (each test needs a table that was never grown) and gives
// its exit code.
template <class Body>
int InChild(Body body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(FileTable, GrowsToTheSlotsAskedForAndLeavesNothingOpen) {
  EXPECT_EQ(0, InChild([] {
              const int before = OpenDescriptors();
              engine::ReserveFileTable(512);
              if (FileTableSize() < 512) return 1;
              if (OpenDescriptors() != before) return 2;
              return 0;
            }));
}

TEST(FileTable, StaysWithinALowOpenFilesLimit) {
  EXPECT_EQ(0, InChild([] {
              rlimit low{100, 100};
              if (setrlimit(RLIMIT_NOFILE, &low) != 0) return 3;
              engine::ReserveFileTable(512);
              // The limit still holds and the table grew as far as it allows.
              if (FileTableSize() < 100) return 1;
              rlimit now{};
              getrlimit(RLIMIT_NOFILE, &now);
              return now.rlim_cur == 100 ? 0 : 2;
            }));
}

}  // namespace
#endif
