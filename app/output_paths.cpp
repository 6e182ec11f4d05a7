#include "app/output_paths.h"

#ifdef _WIN32
#include <cstdio>

#include "engine/core/files.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace app {

#ifdef _WIN32
// Windows has no pipes in its folders and no write bits to ask about: whether the folder is
// there and the name is no folder is what can be known before writing.
std::optional<std::string> WhyNotWritable(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path file = engine::FsPath(path);
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return "there is no folder " + engine::Utf8(folder);
  if (fs::is_directory(file, ec)) return "it is a folder";
  return std::nullopt;
}

std::optional<std::string> WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::FILE* out = engine::OpenFile(path, "wb");
  if (!out) return std::strerror(errno);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) return std::strerror(errno ? errno : EIO);
  return std::nullopt;
}
#else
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

#endif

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
