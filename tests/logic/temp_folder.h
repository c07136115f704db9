#pragma once
// Forwards to the shared helper for tests/ui/main_form_test.cpp, which still includes it by
// this name. Delete once that test includes support/TempFolder.h itself.
#include "support/TempFolder.h"
