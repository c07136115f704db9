/*
 * Opens the fixed codec download address through the desktop services, and the result is ignored.
 */
#include "platform/CodecLink.h"

#include "platform/DesktopServices.h"

namespace clavenor {

void OpenCodecDownload(IDesktopServices& desktop) {
    (void)desktop.OpenWithDesktop(kCodecDownloadAddress);
}

} // namespace clavenor
