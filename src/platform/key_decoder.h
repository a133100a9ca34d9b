#pragma once
// Terminal input to BIOS key words. Pure: it needs no terminal, so recorded
// input of any terminal can be replayed in tests. The live keyboard feeds it
// what ncurses reads: raw bytes, ncurses key codes and "nothing came within
// the escape delay". The bytes are put together into characters here, not
// by ncurses: a byte that is no UTF-8 is dropped alone and the rest of the
// input stays.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

struct KeyEvent {
  enum Kind : uint8_t { CHAR, BYTE, CODE, TIMEOUT };
  Kind kind = TIMEOUT;
  int32_t value = 0;  // CHAR: Unicode code point; BYTE: 0..255 of UTF-8; CODE: ncurses key code
};

struct KeyDecoder {
  // Terminals that count Shift+F1.. on from F11 (Linux console, rxvt):
  // there ESC[23~ and ESC[24~ are Shift+F1 and Shift+F2, not F11 and F12.
  bool shifted_f11 = false;
  // ncurses key codes with the key word of the sequence the terminfo entry
  // binds them to; codes not listed keep their usual ncurses meaning.
  std::unordered_map<int, uint16_t> codes;

  // The escape sequence being collected.
  bool in_escape = false;
  bool meta = false;      // ESC ESC: a meta prefix before a sequence or key
  bool overlong = false;  // too long for any key: swallowed to its end
  std::string seq;        // bytes after the ESC

  // The UTF-8 character being put together from BYTE events.
  char32_t utf8_value = 0;
  char32_t utf8_min = 0;  // smallest code point of that length: shorter is overlong
  int utf8_missing = 0;   // continuation bytes still to come
};

// True while the input so far ends inside an escape sequence or a UTF-8
// character: feed the next event, or a TIMEOUT once the escape delay has
// passed without one.
bool decoder_pending(const KeyDecoder& d);
// Feeds one event; the keys it completes are appended to out.
void decoder_feed(KeyDecoder& d, KeyEvent ev, std::vector<uint16_t>& out);
void decoder_clear(KeyDecoder& d);  // forgets a half-read sequence

// The key word of one whole key sequence as a terminal sends it or terminfo
// lists it ("\033[1;5D", "\033OP", "\177"); 0 when it is no key we know.
uint16_t decode_sequence(std::string_view seq, bool shifted_f11);

// A typed Unicode character: Enter, Backspace, Tab and ESC with their scan
// codes (LF counts as Enter, DEL as Backspace), everything else as its CP437
// code; 0 when it has none.
uint16_t unicode_key(char32_t u);
// A CP437 character code with the scan code the BIOS gives it.
uint16_t char_key(uint8_t cp437);

// Replays raw terminal bytes (UTF-8 text and escape sequences) as one burst
// of BYTE events followed by the escape delay passing.
std::vector<uint16_t> decode_bytes(KeyDecoder& d, std::string_view bytes);

}  // namespace platform
