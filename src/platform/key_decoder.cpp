#include "platform/key_decoder.h"

#include <curses.h>  // key code constants only

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace platform {

namespace {

constexpr char32_t ESC = 0x1B;
constexpr size_t MAX_SEQUENCE = 16;  // longer input after ESC is garbage

enum Mod : int { SHIFT = 1, ALT = 2, CTRL = 4 };

// Grey keys: scan code plain, with Ctrl, with Alt (Shift gives the plain one).
enum Nav : int { HOME, UP, PGUP, LEFT, RIGHT, END, DOWN, PGDN, INS, DEL, NAV_COUNT };
constexpr uint8_t NAV_SCANS[NAV_COUNT][3] = {
    {SCAN_HOME, SCAN_CTRL_HOME, 151}, {SCAN_UP, 141, 152},      {SCAN_PGUP, SCAN_CTRL_PGUP, 153},
    {SCAN_LEFT, SCAN_CTRL_LEFT, 155}, {SCAN_RIGHT, SCAN_CTRL_RIGHT, 157},
    {SCAN_END, SCAN_CTRL_END, 159},   {SCAN_DOWN, 145, 160},    {SCAN_PGDN, SCAN_CTRL_PGDN, 161},
    {SCAN_INSERT, 146, 162},          {SCAN_DELETE, 147, 163},
};

uint16_t nav_key(int nav, int mods) {
  int column = (mods & CTRL) ? 1 : (mods & ALT) ? 2 : 0;
  return key_word(0, NAV_SCANS[nav][column]);
}

// F1..F12 with modifiers; Ctrl wins over Alt, Alt over Shift.
uint16_t fkey(int n, int mods) {
  if (n < 1 || n > 12) return 0;
  if (n <= 10) {
    int base = (mods & CTRL) ? SCAN_CTRL_F1 : (mods & ALT) ? SCAN_ALT_F1 : (mods & SHIFT) ? SCAN_SHIFT_F1 : SCAN_F1;
    return key_word(0, uint8_t(base + n - 1));
  }
  int base = (mods & CTRL) ? 137 : (mods & ALT) ? 139 : (mods & SHIFT) ? 135 : 133;
  return key_word(0, uint8_t(base + n - 11));
}

// Scan codes of the letter keys, a..z (key positions of the PC keyboard).
constexpr uint8_t LETTER_SCANS[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// ESC followed by a key that is no sequence: the key with Alt held.
uint16_t alt_char_key(char32_t c) {
  if (c >= 'a' && c <= 'z') return key_word(0, LETTER_SCANS[c - 'a']);
  if (c >= 'A' && c <= 'Z') return key_word(0, LETTER_SCANS[c - 'A']);
  if (c >= '1' && c <= '9') return key_word(0, uint8_t(120 + c - '1'));
  if (c == '0') return key_word(0, 129);
  if (c == '\t') return key_word(0, SCAN_TAB);  // Linux console Shift+Tab
  return unicode_key(c);  // no Alt variant the program could see
}

// Alt added to a key decoded on its own (ESC before an ncurses key code).
uint16_t with_alt(uint16_t k) {
  if (key_char(k) != 0) return k;
  uint8_t s = key_scan(k);
  if (s >= SCAN_F1 && s <= SCAN_F10) return key_word(0, uint8_t(s - SCAN_F1 + SCAN_ALT_F1));
  if (s >= SCAN_SHIFT_F1 && s < SCAN_SHIFT_F1 + 10) return key_word(0, uint8_t(s - SCAN_SHIFT_F1 + SCAN_ALT_F1));
  for (int n = 0; n < NAV_COUNT; ++n)
    if (NAV_SCANS[n][0] == s) return nav_key(n, ALT);
  return k;
}

// xterm modifier parameter: 1 + (Shift 1 | Alt 2 | Ctrl 4 | Meta 8).
int xterm_mods(int p) {
  if (p < 2) return 0;
  int bits = p - 1, mods = 0;
  if (bits & 1) mods |= SHIFT;
  if (bits & (2 | 8)) mods |= ALT;
  if (bits & 4) mods |= CTRL;
  return mods;
}

// The number of ESC [ n ~ (also rxvt's ^ $ @ endings).
uint16_t tilde_key(int n, int mods, bool shifted_f11) {
  switch (n) {
    case 1: case 7: return nav_key(HOME, mods);
    case 2: return nav_key(INS, mods);
    case 3: return nav_key(DEL, mods);
    case 4: case 8: return nav_key(END, mods);
    case 5: return nav_key(PGUP, mods);
    case 6: return nav_key(PGDN, mods);
    case 11: case 12: case 13: case 14: case 15: return fkey(n - 10, mods);
    case 17: case 18: case 19: case 20: case 21: return fkey(n - 11, mods);
    case 23: case 24: return shifted_f11 ? fkey(n - 22, mods | SHIFT) : fkey(n - 12, mods);
    case 25: case 26: return fkey(n - 22, mods | SHIFT);
    case 28: case 29: return fkey(n - 23, mods | SHIFT);
    case 31: case 32: case 33: case 34: return fkey(n - 24, mods | SHIFT);
    default: return 0;
  }
}

int letter_nav(char c) {
  switch (c) {
    case 'A': case 'a': return UP;
    case 'B': case 'b': return DOWN;
    case 'C': case 'c': return RIGHT;
    case 'D': case 'd': return LEFT;
    case 'H': return HOME;
    case 'F': return END;
    default: return -1;
  }
}

// Splits "1;5" into numbers; false when anything else is in it.
bool parse_params(std::string_view s, int* p, int max, int& count) {
  count = 0;
  if (s.empty()) return true;
  int value = 0;
  bool digits = false;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == ';') {
      if (count == max) return false;
      p[count++] = digits ? value : -1;
      value = 0;
      digits = false;
    } else if (s[i] >= '0' && s[i] <= '9') {
      if (value > 9999) return false;
      value = value * 10 + (s[i] - '0');
      digits = true;
    } else {
      return false;
    }
  }
  return true;
}

// ESC [ ...
uint16_t decode_csi(std::string_view body, int mods, bool shifted_f11) {
  if (body.size() == 2 && body[0] == '[' && body[1] >= 'A' && body[1] <= 'E')  // Linux console F1..F5
    return fkey(body[1] - 'A' + 1, mods);
  if (body.empty()) return 0;
  char final = body.back();
  int p[4], count;
  if (!parse_params(body.substr(0, body.size() - 1), p, 4, count)) return 0;
  int n = count > 0 ? p[0] : -1;
  if (count > 1) mods |= xterm_mods(p[1]);
  switch (final) {
    case '~': return tilde_key(n, mods, shifted_f11);
    case '^': return tilde_key(n, mods | CTRL, false);  // rxvt
    case '$': return tilde_key(n, mods | SHIFT, false);
    case '@': return tilde_key(n, mods | CTRL | SHIFT, false);
    case 'P': case 'Q': case 'R': case 'S': return fkey(final - 'P' + 1, mods);
    case 'Z': return key_word(0, SCAN_TAB);
    case 'a': case 'b': case 'c': case 'd': return nav_key(letter_nav(final), mods | SHIFT);  // rxvt
    default: {
      int nav = letter_nav(final);
      return nav >= 0 ? nav_key(nav, mods) : 0;
    }
  }
}

// ESC O ...: cursor and F1..F4 keys, application keypad.
uint16_t decode_ss3(std::string_view body, int mods) {
  if (body.empty()) return 0;
  char final = body.back();
  int p[4], count;
  if (!parse_params(body.substr(0, body.size() - 1), p, 4, count)) return 0;
  if (count > 0) mods |= xterm_mods(p[count - 1]);
  if (final >= 'P' && final <= 'S') return fkey(final - 'P' + 1, mods);
  if (final >= 'a' && final <= 'd') return nav_key(letter_nav(final), mods | CTRL);  // rxvt
  int nav = letter_nav(final);
  if (nav >= 0) return nav_key(nav, mods);
  if (final >= 'p' && final <= 'y') return char_key(uint8_t('0' + final - 'p'));
  switch (final) {
    case 'M': return char_key(13);
    case 'j': return char_key('*');
    case 'k': return char_key('+');
    case 'l': return char_key(',');
    case 'm': return char_key('-');
    case 'n': return char_key('.');
    case 'o': return char_key('/');
    case 'X': return char_key('=');
    default: return 0;
  }
}

// What ncurses means by a key code when the terminfo entry did not tell us.
uint16_t default_code_key(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(63)) {
    int n = code - KEY_F(0);
    static constexpr int GROUP_MODS[6] = {0, SHIFT, CTRL, CTRL | SHIFT, ALT, ALT | SHIFT};
    return fkey((n - 1) % 12 + 1, GROUP_MODS[(n - 1) / 12]);
  }
  switch (code) {
    case KEY_UP: case KEY_SR: return nav_key(UP, 0);
    case KEY_DOWN: case KEY_SF: return nav_key(DOWN, 0);
    case KEY_LEFT: case KEY_SLEFT: return nav_key(LEFT, 0);
    case KEY_RIGHT: case KEY_SRIGHT: return nav_key(RIGHT, 0);
    case KEY_HOME: case KEY_SHOME: case KEY_A1: case KEY_FIND: return nav_key(HOME, 0);
    case KEY_END: case KEY_SEND: case KEY_C1: case KEY_SELECT: return nav_key(END, 0);
    case KEY_PPAGE: case KEY_SPREVIOUS: case KEY_A3: return nav_key(PGUP, 0);
    case KEY_NPAGE: case KEY_SNEXT: case KEY_C3: return nav_key(PGDN, 0);
    case KEY_IC: case KEY_SIC: return nav_key(INS, 0);
    case KEY_DC: case KEY_SDC: return nav_key(DEL, 0);
    case KEY_BTAB: return key_word(0, SCAN_TAB);
    case KEY_BACKSPACE: return char_key(8);
    case KEY_ENTER: return char_key(13);
    default: return 0;
  }
}

uint16_t code_key(const KeyDecoder& d, int code) {
  auto it = d.codes.find(code);
  return it != d.codes.end() ? it->second : default_code_key(code);
}

void emit(std::vector<uint16_t>& out, uint16_t k) {
  if (k != 0) out.push_back(k);
}

// Whether byte c, following the collected bytes s, ends the sequence.
bool ends_sequence(const std::string& s, char c) {
  if (s[0] == '[') {
    if (s.size() == 1 && c == '[') return false;  // Linux console F-key prefix
    if (s.size() == 2 && s[1] == '[') return true;
    return (c >= 0x40 && c <= 0x7E) || c == '$';  // '$' ends rxvt's shifted keys
  }
  return c >= 0x40 && c <= 0x7E;  // ESC O
}

void forget_utf8(KeyDecoder& d) {
  d.utf8_missing = 0;
  d.utf8_value = 0;
}

// Takes one byte of UTF-8 input; true with `u` when it completes a
// character. A byte that cannot stand where it stands is dropped; one that
// breaks off a character drops the broken part and starts afresh.
bool take_utf8_byte(KeyDecoder& d, uint8_t b, char32_t& u) {
  if (d.utf8_missing > 0) {
    if ((b & 0xC0) == 0x80) {
      d.utf8_value = d.utf8_value << 6 | (b & 0x3F);
      if (--d.utf8_missing > 0) return false;
      u = d.utf8_value;
      forget_utf8(d);
      // Overlong forms and surrogates are not characters.
      return u >= d.utf8_min && u <= 0x10FFFF && !(u >= 0xD800 && u <= 0xDFFF);
    }
    forget_utf8(d);
  }
  if (b < 0x80) {
    u = b;
    return true;
  }
  // A lead byte waits for the rest; anything else is no UTF-8.
  struct Lead {
    uint8_t mask, bits, value_mask;
    char32_t min;
    int missing;
  };
  static constexpr Lead LEADS[] = {{0xE0, 0xC0, 0x1F, 0x80, 1}, {0xF0, 0xE0, 0x0F, 0x800, 2}, {0xF8, 0xF0, 0x07, 0x10000, 3}};
  for (const Lead& l : LEADS)
    if ((b & l.mask) == l.bits) {
      d.utf8_value = b & l.value_mask;
      d.utf8_min = l.min;
      d.utf8_missing = l.missing;
      break;
    }
  return false;
}

}  // namespace

uint16_t char_key(uint8_t c) {
  switch (c) {
    case 0: return key_word(0, 3);  // Ctrl+@
    case 8: return key_word(8, SCAN_BACKSPACE);
    case 9: return key_word(9, SCAN_TAB);
    case 13: return key_word(13, SCAN_ENTER);
    case 27: return key_word(27, SCAN_ESC);
    default: return key_word(c, c >= 1 && c <= 26 ? LETTER_SCANS[c - 1] : 0);
  }
}

uint16_t unicode_key(char32_t u) {
  if (u == 10) return char_key(13);
  if (u == 0x7F) return char_key(8);
  if (u < 0x20) return char_key(uint8_t(u));
  int cp = unicode_to_cp437(u);
  return cp < 0 ? 0 : char_key(uint8_t(cp));
}

uint16_t decode_sequence(std::string_view s, bool shifted_f11) {
  if (s.empty()) return 0;
  if (s.size() == 1) return s[0] == 0x1B ? char_key(27) : unicode_key(uint8_t(s[0]));
  if (s[0] != 0x1B) return 0;
  s.remove_prefix(1);
  int mods = 0;
  if (s[0] == 0x1B && s.size() > 1) {  // meta prefix (rxvt Alt+F-keys)
    mods = ALT;
    s.remove_prefix(1);
  }
  if (s.size() == 1) return alt_char_key(uint8_t(s[0]));
  if (s[0] == '[') return decode_csi(s.substr(1), mods, shifted_f11);
  if (s[0] == 'O') return decode_ss3(s.substr(1), mods);
  return 0;
}

bool decoder_pending(const KeyDecoder& d) { return d.in_escape || d.utf8_missing > 0; }

void decoder_clear(KeyDecoder& d) {
  d.in_escape = false;
  d.meta = false;
  d.overlong = false;
  d.seq.clear();
  forget_utf8(d);
}

void decoder_feed(KeyDecoder& d, KeyEvent ev, std::vector<uint16_t>& out) {
  if (ev.kind == KeyEvent::BYTE) {
    char32_t u = 0;
    if (take_utf8_byte(d, uint8_t(ev.value), u)) decoder_feed(d, KeyEvent{KeyEvent::CHAR, int32_t(u)}, out);
    return;
  }
  // A character broken off by a key code or the delay is dropped.
  forget_utf8(d);
  if (!d.in_escape) {
    if (ev.kind == KeyEvent::CHAR && char32_t(ev.value) == ESC) d.in_escape = true;
    else if (ev.kind == KeyEvent::CHAR) emit(out, unicode_key(char32_t(ev.value)));
    else if (ev.kind == KeyEvent::CODE) emit(out, code_key(d, ev.value));
    return;
  }
  if (ev.kind == KeyEvent::TIMEOUT) {
    // A lone ESC (or two), or a prefix the terminal did not finish.
    if (d.seq.empty()) {
      emit(out, char_key(27));
      if (d.meta) emit(out, char_key(27));
    } else if (d.seq.size() == 1) {
      emit(out, alt_char_key(char32_t(uint8_t(d.seq[0]))));
    }
    decoder_clear(d);
    return;
  }
  if (ev.kind == KeyEvent::CODE) {
    // ncurses decoded the rest itself: ESC was an Alt prefix.
    bool alt = d.seq.empty();
    decoder_clear(d);
    uint16_t k = code_key(d, ev.value);
    emit(out, alt ? with_alt(k) : k);
    return;
  }
  char32_t c = char32_t(ev.value);
  if (d.seq.empty()) {
    if (c == ESC) {
      if (d.meta) emit(out, char_key(27));  // a third ESC: the first was a key
      d.meta = true;
      return;
    }
    if (c == '[' || c == 'O') {
      d.seq += char(c);
      return;
    }
    if (d.meta) emit(out, char_key(27));
    decoder_clear(d);
    emit(out, alt_char_key(c));
    return;
  }
  if (c < 0x20 || c > 0x7E) {
    // Not part of any sequence: drop what was collected, take c afresh.
    decoder_clear(d);
    decoder_feed(d, ev, out);
    return;
  }
  bool ends = ends_sequence(d.seq, char(c));
  if (d.seq.size() < MAX_SEQUENCE) d.seq += char(c);
  else d.overlong = true;
  if (!ends) return;
  std::string whole = d.meta ? "\033\033" : "\033";
  whole += d.seq;
  bool known = !d.overlong;
  decoder_clear(d);
  if (known) emit(out, decode_sequence(whole, d.shifted_f11));
}

std::vector<uint16_t> decode_bytes(KeyDecoder& d, std::string_view bytes) {
  std::vector<uint16_t> out;
  for (char b : bytes) decoder_feed(d, KeyEvent{KeyEvent::BYTE, int32_t(uint8_t(b))}, out);
  decoder_feed(d, KeyEvent{KeyEvent::TIMEOUT, 0}, out);
  return out;
}

}  // namespace platform
