// Recorded input of the terminals the program runs in, decoded to the BIOS
// key words the program expects.
#include <curses.h>  // key code constants
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/keyboard.h"

namespace platform {
namespace {

uint16_t ext(int scan) { return key_word(0, uint8_t(scan)); }
uint16_t F(int n) { return ext(SCAN_F1 + n - 1); }
uint16_t SF(int n) { return ext(SCAN_SHIFT_F1 + n - 1); }
uint16_t CF(int n) { return ext(SCAN_CTRL_F1 + n - 1); }
uint16_t AF(int n) { return ext(SCAN_ALT_F1 + n - 1); }
uint16_t ch(uint8_t c, uint8_t scan = 0) { return key_word(c, scan); }

const uint16_t ENTER = ch(13, SCAN_ENTER), BACKSPACE = ch(8, SCAN_BACKSPACE), TAB = ch(9, SCAN_TAB),
               ESC = ch(27, SCAN_ESC), SHIFT_TAB = ext(SCAN_TAB);

struct Case {
  const char* bytes;
  std::vector<uint16_t> keys;
};

void expect_cases(const std::vector<Case>& cases, bool shifted_f11) {
  for (const Case& c : cases) {
    KeyDecoder d;
    d.shifted_f11 = shifted_f11;
    std::string shown;
    for (char b : std::string(c.bytes)) shown += b == 0x1B ? std::string("\\e") : std::string(1, b);
    EXPECT_EQ(decode_bytes(d, c.bytes), c.keys) << "input " << shown;
    EXPECT_FALSE(decoder_pending(d));
  }
}

// Keys every terminal sends the same way.
TEST(KeyDecoder, CommonKeysAndText) {
  expect_cases({
      {"\r", {ENTER}}, {"\n", {ENTER}}, {"\177", {BACKSPACE}}, {"\b", {BACKSPACE}}, {"\t", {TAB}},
      {"\033[Z", {SHIFT_TAB}}, {"aZ 9", {ch('a'), ch('Z'), ch(' '), ch('9')}},
      {"äöüÄÖÜß", {ch(0x84), ch(0x94), ch(0x81), ch(0x8E), ch(0x99), ch(0x9A), ch(0xE1)}},
      {"é½°", {ch(0x82), ch(0xAB), ch(0xF8)}},
      {"€x", {ch('x')}},                                       // no CP437 code: dropped
      {"\x03", {ch(3, 46)}},                                   // Ctrl+C is a key in raw mode
      {"\033a", {ext(SCAN_ALT_A)}}, {"\033k", {ext(SCAN_ALT_K)}}, {"\033T", {ext(SCAN_ALT_T)}},
      {"\033s", {ext(SCAN_ALT_S)}}, {"\0331", {ext(120)}},
      {"ab\033[Ac", {ch('a'), ch('b'), ext(SCAN_UP), ch('c')}},
  }, false);
}

TEST(KeyDecoder, Xterm) {
  expect_cases({
      {"\033OP", {F(1)}}, {"\033OQ", {F(2)}}, {"\033OR", {F(3)}}, {"\033OS", {F(4)}},
      {"\033[15~", {F(5)}}, {"\033[17~", {F(6)}}, {"\033[20~", {F(9)}}, {"\033[21~", {F(10)}},
      {"\033[1;2P", {SF(1)}}, {"\033[1;2S", {SF(4)}}, {"\033[15;2~", {SF(5)}}, {"\033[18;2~", {SF(7)}},
      {"\033[19;2~", {SF(8)}}, {"\033[20;2~", {SF(9)}}, {"\033[21;2~", {SF(10)}},
      {"\033[1;5P", {CF(1)}}, {"\033[21;5~", {CF(10)}},
      {"\033[1;3P", {AF(1)}}, {"\033[19;3~", {AF(8)}}, {"\033[21;3~", {AF(10)}},
      {"\033O2P", {SF(1)}},  // older modifier form
      {"\033[A", {ext(SCAN_UP)}}, {"\033OB", {ext(SCAN_DOWN)}}, {"\033OD", {ext(SCAN_LEFT)}},
      {"\033[C", {ext(SCAN_RIGHT)}}, {"\033OH", {ext(SCAN_HOME)}}, {"\033[F", {ext(SCAN_END)}},
      {"\033[2~", {ext(SCAN_INSERT)}}, {"\033[3~", {ext(SCAN_DELETE)}},
      {"\033[5~", {ext(SCAN_PGUP)}}, {"\033[6~", {ext(SCAN_PGDN)}},
      {"\033[1;5D", {ext(SCAN_CTRL_LEFT)}}, {"\033[1;5C", {ext(SCAN_CTRL_RIGHT)}},
      {"\033[1;5H", {ext(SCAN_CTRL_HOME)}}, {"\033[1;5F", {ext(SCAN_CTRL_END)}},
      {"\033[5;5~", {ext(SCAN_CTRL_PGUP)}}, {"\033[6;5~", {ext(SCAN_CTRL_PGDN)}},
      {"\033[1;2D", {ext(SCAN_LEFT)}},  // Shift+Left: the grey key itself
      {"\033[1;3D", {ext(155)}},        // Alt+Left
      {"\033[23~", {ext(133)}}, {"\033[24~", {ext(134)}},  // F11, F12
      {"\033OM", {ENTER}}, {"\033Ok", {ch('+')}}, {"\033Op", {ch('0')}},  // application keypad
  }, false);
}

// tmux and GNU screen (TERM=screen, tmux-256color) send xterm's modified
// keys but the VT220 Home and End.
TEST(KeyDecoder, Tmux) {
  expect_cases({
      {"\033OP", {F(1)}}, {"\033[15~", {F(5)}}, {"\033[1;2P", {SF(1)}}, {"\033[18;2~", {SF(7)}},
      {"\033[1;5D", {ext(SCAN_CTRL_LEFT)}}, {"\033[5;5~", {ext(SCAN_CTRL_PGUP)}},
      {"\033[1~", {ext(SCAN_HOME)}}, {"\033[4~", {ext(SCAN_END)}}, {"\033OA", {ext(SCAN_UP)}},
      {"\033[Z", {SHIFT_TAB}}, {"\033[23~", {ext(133)}},
  }, false);
}

// The Linux console counts Shift+F1 on as F11: ESC[23~ is Shift+F1 there.
TEST(KeyDecoder, LinuxConsole) {
  expect_cases({
      {"\033[[A", {F(1)}}, {"\033[[B", {F(2)}}, {"\033[[E", {F(5)}}, {"\033[17~", {F(6)}}, {"\033[21~", {F(10)}},
      {"\033[23~", {SF(1)}}, {"\033[24~", {SF(2)}}, {"\033[25~", {SF(3)}}, {"\033[26~", {SF(4)}},
      {"\033[28~", {SF(5)}}, {"\033[29~", {SF(6)}}, {"\033[31~", {SF(7)}}, {"\033[32~", {SF(8)}},
      {"\033[33~", {SF(9)}}, {"\033[34~", {SF(10)}},
      {"\033[1~", {ext(SCAN_HOME)}}, {"\033[4~", {ext(SCAN_END)}}, {"\033[D", {ext(SCAN_LEFT)}},
      {"\033\t", {SHIFT_TAB}}, {"\033k", {ext(SCAN_ALT_K)}},
  }, true);
}

TEST(KeyDecoder, Rxvt) {
  expect_cases({
      {"\033[11~", {F(1)}}, {"\033[14~", {F(4)}}, {"\033[23~", {SF(1)}}, {"\033[25~", {SF(3)}},
      {"\033[11^", {CF(1)}}, {"\033[21^", {CF(10)}}, {"\033\033[11~", {AF(1)}}, {"\033\033[21~", {AF(10)}},
      {"\033Od", {ext(SCAN_CTRL_LEFT)}}, {"\033Oc", {ext(SCAN_CTRL_RIGHT)}},
      {"\033[5^", {ext(SCAN_CTRL_PGUP)}}, {"\033[6^", {ext(SCAN_CTRL_PGDN)}},
      {"\033[7~", {ext(SCAN_HOME)}}, {"\033[8~", {ext(SCAN_END)}}, {"\033[7^", {ext(SCAN_CTRL_HOME)}},
      {"\033[d", {ext(SCAN_LEFT)}}, {"\033[3$", {ext(SCAN_DELETE)}},
  }, true);
}

// Garbage never turns into typed text, and what follows it survives.
TEST(KeyDecoder, UnknownAndBrokenSequences) {
  expect_cases({
      {"\033[99~x", {ch('x')}},
      {"\033[?1;2cx", {ch('x')}},                     // a terminal report
      {"\033[1111111111111111111111111111~x", {ch('x')}},  // overlong: swallowed whole
      {"\033[1\rx", {ENTER, ch('x')}},                 // broken by a control character
      {"\033[1\033OP", {F(1)}},                        // broken by the next sequence
      {"\033ä", {ch(0x84)}},                           // Alt on a key without an Alt code
  }, false);
}

// Pasted text with bytes that are no UTF-8: each costs only itself.
TEST(KeyDecoder, BytesThatAreNotUtf8) {
  expect_cases({
      {"ab\xFF" "cd", {ch('a'), ch('b'), ch('c'), ch('d')}},
      {"a\xE4" "bc", {ch('a'), ch('b'), ch('c')}},            // Latin-1 ä: a lead byte broken off
      {"\x80\xBF" "ä", {ch(0x84)}},                            // stray continuation bytes
      {"\xC3\xC3\xA4", {ch(0x84)}},                            // a lead byte after a lead byte
      {"\xC0\xAF" "x", {ch('x')}},                              // overlong "/"
      {"\xED\xA0\x80" "x", {ch('x')}},                          // a surrogate
      {"x\xE2\x82", {ch('x')}},                                 // cut off at the end
      {"\xC3\033[A", {ext(SCAN_UP)}},                          // broken off by a sequence
      {"\033\xFF" "k", {ext(SCAN_ALT_K)}},                       // inside a sequence
  }, false);

  // A character split over two reads is put together; the delay passing
  // in between drops the first half.
  KeyDecoder d;
  std::vector<uint16_t> out;
  auto byte = [&](uint8_t b) { decoder_feed(d, KeyEvent{KeyEvent::BYTE, b}, out); };
  byte(0xC3);
  EXPECT_TRUE(decoder_pending(d));
  byte(0xB6);
  EXPECT_EQ(out, std::vector<uint16_t>{ch(0x94)});
  out.clear();
  byte(0xC3);
  decoder_feed(d, KeyEvent{KeyEvent::TIMEOUT, 0}, out);
  EXPECT_FALSE(decoder_pending(d));
  byte(0xB6);
  byte('z');
  EXPECT_EQ(out, std::vector<uint16_t>{ch('z')});
}

// A lone ESC is told from a sequence only by the delay passing.
TEST(KeyDecoder, EscapeAndTheDelay) {
  KeyDecoder d;
  std::vector<uint16_t> out;
  auto feed_char = [&](char32_t c) { decoder_feed(d, KeyEvent{KeyEvent::CHAR, int32_t(c)}, out); };
  auto delay_passes = [&] { decoder_feed(d, KeyEvent{KeyEvent::TIMEOUT, 0}, out); };

  feed_char(27);
  EXPECT_TRUE(decoder_pending(d));
  EXPECT_TRUE(out.empty());
  delay_passes();
  EXPECT_EQ(out, std::vector<uint16_t>{ESC});
  EXPECT_FALSE(decoder_pending(d));

  out.clear();  // ESC, delay, then a letter: two keys, no Alt
  feed_char(27);
  delay_passes();
  feed_char('k');
  EXPECT_EQ(out, (std::vector<uint16_t>{ESC, ch('k')}));

  out.clear();  // ESC pressed twice quickly
  feed_char(27);
  feed_char(27);
  delay_passes();
  EXPECT_EQ(out, (std::vector<uint16_t>{ESC, ESC}));

  out.clear();  // a prefix the terminal never finished
  feed_char(27);
  feed_char('O');
  delay_passes();
  EXPECT_EQ(out, std::vector<uint16_t>{ext(SCAN_ALT_O)});
}

// Keys ncurses decoded from terminfo: without a table from the terminfo
// entry they keep the usual ncurses numbering (Shift+F1 = F13 ...).
TEST(KeyDecoder, NcursesKeyCodes) {
  struct CodeCase {
    int code;
    uint16_t key;
  };
  const CodeCase cases[] = {
      {KEY_F(1), F(1)},     {KEY_F(10), F(10)},          {KEY_F(13), SF(1)},          {KEY_F(22), SF(10)},
      {KEY_F(25), CF(1)},   {KEY_F(34), CF(10)},         {KEY_F(49), AF(1)},          {KEY_F(58), AF(10)},
      {KEY_LEFT, ext(SCAN_LEFT)}, {KEY_HOME, ext(SCAN_HOME)}, {KEY_NPAGE, ext(SCAN_PGDN)},
      {KEY_DC, ext(SCAN_DELETE)}, {KEY_IC, ext(SCAN_INSERT)}, {KEY_BTAB, SHIFT_TAB},
      {KEY_BACKSPACE, BACKSPACE}, {KEY_ENTER, ENTER},       {KEY_MOUSE, 0},
  };
  for (const CodeCase& c : cases) {
    KeyDecoder d;
    std::vector<uint16_t> out;
    decoder_feed(d, KeyEvent{KeyEvent::CODE, c.code}, out);
    EXPECT_EQ(out, c.key ? std::vector<uint16_t>{c.key} : std::vector<uint16_t>{}) << "code " << c.code;
  }

  // The terminfo entry's own meaning wins (Linux console: F13 is Shift+F3).
  KeyDecoder linux_console;
  linux_console.codes[KEY_F(13)] = decode_sequence("\033[25~", true);
  std::vector<uint16_t> out;
  decoder_feed(linux_console, KeyEvent{KeyEvent::CODE, KEY_F(13)}, out);
  EXPECT_EQ(out, std::vector<uint16_t>{SF(3)});

  // ESC before a key ncurses decoded: the key with Alt (rxvt's meta prefix).
  out.clear();
  KeyDecoder d;
  decoder_feed(d, KeyEvent{KeyEvent::CHAR, 27}, out);
  decoder_feed(d, KeyEvent{KeyEvent::CODE, KEY_F(8)}, out);
  decoder_feed(d, KeyEvent{KeyEvent::CHAR, 27}, out);
  decoder_feed(d, KeyEvent{KeyEvent::CODE, KEY_LEFT}, out);
  EXPECT_EQ(out, (std::vector<uint16_t>{AF(8), ext(155)}));
}

}  // namespace
}  // namespace platform
