#include "app/process_limits.h"

#if defined(__GLIBC__)
#include <pthread.h>
#include <sys/resource.h>
#endif

#include <algorithm>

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
  rlimit stack{};
  if (getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY ||
      stack.rlim_cur >= (kStackWantedKiB << 10))
    return std::nullopt;
  if (stack.rlim_max != RLIM_INFINITY && stack.rlim_max < (kStackNeededKiB << 10))
    return "the game needs a stack of " + std::to_string(kStackNeededKiB) +
           " KiB and may have only " + std::to_string(stack.rlim_max >> 10) +
           " KiB (ulimit -s); start it with more";
  const rlim_t wanted = stack.rlim_max == RLIM_INFINITY
                            ? (kStackWantedKiB << 10)
                            : std::min<rlim_t>(stack.rlim_max, kStackWantedKiB << 10);
  stack.rlim_cur = wanted;
  setrlimit(RLIMIT_STACK, &stack);
  // Threads take their stack size from the limit as it was when the process began.
  {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) == 0) {
      pthread_attr_setstacksize(&attr, wanted);
      pthread_setattr_default_np(&attr);
      pthread_attr_destroy(&attr);
    }
  }
#endif
  return std::nullopt;
}

}  // namespace app
