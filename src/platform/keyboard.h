#pragma once
// Keyboard in BIOS terms: a key is a 16-bit word, low byte the character
// code (code page 437), high byte the scan code. Keys without a character
// (function, cursor, Alt keys) have character 0.
#include <cstdint>

namespace platform {

constexpr uint16_t key_word(uint8_t ch, uint8_t scan) { return uint16_t(scan << 8 | ch); }
constexpr uint8_t key_char(uint16_t k) { return uint8_t(k & 0xFF); }
constexpr uint8_t key_scan(uint16_t k) { return uint8_t(k >> 8); }

// Scan codes of the keys the program uses.
enum Scan : uint8_t {
  SCAN_ESC = 1, SCAN_BACKSPACE = 14, SCAN_TAB = 15, SCAN_ENTER = 28,
  SCAN_ALT_Q = 16, SCAN_ALT_W = 17, SCAN_ALT_E = 18, SCAN_ALT_R = 19, SCAN_ALT_T = 20,
  SCAN_ALT_Y = 21, SCAN_ALT_U = 22, SCAN_ALT_I = 23, SCAN_ALT_O = 24, SCAN_ALT_P = 25,
  SCAN_ALT_A = 30, SCAN_ALT_S = 31, SCAN_ALT_D = 32, SCAN_ALT_F = 33, SCAN_ALT_G = 34,
  SCAN_ALT_H = 35, SCAN_ALT_J = 36, SCAN_ALT_K = 37, SCAN_ALT_L = 38,
  SCAN_ALT_Z = 44, SCAN_ALT_X = 45, SCAN_ALT_C = 46, SCAN_ALT_V = 47, SCAN_ALT_B = 48,
  SCAN_ALT_N = 49, SCAN_ALT_M = 50,
  SCAN_F1 = 59, SCAN_F2 = 60, SCAN_F3 = 61, SCAN_F4 = 62, SCAN_F5 = 63,
  SCAN_F6 = 64, SCAN_F7 = 65, SCAN_F8 = 66, SCAN_F9 = 67, SCAN_F10 = 68,
  SCAN_HOME = 71, SCAN_UP = 72, SCAN_PGUP = 73, SCAN_LEFT = 75, SCAN_RIGHT = 77,
  SCAN_END = 79, SCAN_DOWN = 80, SCAN_PGDN = 81, SCAN_INSERT = 82, SCAN_DELETE = 83,
  SCAN_SHIFT_F1 = 84,   // .. Shift+F10 = 93
  SCAN_CTRL_F1 = 94,    // .. Ctrl+F10 = 103
  SCAN_ALT_F1 = 104,    // .. Alt+F10 = 113
  SCAN_CTRL_LEFT = 115, SCAN_CTRL_RIGHT = 116, SCAN_CTRL_END = 117, SCAN_CTRL_PGDN = 118,
  SCAN_CTRL_HOME = 119, SCAN_CTRL_PGUP = 132,
};

// From a terminal: Alt+letter arrives as ESC and the letter and gets the
// scan code of that letter's key on the PC keyboard; a lone ESC is told from
// such pairs and from escape sequences by a 25 ms delay (the ESCDELAY
// environment variable overrides it). The Linux console and rxvt send
// Shift+F1 and Shift+F2 as F11 and F12, so there F11 and F12 are taken as
// those. Keys typed while the window is too small for the screen are
// refused with the bell, as the user cannot see what they would do.
//
// Waits at most timeout_ms (0: do not wait; negative: as long as it takes)
// for a key. True with the key in `key`. Before it waits it sends the screen
// (present). While waiting, pending terminal events are handled: a resize
// redraws, a termination signal or a lost terminal ends the program through
// exit_program(0).
bool poll_key(uint16_t& key, int timeout_ms);

// True when a key is waiting; the key is not taken.
bool key_waiting();

}  // namespace platform
