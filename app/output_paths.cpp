#include "app/output_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace app {

std::optional<std::string> WhyNotWritable(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path file(path);
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return "there is no folder " + folder.string();
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    // A pipe is not tried here: a writer that comes and goes would end its reader's input.
    // It is opened without waiting when it is written.
    if (S_ISFIFO(st.st_mode)) return std::nullopt;
    if (::access(path.c_str(), W_OK) != 0) return std::strerror(errno);
    return std::nullopt;
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return "the folder " + folder.string() + " cannot be written (" + std::strerror(errno) + ")";
  return std::nullopt;
}

std::optional<std::string> WriteWholeFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return errno == ENXIO ? "it is a pipe that nothing reads" : std::strerror(errno);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      ::close(fd);
      return std::strerror(err);
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) return std::strerror(errno);
  return std::nullopt;
}

std::optional<std::string> CheckOutputPaths(const Options& o) {
  auto check = [](const std::string& what, const std::string& path) -> std::optional<std::string> {
    if (auto why = WhyNotWritable(path)) return "cannot write " + what + " " + path + ": " + *why;
    return std::nullopt;
  };
  if (!o.tracePath.empty())
    if (auto e = check("the trace file", o.tracePath)) return e;
  if (!o.frameStatsPath.empty())
    if (auto e = check("the frame statistics to", o.frameStatsPath)) return e;
  for (const auto& shot : o.engine.screenshots)
    if (auto e = check("screenshot", shot.file)) return e;
  return std::nullopt;
}

}  // namespace app
