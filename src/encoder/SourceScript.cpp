/*
 * Reads a one-line DirectShowSource script and takes out its source path and its frame rate.
 * ReadSourceScript reads the file up to a size cap and hands the text to ParseSourceScript. That
 * function checks the fixed head and tail, splits the path from the frame rate at ", fps=", and
 * rejects an empty path, a path holding NUL and a frame rate that is not positive. Parse errors
 * come back prefixed with the script's path.
 */
#include "encoder/SourceScript.h"

#include "encoder/EncoderOptions.h"
#include "foundation/UniqueFd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace clavenor {

namespace {

constexpr std::string_view kHead = "DirectShowSource(\"";
constexpr std::string_view kPathEnd = "\", fps=";
constexpr std::string_view kTail = ", convertfps=true)";
constexpr std::size_t kMaxScriptBytes = 64 * 1024;

ParsedScript Failure(std::string error) {
    return ParsedScript{std::nullopt, std::move(error)};
}

const char* kShape =
    "the script is not one line DirectShowSource(\"PATH\", fps=F, convertfps=true)";

} // namespace

ParsedScript ParseSourceScript(std::string_view text) {
    // Trailing line ends are dropped, so a script saved with a final newline still counts as one
    // line.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    if (text.find_first_of("\r\n") != std::string_view::npos)
        return Failure("the script holds more than one line");
    // The length test keeps the head and tail from overlapping, so the middle's length below
    // cannot wrap around.
    if (text.size() < kHead.size() + kPathEnd.size() + kTail.size() || !text.starts_with(kHead) ||
        !text.ends_with(kTail))
        return Failure(kShape);
    std::string_view middle = text.substr(kHead.size(), text.size() - kHead.size() - kTail.size());
    // A Linux path may itself hold a quote; the last quote before ", fps=" closes it.
    std::size_t pathEnd = middle.rfind(kPathEnd);
    if (pathEnd == std::string_view::npos)
        return Failure(kShape);
    std::string_view path = middle.substr(0, pathEnd);
    std::string_view fps = middle.substr(pathEnd + kPathEnd.size());
    if (path.empty())
        return Failure("the script names no source file");
    if (path.find('\0') != std::string_view::npos)
        return Failure("the script's source file name holds a NUL character");
    if (!IsPositiveDecimal(fps))
        return Failure("the script's frame rate '" + std::string(fps) +
                       "' is not a positive number");
    return ParsedScript{SourceScript{std::string(path), std::string(fps)}, {}};
}

ParsedScript ReadSourceScript(const std::string& scriptPath) {
    TUniqueFd fd(::open(scriptPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid())
        return Failure("cannot read the script '" + scriptPath + "': " + std::strerror(errno));
    // Reading stops soon after the limit, so a huge file is refused without being read whole.
    std::string text;
    int error = ReadAll(fd.Get(), text, kMaxScriptBytes);
    if (error != 0)
        return Failure("cannot read the script '" + scriptPath + "': " + std::strerror(error));
    // A file of exactly 64 KiB is still accepted; only a longer one is refused.
    if (text.size() > kMaxScriptBytes)
        return Failure("the script '" + scriptPath + "' is too large to be a source script");
    ParsedScript parsed = ParseSourceScript(text);
    // Only parse errors get the path prefix here, since the read errors above already name the
    // script.
    if (!parsed.script)
        parsed.error = scriptPath + ": " + parsed.error;
    return parsed;
}

} // namespace clavenor
