#pragma once
// ASCII-only letter case and trimming. The program's texts are UTF-8 bytes: only "A" to "Z"
// and "a" to "z" change case, every other byte (each byte of a multi-byte character
// included) is left as it is, and nothing depends on the process locale.

#include <string>
#include <string_view>

namespace clavenor {

constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// text with "A" to "Z" lowered.
std::string AsciiLower(std::string_view text);

// Whether a and b are equal when "A" to "Z" count as "a" to "z".
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Blanks and control characters (bytes up to and including " "), as the INI files and the
// option fragments understand them.
constexpr bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// text without blanks and control characters at either end.
std::string_view TrimBlanks(std::string_view text);

} // namespace clavenor
