/*
 * Stateless helpers for byte text: splitting at a delimiter, reading a double out of mixed text,
 * and building the size and time display texts from integers. No function keeps state between
 * calls, and none calls into the process locale.
 */
#include "foundation/TextHelpers.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace clavenor {

std::vector<std::string> GetDelimitedField(std::string_view text, char delimiter) {
    std::vector<std::string> fields;
    // start is the first character of the field being collected, and each delimiter found ends
    // that field. Trace "a::b": the delimiter at 1 gives "a", the one at 2 gives "", and "b" is
    // added after the loop.
    std::size_t start = 0;
    for (std::size_t pos = text.find(delimiter); pos != std::string_view::npos;
         pos = text.find(delimiter, start)) {
        fields.emplace_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    // Only a non-empty tail is added, which is why a trailing delimiter leaves no empty last
    // field. For ":" the loop adds "", and start 1 then equals the size.
    if (start < text.size())
        fields.emplace_back(text.substr(start));
    return fields;
}

namespace {

[[noreturn]] void ThrowNotANumber(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

} // namespace

double TextToNumber(std::string_view text) {
    std::string kept;
    bool havePoint = false, havePlus = false, haveMinus = false;
    // The first pass filters rather than parses, and kept characters keep their order: " 5-3"
    // keeps "5-3", and "1.2.3" keeps "1.23".
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            kept += c;
        } else if (c == '.' && !havePoint) {
            havePoint = true;
            kept += c;
        } else if (c == '+' && !havePlus) {
            havePlus = true;
            kept += c;
        } else if (c == '-' && !haveMinus) {
            haveMinus = true;
            kept += c;
        }
    }
    // Only the first kept character may be a sign.
    std::string number;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0 && (kept[i] == '+' || kept[i] == '-'))
            continue;
        number += kept[i];
    }
    bool negative = false;
    std::string_view digits = number;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return 0.0; // "", "+", "-": nothing to read
    if (digits == ".")
        ThrowNotANumber(text);
    double value = 0.0;
    // chars_format::fixed reads no exponent; an "e" in the text was already dropped as a letter,
    // so "1e5" reads as 15.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                     std::chars_format::fixed);
    // The end check makes sure every digit matched before a range error becomes a value. For
    // example, 400 nines read as the largest double, and "0." followed by 400 zeros and a 1 reads
    // as 0.
    if (ec == std::errc::result_out_of_range && end == digits.data() + digits.size()) {
        // Digits beyond a double's range are still a number: one of 1 or more is too large
        // (the largest double), any other too small (0).
        const bool atLeastOne =
            digits.substr(0, digits.find('.')).find_first_not_of('0') != std::string_view::npos;
        value = atLeastOne ? std::numeric_limits<double>::max() : 0.0;
    } else if (ec != std::errc() || end != digits.data() + digits.size()) {
        ThrowNotANumber(text);
    }
    return negative ? -value : value;
}

std::string SizeToText(std::int64_t bytes) {
    if (bytes < 0)
        bytes = 0;
    std::int64_t unitBytes = 1;
    const char* unit = " B";
    if (bytes >= (std::int64_t(1) << 30)) {
        unitBytes = std::int64_t(1) << 30;
        unit = " GB";
    } else if (bytes >= (std::int64_t(1) << 20)) {
        unitBytes = std::int64_t(1) << 20;
        unit = " MB";
    } else if (bytes >= 1024) {
        unitBytes = 1024;
        unit = " KB";
    }
    // Whole hundredths of the unit, in integers: a double holds no more than 53 bits, and
    // its rounding would show the largest counts bigger than they are. Written digit by
    // digit, so the separator is "." whatever the process locale.
    const std::int64_t hundredths = bytes % unitBytes * 100 / unitBytes;
    // bytes % unitBytes stays under 2^30, so times 100 it fits easily in 64 bits. Trace 1536: unit
    // 1024, whole part 1, and 512 * 100 / 1024 gives 50 hundredths, shown as "1.5 KB" because a
    // zero second digit is left out.
    std::string text = std::to_string(bytes / unitBytes);
    if (hundredths != 0) {
        text += '.';
        text += static_cast<char>('0' + hundredths / 10);
        if (hundredths % 10 != 0)
            text += static_cast<char>('0' + hundredths % 10);
    }
    return text + unit;
}

std::string PadNumber(std::int64_t value, std::int64_t divisor, int width) {
    if (divisor == 0)
        throw std::invalid_argument("PadNumber: divisor must not be 0");
    // The one quotient that does not fit in 64 bits.
    std::string text = (value == std::numeric_limits<std::int64_t>::min() && divisor == -1)
                           ? "9223372036854775808"
                           : std::to_string(value / divisor);
    // Padding only lengthens: (123, 1, 2) gives "123".
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

std::string TimeToText(std::int64_t seconds) {
    std::string text;
    std::int64_t left = seconds;
    // Each unit is written as "00" when the count is below it, which also turns a negative count
    // into 00:00:00. Trace 3725: hours "01" leaves 125, minutes "02" leaves 5, and seconds "05".
    if (left < 3600) {
        text += "00:";
    } else {
        text += PadNumber(left / 3600, 1, 2) + ":";
        left %= 3600;
    }
    if (left < 60) {
        text += "00:";
    } else {
        text += PadNumber(left / 60, 1, 2) + ":";
        left %= 60;
    }
    text += left < 1 ? "00" : PadNumber(left, 1, 2);
    return text;
}

void SplitText(std::string_view text, char delimiter, std::vector<std::string>& list) {
    list.clear();
    std::size_t start = 0;
    // The condition is <= so that the piece after the last delimiter is visited too. Pieces where
    // pos equals start are empty and are skipped.
    while (start <= text.size()) {
        std::size_t pos = text.find(delimiter, start);
        if (pos == std::string_view::npos)
            pos = text.size();
        if (pos > start)
            list.emplace_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

std::string TextAfterLast(std::string_view text, char delimiter) {
    std::size_t pos = text.rfind(delimiter);
    // npos means no delimiter, and the whole text comes back. A delimiter at the end gives
    // substr(size), the empty text.
    return std::string(pos == std::string_view::npos ? text : text.substr(pos + 1));
}

} // namespace clavenor
