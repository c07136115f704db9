// The codec download link: one request to the desktop to open the download address, whatever
// the desktop answers.

#include "platform/CodecLink.h"

#include "support/FakeDesktopServices.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace clavenor;

TEST(CodecLink, AsksTheDesktopOnceToOpenTheDownloadAddressWhateverItAnswers) {
    for (bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds);
        TFakeDesktopServices desktop;
        desktop.Succeeds = succeeds;
        EXPECT_NO_THROW(OpenCodecDownload(desktop));
        EXPECT_EQ(desktop.Opened, std::vector<std::string>{kCodecDownloadAddress});
        EXPECT_EQ(desktop.PowerOffRequests, 0);
    }
}
