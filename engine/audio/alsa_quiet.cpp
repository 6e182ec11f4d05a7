#include "engine/audio/alsa_quiet.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace engine {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {

extern "C" void SayNothing(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaLog() {
  static bool done = false;
  if (done) return;
  done = true;
  // The library SDL loads itself; opened by the same name it is the same library. Kept open
  // for the process, as SDL keeps it.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(&SayNothing);
}
#else
void QuietAlsaLog() {}
#endif

}  // namespace engine
