/*
 * Builds one file's encoder command line in two shapes at once: the logged text and the argument
 * list. It also writes the one-line script file used for RealMedia sources. ClassifyCodecFragment
 * picks the shape from the codec fragment. JoinCommandLine then passes the record's fragments, in
 * an order set by that shape, through TLineBuilder, whose every call grows the text and the
 * argument list together, so the two are never split apart or matched up afterwards.
 */
#include "core/CommandLine.h"

#include "foundation/AsciiText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace clavenor {

namespace {

// The comparison is exact and case-sensitive, so ".3GP" is not a phone extension and gets the
// ordinary audio order.
bool IsPhoneExtension(std::string_view extension) {
    return extension == ".3gp" || extension == ".3g2" || extension == ".amr";
}

// Collects the text and the argument list side by side.
class TLineBuilder {
public:
    // A fragment: its text as it is, its words as arguments.
    void Fragment(std::string_view fragment) {
        // The text takes the fragment byte for byte, while words are cut only at spaces and tabs.
        // For " -y -i " the text gains those seven characters and the arguments gain "-y" and
        // "-i". An empty or all-blank fragment adds no argument.
        text_ += fragment;
        std::size_t pos = 0;
        while (pos < fragment.size()) {
            std::size_t start = fragment.find_first_not_of(" \t", pos);
            if (start == std::string_view::npos)
                break;
            std::size_t end = fragment.find_first_of(" \t", start);
            if (end == std::string_view::npos)
                end = fragment.size();
            arguments_.emplace_back(fragment.substr(start, end - start));
            pos = end;
        }
    }
    // A path: quoted in the text, one argument.
    void QuotedPath(std::string_view path) {
        // The quotes go only into the text; the argument keeps the bare path, so blanks or quotes
        // inside it are never read as separators.
        text_ += '"';
        text_ += path;
        text_ += '"';
        arguments_.emplace_back(path);
    }
    void Text(std::string_view text) { text_ += text; }
    void Argument(std::string_view word) { arguments_.emplace_back(word); }

    TBuiltCommandLine Result() && {
        TBuiltCommandLine line;
        line.Text = std::move(text_);
        line.Arguments = std::move(arguments_);
        return line;
    }

private:
    std::string text_;
    std::vector<std::string> arguments_;
};

void AddTimeRange(TLineBuilder& line, const TConvertParameterStruct& parameter,
                  const TTimeRange& timeRange) {
    // Without a fragment there is no range at all, and the timeRange values are ignored even when
    // set.
    if (parameter.TimeRangeFragment.empty())
        return;
    // The start time comes from a source row: it stays one argument whatever it holds.
    line.Text(parameter.TimeRangeFragment);
    // The text shows the fragment as it was made, while the arguments are rebuilt from timeRange,
    // so the two agree only when the fragment came from the same values, as in BuildCommandLine.
    line.Argument("-ss");
    line.Argument(timeRange.StartTime);
    line.Argument("-t");
    line.Argument(timeRange.Duration);
}

} // namespace

TCommandForm ClassifyCodecFragment(std::string_view codecFragment) {
    // Only the first seven characters after trimming count. So " -vcodec mpeg4" is Video, "-none"
    // followed by anything is None, and a fragment shorter than a keyword is Unknown.
    std::string_view head = TrimBlanks(codecFragment).substr(0, 7);
    if (head == "-vcodec")
        return TCommandForm::Video;
    if (head == "-target")
        return TCommandForm::Target;
    if (head == "-acodec")
        return TCommandForm::Audio;
    if (head.substr(0, 5) == "-none")
        return TCommandForm::None;
    return TCommandForm::Unknown;
}

TBuiltCommandLine JoinCommandLine(TCommandForm form, const TConvertParameterStruct& p,
                                  const TTimeRange& timeRange, const std::string& outputPath) {
    // Returning early keeps Text, Arguments and OutputPath empty together.
    if (form == TCommandForm::None || form == TCommandForm::Unknown)
        return {};
    TLineBuilder line;
    // The encoder path goes into the text unquoted but still stays a single argument.
    line.Text(p.EncoderPath);
    line.Argument(p.EncoderPath);
    line.Fragment(" -y -i ");
    line.QuotedPath(p.InputPath);
    line.Fragment(p.CodecFragment);
    switch (form) {
    case TCommandForm::Video:
        for (const std::string* f :
             {&p.VideoBitrateFragment, &p.VideoSizeFragment, &p.FrameRateFragment,
              &p.AspectRatioFragment, &p.AudioBitrateFragment, &p.AudioVolumeFragment,
              &p.AudioChannelsFragment, &p.AudioSampleFragment, &p.FormatFragment})
            line.Fragment(*f);
        break;
    case TCommandForm::Target:
        // A target line carries nothing after the codec fragment but the time range and the output
        // path.
        break;
    case TCommandForm::Audio:
        if (IsPhoneExtension(p.OutputExtension)) {
            // Phones take mono at 8000 Hz whatever is selected; size comes before bitrate.
            for (const std::string* f : {&p.VideoSizeFragment, &p.VideoBitrateFragment,
                                         &p.AudioBitrateFragment, &p.AudioVolumeFragment})
                line.Fragment(*f);
            // These fixed values follow the selected bitrate and volume, and the channel and
            // sample fragments are skipped, so they are the only -ac and -ar on a phone line.
            line.Fragment(" -ac 1 -ar 8000");
        } else {
            for (const std::string* f : {&p.AudioBitrateFragment, &p.AudioVolumeFragment,
                                         &p.AudioChannelsFragment, &p.AudioSampleFragment})
                line.Fragment(*f);
        }
        line.Fragment(p.FormatFragment);
        break;
    case TCommandForm::None:
    case TCommandForm::Unknown:
        break;
    }
    AddTimeRange(line, p, timeRange);
    // Separates the output path in the text only; it adds no argument.
    line.Text(" ");
    line.QuotedPath(outputPath);
    TBuiltCommandLine built = std::move(line).Result();
    built.OutputPath = outputPath;
    return built;
}

std::string ScriptLine(std::string_view sourcePath) {
    std::string line = "DirectShowSource(\"";
    line += sourcePath;
    line += "\", fps=29.9700898503294, convertfps=true)";
    return line;
}

void WriteScriptFile(const std::string& fileName, std::string_view sourcePath) {
    std::string content = ScriptLine(sourcePath) + "\r\n";
    // Binary mode lets the CR LF reach the file unchanged.
    std::FILE* file = std::fopen(fileName.c_str(), "wb");
    if (!file)
        throw std::runtime_error("Cannot write " + fileName + ": " + std::strerror(errno));
    bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    // errno is saved before fclose, which may set it again. When the write succeeded but the close
    // failed, the close's errno is reported instead.
    int writeErrno = errno;
    bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        throw std::runtime_error("Cannot write " + fileName + ": " +
                                 std::strerror(written ? errno : writeErrno));
}

} // namespace clavenor
