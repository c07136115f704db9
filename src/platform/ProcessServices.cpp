/*
 * Compares a process entry with a name by its command name, by the base name of its argv[0], or by
 * the whole argv[0], folding ASCII case only.
 */
#include "platform/ProcessServices.h"

#include "foundation/AsciiText.h"

namespace clavenor {

namespace {

// Returns the text after the last slash, so "/usr/bin/evc" gives "evc"; a path with no slash comes
// back whole.
std::string_view BaseName(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

bool ProcessNameMatches(const TProcessEntry& entry, std::string_view name) {
    return EqualsIgnoringAsciiCase(entry.CommandName, name) ||
           EqualsIgnoringAsciiCase(BaseName(entry.Argv0), name);
}

bool ProcessFullNameMatches(const TProcessEntry& entry, std::string_view name) {
    return EqualsIgnoringAsciiCase(entry.Argv0, name);
}

} // namespace clavenor
