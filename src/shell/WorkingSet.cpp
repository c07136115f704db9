/*
 * Trims the heap with no padding kept, then serves pending events once.
 */
#include "shell/WorkingSet.h"

#include "ports/EventLoop.h"

#include <malloc.h>

namespace clavenor {

void TrimWorkingSet(IEventPump& events) {
    ::malloc_trim(0);
    events.ProcessPendingEvents();
}

} // namespace clavenor
