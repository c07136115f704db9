/*
 * Computes a label's left edge: its design place if it clears the box, else pulled left.
 */
#include "shell/MainWindowLayout.h"

#include <algorithm>

namespace clavenor {

int LabelLeft(int designLeft, int textWidth, int boxLeft, int gap, int leftLimit) {
    const int latest = boxLeft - gap - textWidth;
    if (designLeft <= latest)
        return designLeft;
    return std::max(leftLimit, latest);
}

} // namespace clavenor
