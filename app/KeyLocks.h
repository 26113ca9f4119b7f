#pragma once
// Whether Caps Lock, Num Lock and Scroll Lock are on.
struct KeyLockState {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// The keyboard's lock indicators; all off where the platform cannot tell.
KeyLockState QueryKeyLocks();
