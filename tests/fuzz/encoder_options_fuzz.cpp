// evc's command line: the arguments are the input cut at NUL bytes.

#include "encoder/EncoderOptions.h"
#include "encoder/FfmpegCommand.h"
#include "fuzz/FuzzInput.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using clavenor::EncoderOptions;
using clavenor_fuzz::Expect;

namespace {

// One row per option that takes a value: the flag as written, the member that holds it, and
// whether the value must read as a number. kFields drives CommandLineOf, SameOptions and the
// per-value checks alike, so an option left out of this table is never written back, compared or
// checked.
struct ValueField {
    const char* name;
    std::optional<std::string> EncoderOptions::*member;
    bool numeric;
};

const ValueField kFields[] = {
    {"-vcodec", &EncoderOptions::videoCodec, false},
    {"-acodec", &EncoderOptions::audioCodec, false},
    {"-b", &EncoderOptions::videoBitrateKbps, true},
    {"-s", &EncoderOptions::frameSize, false},
    {"-r", &EncoderOptions::frameRate, true},
    {"-aspect", &EncoderOptions::aspectRatio, false},
    {"-ab", &EncoderOptions::audioBitrateKbps, true},
    {"-vol", &EncoderOptions::volumePercent, true},
    {"-ac", &EncoderOptions::audioChannels, true},
    {"-ar", &EncoderOptions::sampleRateHz, true},
    {"-f", &EncoderOptions::format, false},
    {"-target", &EncoderOptions::target, false},
    {"-ss", &EncoderOptions::startTime, false},
    {"-t", &EncoderOptions::durationSeconds, true},
};

// The options written out again as a command line, in a fixed order.
std::vector<std::string> CommandLineOf(const EncoderOptions& options) {
    // The order is -y, -i and the input, -vn, the value options in table order, and the output
    // last, which is where the target requires the output to be.
    std::vector<std::string> args;
    if (options.overwrite)
        args.push_back("-y");
    args.push_back("-i");
    args.push_back(options.inputPath);
    if (options.noVideo)
        args.push_back("-vn");
    for (const ValueField& field : kFields) {
        // An unset optional is skipped, so a flag is only ever written together with its value.
        if (const std::optional<std::string>& value = options.*(field.member)) {
            args.push_back(field.name);
            args.push_back(*value);
        }
    }
    args.push_back(options.outputPath);
    return args;
}

// Two unset optionals compare equal, and a set one equals another only when both hold the same
// text.
bool SameOptions(const EncoderOptions& a, const EncoderOptions& b) {
    if (a.overwrite != b.overwrite || a.noVideo != b.noVideo || a.inputPath != b.inputPath ||
        a.outputPath != b.outputPath)
        return false;
    for (const ValueField& field : kFields) {
        if (a.*(field.member) != b.*(field.member))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string_view text = clavenor_fuzz::AsText(data, size);
    // At most 64 arguments are taken. A NUL at the very end adds no empty argument, because the
    // loop stops once the text is empty, but two NULs in a row give one. For example, "-i\0a\0\0b"
    // gives {"-i", "a", "", "b"}. When no NUL is left, substr takes the rest.
    while (!text.empty() && args.size() < 64) {
        const std::size_t nul = text.find('\0');
        args.emplace_back(text.substr(0, nul));
        text.remove_prefix(nul == text.npos ? text.size() : nul + 1);
    }

    const clavenor::ParsedArguments parsed = clavenor::ParseEncoderArguments(args);
    // The parser's result must be exactly one of options or an error; the remaining checks run
    // only on accepted command lines.
    Expect(parsed.options.has_value() == parsed.error.empty(),
           "an error exactly when there are no options");
    if (!parsed.options)
        return 0;
    const EncoderOptions& options = *parsed.options;
    Expect(!options.inputPath.empty() && !options.outputPath.empty() &&
               options.outputPath == args.back(),
           "an input, and the last argument as the output");
    for (const ValueField& field : kFields) {
        const std::optional<std::string>& value = options.*(field.member);
        if (!value)
            continue;
        // Every value the parser takes is one that the ffmpeg command can use as it is.
        Expect(!value->empty() && value->front() != '-', "no empty or option-like value");
        if (field.numeric) {
            // strtod must consume the whole text. "25" passes, while "25fps" stops at 'f' and
            // fails. "inf" and "nan" read whole but fail isfinite. "-1" was already refused by the
            // check above.
            char* end = nullptr;
            const double number = std::strtod(value->c_str(), &end);
            Expect(end == value->c_str() + value->size() && std::isfinite(number) && number >= 0,
                   "a numeric value reads whole as a finite number");
        }
    }

    // The options written out again read back as the same options.
    const clavenor::ParsedArguments again = clavenor::ParseEncoderArguments(CommandLineOf(options));
    // CommandLineOf's output is parsed again, and the result must match field for field.
    Expect(again.options && SameOptions(*again.options, options),
           "the options written out again read back the same");

    // The ffmpeg command is made from every accepted command line.
    for (bool xvid : {false, true}) {
        // The command is built once with xvid false and once with true, with the same other
        // arguments; either must be non-empty.
        const std::vector<std::string> ffmpeg =
            clavenor::BuildFfmpegArguments(options, std::nullopt, xvid, 3);
        Expect(!ffmpeg.empty(), "an ffmpeg command");
    }
    return 0;
}
