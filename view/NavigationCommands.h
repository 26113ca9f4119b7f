#pragma once
// Decisions of the navigation commands that tests check on their own.

// The headlight value to write after reading current: 0 for 1, else 1.
short NextHeadlight(short current);
// A numeric flag flipped: 0 for 1, else 1.
template <class T>
constexpr T FlippedFlag(T value) {
    return static_cast<T>(value != 1);
}
