#pragma once

// How ofSetupOpenGL opens the window.
enum ofWindowMode {
    OF_WINDOW = 0,
    OF_FULLSCREEN = 1,
};

// Key codes as the application's key callbacks and ofGetKeyPressed see them.
// Ordinary keys arrive as their character codes (letters are case-sensitive);
// GLUT's special keys arrive offset by OF_KEY_MODIFIER, because GLUT numbers them
// 1 to 12 and 100 upwards, which would collide with control codes and with 'd' to 'w'.
enum {
    OF_KEY_BACKSPACE = 8,
    OF_KEY_TAB = 9,
    OF_KEY_RETURN = 13,
    OF_KEY_ESC = 27,
    OF_KEY_DEL = 127,

    OF_KEY_MODIFIER = 256,

    OF_KEY_F1 = OF_KEY_MODIFIER + 1,
    OF_KEY_F2 = OF_KEY_MODIFIER + 2,
    OF_KEY_F3 = OF_KEY_MODIFIER + 3,
    OF_KEY_F4 = OF_KEY_MODIFIER + 4,
    OF_KEY_F5 = OF_KEY_MODIFIER + 5,
    OF_KEY_F6 = OF_KEY_MODIFIER + 6,
    OF_KEY_F7 = OF_KEY_MODIFIER + 7,
    OF_KEY_F8 = OF_KEY_MODIFIER + 8,
    OF_KEY_F9 = OF_KEY_MODIFIER + 9,
    OF_KEY_F10 = OF_KEY_MODIFIER + 10,
    OF_KEY_F11 = OF_KEY_MODIFIER + 11,
    OF_KEY_F12 = OF_KEY_MODIFIER + 12,

    OF_KEY_LEFT = OF_KEY_MODIFIER + 100,
    OF_KEY_UP = OF_KEY_MODIFIER + 101,
    OF_KEY_RIGHT = OF_KEY_MODIFIER + 102,
    OF_KEY_DOWN = OF_KEY_MODIFIER + 103,
    OF_KEY_PAGE_UP = OF_KEY_MODIFIER + 104,
    OF_KEY_PAGE_DOWN = OF_KEY_MODIFIER + 105,
    OF_KEY_HOME = OF_KEY_MODIFIER + 106,
    OF_KEY_END = OF_KEY_MODIFIER + 107,
    OF_KEY_INSERT = OF_KEY_MODIFIER + 108,
};

// Mouse buttons as the mouse callbacks report them.
enum {
    OF_MOUSE_BUTTON_LEFT = 0,
    OF_MOUSE_BUTTON_MIDDLE = 1,
    OF_MOUSE_BUTTON_RIGHT = 2,
};
