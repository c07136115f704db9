// The main window's shortcut table: which key with which modifiers means which command.

#include "shell/Shortcuts.h"

#include <gtest/gtest.h>
#include <map>

using namespace clavenor;

namespace {

// Builds a key with only the letter and Ctrl set; every other field keeps the value a
// default-constructed TShortcutKey gives it, so the result stands for Ctrl and the letter alone.
TShortcutKey Ctrl(char letter) {
    TShortcutKey key;
    key.Letter = letter;
    key.Ctrl = true;
    return key;
}

// Runs over all 26 capital letters, so the table also proves that any letter not in it gives None;
// both 'S' and 'N' map to Convert, which is why the map holds ten entries for nine commands.
TEST(Shortcuts, EachCtrlLetterOfTheTableMeansItsCommandAndNoOtherLetterMeansAnything) {
    const std::map<char, TShortcutAction> table = {
        {'O', TShortcutAction::OpenFile},  {'R', TShortcutAction::RemoveFile},
        {'L', TShortcutAction::ClearFile}, {'I', TShortcutAction::Options},
        {'P', TShortcutAction::Play},      {'U', TShortcutAction::Pause},
        {'T', TShortcutAction::Stop},      {'S', TShortcutAction::Convert},
        {'N', TShortcutAction::Convert},   {'B', TShortcutAction::SelectOutputFolder},
    };
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // Names the letter in any failure, because one loop covers every letter.
        SCOPED_TRACE(letter);
        const auto row = table.find(letter);
        EXPECT_EQ(MatchShortcut(Ctrl(letter)),
                  row == table.end() ? TShortcutAction::None : row->second);
    }
}

// Extra modifiers or a held mouse button cancel a Ctrl+letter shortcut, while F1 gives Help
// whatever else is held.
TEST(Shortcuts, LettersNeedCtrlAloneWhileF1WorksWithAnything) {
    struct TCase {
        const char* Name;
        TShortcutKey Key;
        TShortcutAction Expected;
    };
    // Takes the key by value and overwrites all three flags, so the base key stays as it was and
    // each case states Shift, Alt and the mouse button outright.
    auto with = [](TShortcutKey key, bool shift, bool alt, bool mouse) {
        key.Shift = shift;
        key.Alt = alt;
        key.MouseButton = mouse;
        return key;
    };
    TShortcutKey plainS;
    plainS.Letter = 'S';
    TShortcutKey altO;
    altO.Letter = 'O';
    altO.Alt = true;
    TShortcutKey f1;
    f1.F1 = true;
    // Copied from f1 so that Ctrl+F1 differs from F1 only by Ctrl.
    TShortcutKey ctrlF1 = f1;
    ctrlF1.Ctrl = true;
    TShortcutKey ctrlAlone; // Ctrl pressed by itself: no letter, no F1
    ctrlAlone.Ctrl = true;
    const TCase cases[] = {
        {"Ctrl+S", Ctrl('S'), TShortcutAction::Convert},
        {"Ctrl+Shift+S", with(Ctrl('S'), true, false, false), TShortcutAction::None},
        {"Ctrl+Alt+S", with(Ctrl('S'), false, true, false), TShortcutAction::None},
        {"Ctrl+S with a mouse button held", with(Ctrl('S'), false, false, true),
         TShortcutAction::None},
        {"S", plainS, TShortcutAction::None},
        {"Alt+O", altO, TShortcutAction::None},
        {"Ctrl", ctrlAlone, TShortcutAction::None},
        {"F1", f1, TShortcutAction::Help},
        {"Shift+F1", with(f1, true, false, false), TShortcutAction::Help},
        {"Ctrl+F1", ctrlF1, TShortcutAction::Help},
        {"Ctrl+Shift+Alt+F1", with(ctrlF1, true, true, false), TShortcutAction::Help},
        {"F1 with a mouse button held", with(f1, false, false, true), TShortcutAction::Help},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(MatchShortcut(c.Key), c.Expected);
    }
}

} // namespace
