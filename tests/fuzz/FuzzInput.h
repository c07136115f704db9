#pragma once
// What the fuzz targets share: taking a fuzzer's bytes apart, and the way a target reports a
// broken property (a trap, which libFuzzer and the corpus replay both report as a crash).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace clavenor_fuzz {

// The input as text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at NUL bytes into at least count parts; the last part takes the rest, NULs
// included, and missing parts are empty.
inline std::vector<std::string> SplitAtNul(std::string_view text, std::size_t count) {
    std::vector<std::string> parts;
    while (parts.size() + 1 < count) {
        const std::size_t nul = text.find('\0');
        if (nul == text.npos)
            break;
        parts.emplace_back(text.substr(0, nul));
        text.remove_prefix(nul + 1);
    }
    parts.emplace_back(text);
    parts.resize(count);
    return parts;
}

// Ends the run when a property does not hold, naming it.
inline void Expect(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        __builtin_trap();
    }
}

} // namespace clavenor_fuzz
