#include "app/process_limits.h"

#include <pthread.h>
#include <sys/resource.h>

namespace app {
#if defined(__GLIBC__)
namespace {

// Raises the soft limit of resource to need where it is lower; false when the hard limit
// does not allow it.
bool Raise(int resource, rlim_t need, rlim_t& hard) {
  rlimit r{};
  if (getrlimit(resource, &r) != 0) return true;  // nothing known, nothing to raise
  hard = r.rlim_max;
  if (r.rlim_cur == RLIM_INFINITY || r.rlim_cur >= need) return true;
  if (r.rlim_max != RLIM_INFINITY && r.rlim_max < need) return false;
  r.rlim_cur = need;
  return setrlimit(resource, &r) == 0;
}

}  // namespace
#endif

std::optional<std::string> SecureProcessLimits() {
#if defined(__GLIBC__)
  rlim_t hard = 0;
  if (!Raise(RLIMIT_AS, kAddressSpaceNeededMiB << 20, hard))
    return "the game needs " + std::to_string(kAddressSpaceNeededMiB) +
           " MiB of address space and may have only " + std::to_string(hard >> 20) +
           " MiB (ulimit -v); start it with more";
  rlimit before{};
  getrlimit(RLIMIT_STACK, &before);
  if (!Raise(RLIMIT_STACK, kStackNeededKiB << 10, hard))
    return "the game needs a stack of " + std::to_string(kStackNeededKiB) +
           " KiB and may have only " + std::to_string(hard >> 10) +
           " KiB (ulimit -s); start it with more";
  // Threads take their stack size from the limit as it was when the process began.
  if (before.rlim_cur != RLIM_INFINITY && before.rlim_cur < (kStackNeededKiB << 10)) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) == 0) {
      pthread_attr_setstacksize(&attr, kStackNeededKiB << 10);
      pthread_setattr_default_np(&attr);
      pthread_attr_destroy(&attr);
    }
  }
#endif
  return std::nullopt;
}

}  // namespace app
