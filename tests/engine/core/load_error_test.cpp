#include "engine/core/load_error.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr unsigned long long kMiB = 1ull << 20;

// The sizes around the limit: the refusal must begin just past it, and its figures must show
// the file as larger than the limit even when it is over by a single byte.
TEST(FileSizeFault, RefusesOnlyWhatIsPastTheLimit) {
  const fs::path file = fs::temp_directory_path() / ("file_size_" + std::to_string(::getpid()));
  struct Case {
    unsigned long long bytes;
    const char* want;  // "" for no fault
  } cases[] = {
      {0, ""},
      {kMiB - 1, ""},
      {kMiB, ""},
      {kMiB + 1, "the file has 1025 KiB; a scene file has at most 1 MiB"},
      {3 * kMiB, "the file has 3072 KiB; a scene file has at most 1 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::ofstream(file, std::ios::binary).close();
    fs::resize_file(file, c.bytes);
    EXPECT_EQ(engine::FileSizeFault(file.string(), kMiB, "a scene file"), c.want);
  }
  fs::remove(file);
  // A file whose size cannot be told is left to the reader, which says why it cannot read it.
  EXPECT_EQ(engine::FileSizeFault(file.string(), kMiB, "a scene file"), "");
}

}  // namespace
