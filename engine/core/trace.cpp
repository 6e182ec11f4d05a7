#include "engine/core/trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/file.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"

namespace engine {

Trace::~Trace() {
  if (file_) std::fclose(file_);
}

bool Trace::Open(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  path_ = path;
  writeError_.clear();
  openError_.clear();
  auto fail = [&](const std::string& why) {
    openError_ = "cannot write the trace file " + path + ": " + why;
    return false;
  };
#ifdef _WIN32
  // Bytes as they are: Windows' text mode would end each line with \r\n.
  file_ = OpenFile(path, "wb");
  if (!file_) return fail(std::strerror(errno));
  return true;
#else
  // Without O_NONBLOCK a pipe that nobody reads would hold the start until someone does.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0)
    return fail(errno == ENXIO ? "it is a pipe that nothing reads" : std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    return fail(err == EWOULDBLOCK ? "another running game writes it" : std::strerror(err));
  }
  struct stat st {};
  // Emptied only once it is ours: the other game's lines are not cut short under it.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
    const int err = errno;
    ::close(fd);
    return fail(std::strerror(err));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file_ = ::fdopen(fd, "w");
  if (!file_) {
    const int err = errno;
    ::close(fd);
    return fail(std::strerror(err));
  }
  return true;
#endif
}

std::string Trace::Escape(const std::string& s) {
  std::string out;
  out.reserve(s.size() + 2);
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      // A whole UTF-8 sequence is kept as it is, but for the controls a line reader splits
      // or acts on (C1, U+2028, U+2029), which are written as escapes; anything that is not
      // UTF-8 is one replacement mark.
      const size_t n = Utf8SequenceAt(s, i);
      if (n == 0) {
        out += "\\ufffd";
        continue;
      }
      const char32_t cp = Utf8Decode(s, i, n);
      if (IsControl(cp)) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
        out += buf;
      } else {
        out.append(s, i, n);
      }
      i += n - 1;
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

namespace {
std::string ToJson(const TraceValue& v) {
  struct Visitor {
    std::string operator()(long long x) const { return std::to_string(x); }
    std::string operator()(double x) const {
      // JSON has no NaN or infinity.
      if (!std::isfinite(x)) return "null";
      char buf[32];
      // Six significant digits, so 1234567.0 is written as 1.23457e+06.
      std::snprintf(buf, sizeof buf, "%.6g", x);
      return buf;
    }
    std::string operator()(bool x) const { return x ? "true" : "false"; }
    std::string operator()(const std::string& s) const { return "\"" + Trace::Escape(s) + "\""; }
    std::string operator()(const std::vector<std::string>& list) const {
      std::string out = "[";
      for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ",";
        out += "\"" + Trace::Escape(list[i]) + "\"";
      }
      return out + "]";
    }
  };
  return std::visit(Visitor{}, v);
}
}  // namespace

void Trace::Write(const std::string& event, std::initializer_list<TraceField> fields) {
  Write(event, std::vector<TraceField>(fields));
}

void Trace::Write(const std::string& event, const std::vector<TraceField>& fields) {
  // Returns before any formatting, so calls cost little when no output is on.
  if (!Enabled()) return;
  char t[32];
  std::snprintf(t, sizeof t, "%.3f", now_);
  std::string line = std::string("{\"t\":") + t + ",\"event\":\"" + Escape(event) + "\"";
  for (const auto& f : fields) line += ",\"" + Escape(f.key) + "\":" + ToJson(f.value);
  line += "}";
  ++count_;
  if (watched_) last_ = line;
  if (keepInMemory_) lines_.push_back(line);
  if (file_ && writeError_.empty()) {
    // Cleared so that an older error is not reported as this one; EIO stands in if the failing
    // call sets none.
    errno = 0;
    // The flush is checked too, because buffered text may meet a full disk only there.
    if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF ||
        std::fflush(file_) != 0) {
      writeError_ =
          "cannot write the trace file " + path_ + ": " + std::strerror(errno ? errno : EIO);
      Log(writeError_);
    }
  }
}

}  // namespace engine
