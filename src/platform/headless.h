#pragma once
// Scripted keyboard and screen read-back for tests.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

void headless_reset();  // empty key queue, blank display, no idle hook, beep count 0
void push_key(uint16_t key);                 // one BIOS key word
void push_char(uint8_t cp437);               // a key with a character code
void push_scan(uint8_t scan);                // an extended key
void push_text(std::string_view utf8);       // typed text; umlauts → CP437
size_t pending_keys();

// Called when a key is wanted and the script is empty. The hook may push
// keys or advance the injected clock; when it returns false (or there is
// none) the test has run out of keys and the process aborts with a message
// and the screen text. A key is wanted by poll_key with a timeout; a check
// without waiting (poll_key with 0, key_waiting) only counts after 100000
// empty checks in a row, so a loop that only checks cannot hang a test.
// poll_key never sleeps here: after the hook it returns the key the hook
// pushed, or false as if the timeout had passed.
void set_idle_hook(std::function<bool()> hook);

std::string screen_row(int row);             // UTF-8 text of 80 cells
std::string screen_text();                   // all 25 rows, '\n' separated
uint8_t screen_char(int row, int col);       // CP437 code
uint8_t screen_attr(int row, int col);
bool screen_contains(std::string_view utf8);

}  // namespace platform
