#pragma once
// Forwards to the shared fakes for tests/ui/main_form_test.cpp, which still includes them by
// this name. Delete once that test includes support/UiFakes.h itself.
#include "support/UiFakes.h"
