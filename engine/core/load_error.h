#pragma once
// Bad content (a file, a field, a node) is reported as a LoadError carrying the file,
// the line and what is wrong. The application prints what() as one line and exits non-zero.

#include <stdexcept>
#include <string>

namespace engine {

class LoadError : public std::runtime_error {
 public:
  // line is 1-based; 0 when the fault is not tied to a line (a missing file).
  LoadError(std::string file, int line, std::string message)
      : std::runtime_error(Format(file, line, message)),
        file_(std::move(file)),
        line_(line),
        message_(std::move(message)) {}

  const std::string& File() const { return file_; }
  int Line() const { return line_; }
  const std::string& Message() const { return message_; }

 private:
  static std::string Format(const std::string& file, int line, const std::string& message) {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
  }
  std::string file_;
  int line_;
  std::string message_;
};

// What is wrong with a file larger than largest bytes ("" if it is not, or if its size cannot
// be told: then reading it reports the fault). Checked before a file is read, so that a
// stray huge file costs nothing. kind names the file to the author: "a scene file".
std::string FileSizeFault(const std::string& path, unsigned long long largest, const char* kind);

}  // namespace engine
