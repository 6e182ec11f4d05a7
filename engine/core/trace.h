#pragma once
// The story trace: one JSON object per line, each with the game time "t" and an "event".
// Written as the game runs (flushed per line), so a crash or a stall leaves everything
// up to it. Disabled unless a file is opened.

#include <cstdio>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using TraceValue = std::variant<long long, double, bool, std::string, std::vector<std::string>>;

struct TraceField {
  std::string key;
  TraceValue value;
  TraceField(std::string k, int v) : key(std::move(k)), value(static_cast<long long>(v)) {}
  TraceField(std::string k, long long v) : key(std::move(k)), value(v) {}
  TraceField(std::string k, double v) : key(std::move(k)), value(v) {}
  TraceField(std::string k, float v) : key(std::move(k)), value(static_cast<double>(v)) {}
  TraceField(std::string k, bool v) : key(std::move(k)), value(v) {}
  TraceField(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
  TraceField(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
  TraceField(std::string k, std::vector<std::string> v) : key(std::move(k)), value(std::move(v)) {}
};

class Trace {
 public:
  Trace() = default;
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // Returns false if the file cannot be written (OpenError() says why). The file is held
  // for the run: a second game that names it is refused rather than mixing its lines in.
  bool Open(const std::string& path);
  const std::string& OpenError() const { return openError_; }
  // A line could not be written (a full disk): said once in the log, and the game ends
  // with an error. What went wrong, or "".
  const std::string& WriteError() const { return writeError_; }
  bool Enabled() const { return file_ != nullptr || keepInMemory_ || watched_; }
  // Tests read the lines back instead of a file.
  void KeepInMemory(bool on) { keepInMemory_ = on; }
  const std::vector<std::string>& Lines() const { return lines_; }
  // Lines are made for a reader that only needs to see that the story moves (the autoplay
  // player): Count() and Last() follow them, nothing piles up over long runs.
  void Watch(bool on) { watched_ = on; }
  long long Count() const { return count_; }
  const std::string& Last() const { return last_; }

  void SetTime(double t) { now_ = t; }
  void Write(const std::string& event, std::initializer_list<TraceField> fields = {});
  void Write(const std::string& event, const std::vector<TraceField>& fields);

  // JSON string content; bytes that are not UTF-8 become U+FFFD, so the line stays JSON.
  static std::string Escape(const std::string& s);

 private:
  std::FILE* file_ = nullptr;
  bool keepInMemory_ = false;
  bool watched_ = false;
  std::vector<std::string> lines_;
  long long count_ = 0;
  std::string last_;
  double now_ = 0;
  std::string path_;
  std::string writeError_;
  std::string openError_;
};

}  // namespace engine
