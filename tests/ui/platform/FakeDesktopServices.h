#pragma once
// The fake desktop left src/platform/ for tests/support/. tests/ui/main_form_test.cpp still
// includes it by its old name, which finds this file beside it. Delete once that test
// includes support/FakeDesktopServices.h itself.
#include "support/FakeDesktopServices.h"
