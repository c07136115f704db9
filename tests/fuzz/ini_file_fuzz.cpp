// The INI engine on a file of arbitrary content. Input, cut at NUL bytes: the file's
// content, a section, a key, a value. The file is read; the key is written into the
// section and the file read again; then the section is erased and the file read again.
// Every re-read must give what was written and leave every other value as it was.

#include "foundation/AsciiText.h"
#include "foundation/IniFiles32.h"
#include "fuzz/FuzzInput.h"
#include "support/TempFolder.h"

#include <charconv>
#include <climits>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

using clavenor::TIniFile32;
using clavenor_fuzz::Expect;

namespace {

// Never a value that ReadString finds: a value is trimmed of control characters.
constexpr std::string_view kMissing = "\x01missing";

using Values = std::map<std::pair<std::string, std::string>, std::string>;

// The section names and keys that the file's lines spell, as lookups would spell them.
void NamesAndKeys(const std::vector<std::string>& lines, std::vector<std::string>& names,
                  std::vector<std::string>& keys) {
    for (const std::string& line : lines) {
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']' && names.size() < 12)
            names.push_back(line.substr(1, line.size() - 2));
        const std::size_t eq = line.find('=');
        if (eq != line.npos && keys.size() < 12)
            keys.emplace_back(clavenor::TrimBlanks(std::string_view(line).substr(0, eq)));
    }
}

Values ReadValues(const TIniFile32& ini, const std::vector<std::string>& names,
                  const std::vector<std::string>& keys) {
    Values values;
    for (const std::string& name : names) {
        for (const std::string& key : keys)
            values[{name, key}] = ini.ReadString(name, key, kMissing);
    }
    return values;
}

std::string FileText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// The file on disk holds the lines in memory, and reads back as them.
void CheckWritten(const TIniFile32& ini) {
    Expect(clavenor_test::ReadWholeFile(ini.FileName()) == FileText(ini.Lines()),
           "the file holds the lines, each ended by CR LF");
    Expect(TIniFile32(ini.FileName()).Lines() == ini.Lines(), "the file reads back as written");
}

// Values that were not written keep what they read before.
void CheckOthersKept(const Values& before, const Values& after, std::string_view section,
                     const std::string* key) {
    for (const auto& [where, value] : before) {
        const bool touched = clavenor::EqualsIgnoringAsciiCase(where.first, section) &&
                             (!key || where.second == *key);
        if (!touched)
            Expect(after.at(where) == value, "a value not written reads as before");
    }
}

// A key the engine can find again: no "=", not blank, not surrounded by blanks.
bool IsPlainKey(std::string_view key) {
    return !key.empty() && key.find('=') == key.npos && clavenor::TrimBlanks(key) == key;
}

void CheckRead(const std::string& content, const TIniFile32& ini) {
    // The lines are the text cut at CR LF, LF or CR, with no empty line after the last end.
    std::string normal;
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n')
            continue;
        normal += content[i] == '\r' ? '\n' : content[i];
    }
    if (!normal.empty() && normal.back() == '\n')
        normal.pop_back();
    std::string joined;
    for (std::size_t i = 0; i < ini.Lines().size(); ++i)
        joined += (i > 0 ? "\n" : "") + ini.Lines()[i];
    Expect(joined == normal, "the lines are the file's text cut at its line ends");

    std::vector<std::string> sections;
    ini.ReadSections(sections);
    for (const std::string& section : sections)
        Expect(clavenor::TrimBlanks(section) == section, "section names are trimmed");
}

void CheckIntegers(const TIniFile32& ini, const Values& values) {
    for (const auto& [where, text] : values) {
        std::string_view digits = text;
        if (digits.starts_with('+'))
            digits.remove_prefix(1);
        if (digits.starts_with('-') && text.starts_with('+'))
            continue;
        int number = 0;
        const auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size())
            Expect(ini.ReadInteger(where.first, where.second, 7) == number,
                   "a decimal value reads as its number");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every write syncs the file: in memory when the machine allows, for speed.
    static const clavenor_test::TempFolder folder(::access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                                                  : "/tmp");
    const std::string fileName = folder.Path() + "fuzz.ini";
    const std::vector<std::string> parts =
        clavenor_fuzz::SplitAtNul(clavenor_fuzz::AsText(data, size), 4);
    const std::string& content = parts[0];
    const std::string& section = parts[1];
    const std::string& key = parts[2];
    const std::string& value = parts[3];
    clavenor_test::WriteWholeFile(fileName, content);

    TIniFile32 ini(fileName);
    CheckRead(content, ini);
    std::vector<std::string> names{section}, keys{key};
    NamesAndKeys(ini.Lines(), names, keys);
    const Values before = ReadValues(ini, names, keys);
    CheckIntegers(ini, before);

    // Write the key and read the file again.
    const std::vector<std::string> linesBefore = ini.Lines();
    try {
        ini.WriteString(section, key, value);
    } catch (const std::invalid_argument&) {
        const bool lineBreak = (section + key + value).find_first_of("\r\n") != std::string::npos;
        const std::string line = key + "=" + value;
        const std::string_view keyLine = clavenor::TrimBlanks(line);
        const bool readsAsSection =
            !key.empty() && keyLine.size() >= 2 && keyLine.front() == '[' && keyLine.back() == ']';
        Expect(lineBreak || readsAsSection,
               "a write is refused only for a line break or a section");
        Expect(ini.Lines() == linesBefore && clavenor_test::ReadWholeFile(fileName) == content,
               "a refused write changes nothing");
        return 0;
    }
    CheckWritten(ini);
    const TIniFile32 written(fileName);
    const Values afterWrite = ReadValues(written, names, keys);
    // A key that is not plain reads back as some other key of its section (callers check
    // their keys); other sections never change.
    CheckOthersKept(before, afterWrite, section, IsPlainKey(key) ? &key : nullptr);
    if (IsPlainKey(key)) {
        const std::string_view trimmed = clavenor::TrimBlanks(value);
        Expect(written.ReadString(section, key, kMissing) == (trimmed.empty() ? kMissing : trimmed),
               "the value written reads back, trimmed");
        // And as a number.
        TIniFile32 numbers(fileName);
        const int number = static_cast<int>(std::hash<std::string>{}(value));
        numbers.WriteInteger(section, key, number);
        CheckWritten(numbers);
        Expect(TIniFile32(fileName).ReadInteger(section, key, number ^ 1) == number,
               "the number written reads back");
        CheckOthersKept(before, ReadValues(TIniFile32(fileName), names, keys), section, &key);
    }

    // Erase the section and read the file again.
    TIniFile32 erasing(fileName);
    const Values beforeErase = ReadValues(erasing, names, keys);
    erasing.EraseSection(section);
    CheckWritten(erasing);
    CheckOthersKept(beforeErase, ReadValues(TIniFile32(fileName), names, keys), section, nullptr);
    return 0;
}
