// revc's source script reader. Input: the script's text; the same bytes also serve as a
// source path that Clavenor writes into a script of its own, which revc must read back.

#include "core/CommandLine.h"
#include "encoder/EncoderOptions.h"
#include "encoder/SourceScript.h"
#include "fuzz/FuzzInput.h"

#include <string>
#include <string_view>

using clavenor_fuzz::Expect;

namespace {

void CheckParsed(const clavenor::ParsedScript& parsed) {
    Expect(parsed.script.has_value() == parsed.error.empty(),
           "an error exactly when there is no script");
    if (!parsed.script)
        return;
    const clavenor::SourceScript& script = *parsed.script;
    Expect(!script.sourcePath.empty() &&
               script.sourcePath.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
           "a source path of one line without NUL");
    Expect(clavenor::IsPositiveDecimal(script.framesPerSecond), "a positive frame rate");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = clavenor_fuzz::AsText(data, size);

    const clavenor::ParsedScript parsed = clavenor::ParseSourceScript(text);
    CheckParsed(parsed);
    if (parsed.script) {
        // The script written out again reads back the same, with either line end.
        for (const char* end : {"\r\n", "\n", ""}) {
            const std::string again = "DirectShowSource(\"" + parsed.script->sourcePath +
                                      "\", fps=" + parsed.script->framesPerSecond +
                                      ", convertfps=true)" + end;
            const clavenor::ParsedScript reread = clavenor::ParseSourceScript(again);
            Expect(reread.script && reread.script->sourcePath == parsed.script->sourcePath &&
                       reread.script->framesPerSecond == parsed.script->framesPerSecond,
                   "the script written out again reads back the same");
        }
    }

    // Clavenor's own script for a source of this name: revc reads back exactly the name, or
    // refuses the script when the name cannot stand on one line.
    const std::string written = clavenor::ScriptLine(text) + "\r\n";
    const clavenor::ParsedScript own = clavenor::ParseSourceScript(written);
    CheckParsed(own);
    const bool writable =
        !text.empty() && text.find_first_of(std::string_view("\r\n\0", 3)) == text.npos;
    Expect(own.script.has_value() == writable, "a script of every one-line name is read");
    if (own.script)
        Expect(own.script->sourcePath == text && own.script->framesPerSecond == "29.9700898503294",
               "the script gives back the source's name and frame rate");
    return 0;
}
