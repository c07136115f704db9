/*
 * Byte-by-byte case folding, comparison and trimming built on the character helpers of the header;
 * every byte outside the ASCII letters, blanks and controls passes through unchanged.
 */
#include "foundation/AsciiText.h"

namespace clavenor {

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = AsciiLower(c);
    return lower;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

std::string_view TrimBlanks(std::string_view text) {
    // For example, " \tab\n" gives "ab"; text that is all blanks gives an empty view.
    while (!text.empty() && IsBlankOrControl(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlankOrControl(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace clavenor
