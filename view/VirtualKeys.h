#pragma once
// The keyboard's keys as Windows virtual-key codes.
#include <Qt>

constexpr int VK_NONE = 0;

// The virtual-key code of a Qt key (with the keypad modifier telling the
// keypad's keys apart); VK_NONE for a key that has none.
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
