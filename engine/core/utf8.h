#pragma once
// Text as the game takes it in and lets it out: data files must be UTF-8 in the strict
// sense (no surrogates, no overlong forms, nothing past U+10FFFF), and whatever reaches a
// terminal or a trace carries no control character a terminal or a line reader would act on.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The length of the whole UTF-8 sequence that begins at s[i]; 0 if none does there.
size_t Utf8SequenceAt(std::string_view s, size_t i);

// The code point of the n-byte sequence at s[i] (n from Utf8SequenceAt).
char32_t Utf8Decode(std::string_view s, size_t i, size_t n);

// The offset of the first byte of s that is not part of strict UTF-8; npos if s is UTF-8.
size_t Utf8Fault(std::string_view s);

// The 1-based line of offset in s.
int LineAt(std::string_view s, size_t offset);

// Whether code point cp is one a terminal or a line reader acts on: C0 and C1 controls, DEL,
// and the Unicode line and paragraph separators.
bool IsControl(char32_t cp);

// s for a terminal: controls become \xNN or \u{NNNN}, bytes that are not UTF-8 \xNN; tabs
// and the text itself stay as they are.
std::string ForTerminal(std::string_view s);

}  // namespace engine
