/*
 * Runs ffprobe and flattens its bracketed sections into one key map, then reads numbers from it.
 * Format lines are stored at once under "format."; stream lines gather per stream and are copied
 * on "[/STREAM]" under their codec type. Seconds and FrameRate parse those strings, relying on
 * operator[] giving "" for absent keys.
 */
#include "support/MediaFacts.h"

#include "support/RunProgram.h"

#include <cstdlib>
#include <sstream>

namespace clavenor_test {

std::string TMediaFacts::operator[](const std::string& key) const {
    const auto found = Values.find(key);
    return found == Values.end() ? std::string() : found->second;
}

double TMediaFacts::Seconds() const {
    const std::string duration = (*this)["format.duration"];
    if (duration.empty() || duration == "N/A")
        return -1;
    return std::strtod(duration.c_str(), nullptr);
}

double TMediaFacts::FrameRate(const std::string& type) const {
    const std::string fraction = (*this)[type + ".r_frame_rate"];
    const std::size_t slash = fraction.find('/');
    if (slash == std::string::npos)
        return std::strtod(fraction.c_str(), nullptr);
    const double denominator = std::strtod(fraction.c_str() + slash + 1, nullptr);
    // "30000/1001" gives about 29.97; "0/0" gives 0 instead of dividing by zero; an absent key
    // parses as 0.
    return denominator == 0 ? 0
                            : std::strtod(fraction.substr(0, slash).c_str(), nullptr) / denominator;
}

TMediaFacts ProbeMedia(const std::string& path) {
    TMediaFacts facts;
    std::string printed;
    // A nonzero exit leaves facts empty, so Opened() is false.
    if (RunProgram({"ffprobe", "-v", "error", "-show_entries",
                    "format=format_name,duration:stream=codec_type,codec_name,width,height,"
                    "r_frame_rate,sample_rate,channels",
                    "-of", "default=noprint_wrappers=0", path},
                   &printed, false) != 0)
        return facts;
    std::istringstream in(printed);
    std::string section;
    std::map<std::string, std::string> stream;
    for (std::string line; std::getline(in, line);) {
        if (line == "[FORMAT]" || line == "[STREAM]") {
            section = line;
            // Cleared at each section so one stream's keys never carry into the next stream.
            stream.clear();
        } else if (line == "[/STREAM]") {
            const std::string type = stream["codec_type"];
            for (const auto& [key, value] : stream)
                facts.Values.emplace(type + "." + key, value); // the first stream of a type wins
        } else if (const std::size_t eq = line.find('='); eq != std::string::npos) {
            // Format keys overwrite on repeat, unlike stream keys, where the first kept wins.
            if (section == "[FORMAT]")
                facts.Values["format." + line.substr(0, eq)] = line.substr(eq + 1);
            else
                stream[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    return facts;
}

} // namespace clavenor_test
