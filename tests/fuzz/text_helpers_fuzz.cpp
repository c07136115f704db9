// The text helpers on arbitrary texts and numbers. Input: one delimiter byte, eight bytes of
// a number (little endian), then the text.

#include "foundation/TextHelpers.h"
#include "fuzz/FuzzInput.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using clavenor_fuzz::Expect;

namespace {

// The delimiter goes between pieces, not after the last one, so an empty list gives "" and a
// single piece comes back unchanged.
std::string Joined(const std::vector<std::string>& pieces, std::string_view delimiter) {
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            text += delimiter;
        text += pieces[i];
    }
    return text;
}

// These are the characters CheckNumber keeps; TextToNumber must ignore every other character.
bool IsNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-';
}

// Checks GetDelimitedField, SplitText and TextAfterLast against each other on the same text and
// delimiter.
void CheckFields(std::string_view text, char delimiter) {
    const std::vector<std::string> fields = clavenor::GetDelimitedField(text, delimiter);
    for (const std::string& field : fields)
        Expect(field.find(delimiter) == field.npos,
               "GetDelimitedField: no field holds the delimiter");
    // The fields joined give the text back, less one delimiter at its end.
    std::string_view whole = text;
    // Only one delimiter at the end is dropped. With ',' as delimiter, "a,,b," must give {"a", "",
    // "b"}, and "a,," must give {"a", ""}.
    if (!whole.empty() && whole.back() == delimiter)
        whole.remove_suffix(1);
    Expect(Joined(fields, std::string_view(&delimiter, 1)) == whole,
           "GetDelimitedField: the fields joined give the text back");
    Expect(fields.empty() == text.empty(), "GetDelimitedField: only the empty text has no field");

    // The vector starts non-empty, so the comparison below also requires SplitText to clear its
    // output rather than append to it.
    std::vector<std::string> items{"left over"};
    clavenor::SplitText(text, delimiter, items);
    std::vector<std::string> nonEmpty;
    for (const std::string& field : fields) {
        if (!field.empty())
            nonEmpty.push_back(field);
    }
    // For "a,,b," this means {"a", "b"}: empty fields are dropped, the rest keep their order.
    Expect(items == nonEmpty, "SplitText: the non-empty fields, in order");
    std::string withoutDelimiters;
    for (char c : text) {
        if (c != delimiter)
            withoutDelimiters += c;
    }
    Expect(Joined(items, "") == withoutDelimiters,
           "SplitText: the items together are the text less its delimiters");

    const std::string after = clavenor::TextAfterLast(text, delimiter);
    Expect(after.find(delimiter) == after.npos && std::string_view(text).ends_with(after),
           "TextAfterLast: a delimiter-free end of the text");
    // A text ending in the delimiter must give an empty result. For example, "a,b" gives "b" and
    // "a,b," gives "". text.back() is reached only when fields is non-empty, which means the text
    // is not empty.
    Expect(after == (fields.empty() || text.back() == delimiter ? std::string() : fields.back()),
           "TextAfterLast: the last field");
}

// Runs TextToNumber once on the whole text and once on only its number characters; both runs must
// agree, and the outcome must follow the rules checked below.
void CheckNumber(std::string_view text) {
    std::string kept;
    for (char c : text) {
        if (IsNumberCharacter(c))
            kept += c;
    }
    double value = 0;
    bool thrown = false;
    try {
        value = clavenor::TextToNumber(text);
    } catch (const clavenor::EConvertError& error) {
        thrown = true;
        // what() ends at the first NUL.
        if (text.find('\0') == text.npos)
            Expect(std::string_view(error.what()).find(text) != std::string_view::npos,
                   "TextToNumber: the error names the text");
    }
    // Only the characters of a number count.
    bool keptThrown = false;
    double keptValue = 0;
    try {
        keptValue = clavenor::TextToNumber(kept);
    } catch (const clavenor::EConvertError&) {
        keptThrown = true;
    }
    // memcmp compares bit patterns, so 0.0 and -0.0 count as different, and a NaN matches an
    // identical NaN.
    Expect(thrown == keptThrown && (thrown || std::memcmp(&value, &keptValue, sizeof value) == 0),
           "TextToNumber: other characters change nothing");
    const bool hasDigit = kept.find_first_of("0123456789") != kept.npos;
    if (thrown) {
        // For example, "." or "x.-" may throw, but any text holding a digit must not.
        Expect(!hasDigit && kept.find('.') != kept.npos,
               "TextToNumber: throws only for a point without digits");
        return;
    }
    Expect(!std::isnan(value), "TextToNumber: a number");
    if (!hasDigit)
        Expect(value == 0, "TextToNumber: no digit reads 0");
    // A negative result needs a minus as the first kept character; "5-" may not read as negative.
    if (value < 0)
        Expect(!kept.empty() && kept.front() == '-',
               "TextToNumber: negative only after a first minus");
    // A text of a few digits reads as that whole number.
    if (!text.empty() && text.size() <= 15 &&
        text.find_first_not_of("0123456789") == std::string_view::npos) {
        // Up to 15 digits stay below 2^53, so the int64 converts to double exactly. "000123" must
        // read as 123.
        std::int64_t whole = 0;
        std::from_chars(text.data(), text.data() + text.size(), whole);
        Expect(value == static_cast<double>(whole), "TextToNumber: digits read as their number");
    }
}

// For example, 3725 seconds must give "01:02:05": the hours 1 equal 3725/3600, and 2*60+5 = 125
// equals 3725%3600.
void CheckTime(std::int64_t seconds) {
    const std::string text = clavenor::TimeToText(seconds);
    if (seconds <= 0) {
        Expect(text == "00:00:00", "TimeToText: nothing or less reads 00:00:00");
        return;
    }
    // hh:mm:ss, the hours as long as they need, minutes and seconds two digits below 60.
    const std::vector<std::string> fields = clavenor::GetDelimitedField(text, ':');
    Expect(fields.size() == 3 && fields[0].size() >= 2 && fields[1].size() == 2 &&
               fields[2].size() == 2,
           "TimeToText: hh:mm:ss");
    // The parts are int64 because the hours can be as large as INT64_MAX/3600.
    std::int64_t parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::string& field = fields[static_cast<std::size_t>(i)];
        const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), parts[i]);
        Expect(ec == std::errc() && end == field.data() + field.size(), "TimeToText: digits only");
    }
    Expect(parts[1] < 60 && parts[2] < 60, "TimeToText: minutes and seconds below 60");
    Expect(parts[0] == seconds / 3600 && parts[1] * 60 + parts[2] == seconds % 3600,
           "TimeToText: reads back as the same seconds");
}

// The size text, worked out in whole hundredths of the unit.
std::string ExpectedSizeText(std::int64_t bytes) {
    // A negative size is shown as 0 B.
    if (bytes < 0)
        bytes = 0;
    const char* unit = " B";
    std::int64_t unitBytes = 1;
    // Each unit starts at its own size: 1023 bytes stay " B", and 1536 bytes are " KB".
    if (bytes >= (std::int64_t(1) << 30)) {
        unit = " GB";
        unitBytes = std::int64_t(1) << 30;
    } else if (bytes >= (std::int64_t(1) << 20)) {
        unit = " MB";
        unitBytes = std::int64_t(1) << 20;
    } else if (bytes >= 1024) {
        unit = " KB";
        unitBytes = 1024;
    }
    // __int128 avoids overflow, since bytes*100 leaves int64 above about 9.2e16 bytes. For 1536
    // bytes: 153600/1024 = 150 hundredths.
    const __int128 hundredths = static_cast<__int128>(bytes) * 100 / unitBytes;
    std::string text = std::to_string(static_cast<std::int64_t>(hundredths / 100));
    // Continuing the 1536-byte case: 150 gives "1", fraction 50, then ".5" and no second digit, so
    // "1.5 KB". A fraction of 5 gives ".05", and 0 adds nothing.
    const int fraction = static_cast<int>(hundredths % 100);
    if (fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0)
            text += static_cast<char>('0' + fraction % 10);
    }
    return text + unit;
}

void CheckSize(std::int64_t bytes) {
    Expect(clavenor::SizeToText(bytes) == ExpectedSizeText(bytes),
           "SizeToText: truncated to two decimals of the right unit");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Nine bytes are needed, one for the delimiter and eight for the number; anything shorter is
    // ignored.
    if (size < 9)
        return 0;
    const char delimiter = static_cast<char>(data[0]);
    std::uint64_t raw = 0;
    // Little endian: data[1] is the lowest byte and data[8] the highest.
    for (int i = 0; i < 8; ++i)
        raw |= std::uint64_t(data[1 + i]) << (8 * i);
    // The cast makes the top bit a sign, so negative counts also reach the zero and negative
    // branches.
    const auto number = static_cast<std::int64_t>(raw);
    const std::string_view text = clavenor_fuzz::AsText(data + 9, size - 9);

    CheckFields(text, delimiter);
    CheckNumber(text);
    CheckTime(number);
    CheckSize(number);
    // Small counts too, where the units change.
    CheckTime(number % 400000);
    CheckSize(number % (std::int64_t(1) << 34));
    return 0;
}
