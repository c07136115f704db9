// The text of the general error display: the error's message, with a full stop after a last
// character whose code lies above ".".

#include "shell/ErrorText.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

using namespace clavenor;

TEST(ErrorDisplayText, AddsAFullStopOnlyAfterACharacterAboveTheFullStop) {
    const std::pair<std::string, std::string> cases[] = {
        {"Disk full", "Disk full."},
        {"code 42", "code 42."},
        {"Really?", "Really?."}, // "?" lies above "." as well
        {"Stopped.", "Stopped."},
        {"Done!", "Done!"},
        {"Error (5)", "Error (5)"},
        {"dash-", "dash-"},                // "-" is the code just below "."
        {"a, b,", "a, b,"},                // "," lies below too
        {"folder/", "folder/."},           // "/" is the code just above "."
        {"time 12:", "time 12:."},         // ":" lies above
        {"tilde~", "tilde~."},             // the highest ASCII character
        {"Zu groß", "Zu groß."},           // a multi-byte UTF-8 letter at the end
        {"\xE2\x80\xA6", "\xE2\x80\xA6."}, // "…": its last byte is above "." unsigned
        {"ends in a blank ", "ends in a blank "},
        {"line\n", "line\n"},
        {"", ""},
        {".", "."},
        {std::string("nul\0", 4), std::string("nul\0", 4)},
    };
    for (const auto& [message, expected] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(ErrorDisplayText(message), expected);
    }
}
