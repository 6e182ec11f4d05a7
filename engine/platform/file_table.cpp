#include "engine/platform/file_table.h"

#if defined(__linux__)
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {

void ReserveFileTable(int slots) {
#if defined(__linux__)
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  if (limit.rlim_cur != RLIM_INFINITY && static_cast<rlim_t>(slots) > limit.rlim_cur)
    slots = static_cast<int>(limit.rlim_cur);
  if (slots < 2) return;
  // The kernel sizes its table to the highest descriptor asked for and never shrinks it
  // while the process lives, so one descriptor at the top is enough.
  int top = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, slots - 1);
  if (top < 0) {  // started with stderr closed
    int any = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (any < 0) return;
    top = fcntl(any, F_DUPFD_CLOEXEC, slots - 1);
    close(any);
  }
  if (top >= 0) close(top);
#else
  (void)slots;
#endif
}

}  // namespace engine
