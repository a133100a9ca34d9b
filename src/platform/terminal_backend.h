#pragma once
// Inside the platform library: which terminal is behind the display memory,
// and what the ncurses backend offers the keyboard, display and bell.
#include "platform/key_decoder.h"

namespace platform {

enum class Backend { NONE, HEADLESS, TERMINAL };
Backend active_backend();

// ncurses backend (curses_terminal.cpp).
void curses_present();
void curses_present_if_due();  // when the last update is 100 ms old
void curses_bell();
bool curses_too_small();  // the notice is shown instead of the screen
int curses_escape_delay_ms();

enum class ReadResult { NOTHING, EVENT, RESIZED, HANGUP };
// Waits at most timeout_ms for one input event.
ReadResult curses_read_event(int timeout_ms, KeyEvent& ev);
// Takes the new size after SIGWINCH or KEY_RESIZE; the next present()
// repaints everything.
void curses_resized();
// Fills the decoder's key code table from the terminfo entry in use.
void curses_load_key_codes(KeyDecoder& d);

// Headless backend (headless.cpp): what the key wait does when the script
// is empty. Returns true when the idle hook ran (and may have pushed keys);
// aborts the process when there is no hook or it gave up.
bool headless_idle();

}  // namespace platform
