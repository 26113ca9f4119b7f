#include <gtest/gtest.h>

#include "view/NavigationCommands.h"
#include "view/VirtualKeys.h"

namespace {

struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    int code;
};

TEST(VirtualKeys, AreTheWindowsCodesOfTheKeys) {
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    const std::vector<KeyCase> cases = {
        {Qt::Key_Escape, none, 27},
        {Qt::Key_Return, none, 13},
        {Qt::Key_Enter, keypad, 13},
        {Qt::Key_Space, none, 32},
        {Qt::Key_Backspace, none, 8},
        {Qt::Key_Tab, none, 9},
        {Qt::Key_A, none, 65},
        {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_0, none, 48},
        {Qt::Key_9, none, 57},
        {Qt::Key_0, keypad, 96},
        {Qt::Key_9, keypad, 105},
        {Qt::Key_Plus, keypad, 107},
        {Qt::Key_Minus, keypad, 109},
        {Qt::Key_Exclam, none, 49},
        {Qt::Key_ParenRight, none, 48},
        {Qt::Key_F1, none, 112},
        {Qt::Key_F12, none, 123},
        {Qt::Key_F24, none, 135},
        {Qt::Key_Left, none, 37},
        {Qt::Key_Up, none, 38},
        {Qt::Key_Right, none, 39},
        {Qt::Key_Down, none, 40},
        {Qt::Key_PageUp, none, 33},
        {Qt::Key_Home, keypad, 36},
        {Qt::Key_Insert, none, 45},
        {Qt::Key_Delete, none, 46},
        {Qt::Key_Shift, none, 16},
        {Qt::Key_Control, none, 17},
        {Qt::Key_Alt, none, 18},
        {Qt::Key_CapsLock, none, 20},
        {Qt::Key_NumLock, none, 144},
        {Qt::Key_Semicolon, none, 186},
        {Qt::Key_Plus, none, 187},
        {Qt::Key_Comma, none, 188},
        {Qt::Key_Minus, none, 189},
        {Qt::Key_Slash, none, 191},
        {Qt::Key_QuoteLeft, none, 192},
        {Qt::Key_BracketLeft, none, 219},
        {Qt::Key_Apostrophe, none, 222},
        {Qt::Key_unknown, none, VK_NONE},
        {Qt::Key_Adiaeresis, none, VK_NONE},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(VirtualKeyOf(c.key, c.modifiers), c.code) << std::hex << c.key;
    }
}

TEST(NextHeadlight, IsZeroForOneAndOneForAnythingElse) {
    const std::vector<std::pair<short, short>> cases = {{1, 0}, {0, 1}, {-1, 1}, {2, 1}, {255, 1}};
    for (const auto& [read, written] : cases) {
        EXPECT_EQ(NextHeadlight(read), written) << read;
    }
}

}  // namespace
