// Text in and out: what counts as UTF-8 in a data file, and what a terminal or a trace
// reader gets of text that holds controls or bytes that are not UTF-8.

#include "engine/core/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/trace.h"

namespace {

TEST(Utf8, TheFirstByteThatIsNotStrictUtf8) {
  const size_t kValid = std::string::npos;
  struct Case {
    const char* name;
    std::string text;
    size_t fault;
  } cases[] = {
      {"plain", "snow", kValid},
      {"two, three and four bytes", "caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8c\xa8", kValid},
      {"Latin-1", "caf\xe9", 3},
      {"a CESU-8 surrogate pair", "a\xed\xa0\xbd\xed\xb8\x80", 1},
      {"an overlong slash", "\xc0\xaf", 0},
      {"an overlong three-byte form", "x\xe0\x80\xaf", 1},
      {"past U+10FFFF", "\xf4\x90\x80\x80", 0},
      {"cut short", "ok\xe2\x80", 2},
      {"a lone continuation byte", "\x80", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Utf8Fault(c.text), c.fault) << c.name;
}

TEST(Utf8, ATerminalGetsNoControlItWouldActOn) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"an escape sequence", "a\x1b[2Jb", "a\\x1b[2Jb"},
      {"a title change and a bell", "\x1b]0;x\x07", "\\x1b]0;x\\x07"},
      {"a line break that would forge a line", "one\ntwo\r", "one\\x0atwo\\x0d"},
      {"C1: next line, and the 8-bit escape", "a\xc2\x85z\xc2\x9b", "a\\u{0085}z\\u{009b}"},
      {"the Unicode line separator", "a\xe2\x80\xa8z", "a\\u{2028}z"},
      {"a byte that is not UTF-8", "caf\xe9", "caf\\xe9"},
      {"tabs and letters stay", "caf\xc3\xa9\tok", "caf\xc3\xa9\tok"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::ForTerminal(c.text), c.shown) << c.name;
}

// Python's splitlines and many log shippers split on C1 next-line and U+2028: such text in
// a trace string would break its line in two.
TEST(Utf8, ATraceStringHoldsNoLineBreakAReaderWouldSplitOn) {
  struct Case {
    const char* name;
    std::string text;
    std::string escaped;
  } cases[] = {
      {"C1 next line", "a\xc2\x85z", "a\\u0085z"},
      {"the line and paragraph separators", "\xe2\x80\xa8\xe2\x80\xa9", "\\u2028\\u2029"},
      {"an escape", "\x1b", "\\u001b"},
      {"a surrogate half", "\xed\xa0\x80", "\\ufffd\\ufffd\\ufffd"},
      {"letters stay", "caf\xc3\xa9", "caf\xc3\xa9"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Trace::Escape(c.text), c.escaped) << c.name;
}

}  // namespace
