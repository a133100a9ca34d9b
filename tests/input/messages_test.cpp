// Boxes and questions: what they show, what they return, and that the
// screen and the waiting key are as before.
#include <cerrno>
#include <cmath>
#include <stdexcept>

#include "../support/test_env.h"
#include "input_fixture.h"
#include "platform/cp437.h"
#include "platform/exit.h"
#include "platform/sound.h"
#include "store/keyed_store.h"

using namespace ui;
using namespace input_test;

namespace {

// Adds nothing to ScreenTest; it gives the tests below their own suite name while keeping the
// common setup.
class Messages : public ScreenTest {};

// Returns one row of a captured screen, counted from 0, by stepping over that many newlines. The
// row must exist. Positions in the result are bytes of UTF-8, not columns, once a row holds
// umlauts or frame characters.
std::string row_text(const std::string& screen, int row) {
  size_t a = 0;
  for (int r = 0; r < row; ++r) a = screen.find('\n', a) + 1;
  return screen.substr(a, screen.find('\n', a) - a);
}

}  // namespace

TEST_F(Messages, ErrorBoxLeavesTheKeyForTheNextReader) {
  fill_pattern();
  auto before = display_copy();
  int beeps = platform::beep_count();
  // The first part is empty, so the box finds no key, is captured while waiting and then gets the
  // x. The x closes the box but stays in the queue, where read_key() finds it at the end.
  Script s({SNAP, 'x'});
  EXPECT_EQ(show_error_message(3), 0);
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_NE(row_text(s.snapshots[0], 1).find("Unzulässige Taste !"), std::string::npos);
  EXPECT_EQ(platform::beep_count(), beeps + 1);
  EXPECT_EQ(display_copy(), before) << "the box and its shadow are gone";
  EXPECT_EQ(window_depth(), 0);
  EXPECT_EQ(read_key(), 'x');
}

TEST_F(Messages, ErrorTexts) {
  // Code 99 has no text of its own and shows the same one as code 3.
  const std::pair<int, const char*> texts[] = {
      {2, "Eingabe zu lang !"}, {3, "Unzulässige Taste !"}, {4, "Ich kann nicht weiter löschen !"},
      {5, "Ich kann nicht weiter nach links !"}, {6, "Ich kann nicht weiter nach rechts !"},
      {7, "Ungültiges Datum !"}, {100, "Sie müssen Ihren Hauptspeicher erweitern !"},
      {200, "Rechnung ist nicht storniert !"}, {201, "Auftrag nicht vorhanden !"}, {300, "Kein Aufmass vorhanden !"},
      {400, "Link-Datei voll !!!!"}, {500, "Keine Rechnungen vorhanden !"}, {99, "Unzulässige Taste !"},
  };
  for (auto [code, text] : texts) {
    SCOPED_TRACE(code);
    Script s({SNAP, ESC});
    show_error_message(code);
    // Takes the ESC that the box left in the queue. Otherwise the next box would find a key
    // waiting, close at once and never be captured.
    read_key();
    ASSERT_EQ(s.snapshots.size(), 1u);
    EXPECT_NE(row_text(s.snapshots[0], 1).find(text), std::string::npos) << row_text(s.snapshots[0], 1);
  }
}

TEST_F(Messages, FileErrorSaysWhatToDoWhereTheDataAreSound) {
  // A null hint marks an error for which the box must not claim that nothing was saved; the loop
  // then checks that these words are absent.
  struct Case {
    int error;
    const char* hint;  // nullptr: the number and the file only
  } cases[] = {
      {store::ERR_DISK_FULL, "Datenträger voll: nicht gespeichert, bitte Platz schaffen !"},
      {store::ERR_READ_ONLY, "Keine Schreibrechte: nicht gespeichert !"},
      {store::ERR_IO, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    Script s({SNAP, ESC});
    EXPECT_EQ(report_file_error(0, c.error, 0), -1);
    ASSERT_EQ(s.snapshots.size(), 1u);
    EXPECT_NE(s.snapshots[0].find(std::string("Datei-Fehler #0") + std::to_string(c.error)), std::string::npos);
    EXPECT_EQ(s.snapshots[0].find("Reparatur"), std::string::npos);
    if (c.hint) EXPECT_NE(s.snapshots[0].find(c.hint), std::string::npos) << s.snapshots[0];
    else EXPECT_EQ(s.snapshots[0].find("nicht gespeichert"), std::string::npos);
    EXPECT_EQ(window_depth(), 0);
  }
}

TEST_F(Messages, ErrorBoxWithoutAFreeWindowStillShowsTheText) {
  // Uses up all the windows, so the message can't get one of its own. ASSERT is needed here: with
  // one window still free the test would check the ordinary box.
  for (int i = 0; i < MAX_WINDOWS; ++i) ASSERT_EQ(open_window(i, 0, i + 2, 40, 0, 7, 0, false, 0), 0);
  int beeps = platform::beep_count();
  EXPECT_EQ(show_error_message(7), -1);
  // Four beeps instead of the single one of the normal box. No script is running, so the call also
  // has to return without waiting for a key, and the text stays on the screen.
  EXPECT_EQ(platform::beep_count(), beeps + 4);
  EXPECT_TRUE(platform::screen_contains("Ungültiges Datum !"));
  EXPECT_EQ(window_depth(), MAX_WINDOWS);
}

TEST_F(Messages, YesNoQuestion) {
  const char* question = "Wirklich löschen (J/N) : "_cp;
  struct Case {
    const char* name;
    // A blank or 0 means that there is no default. In that case ESC is ignored until something has
    // been typed, whereas Enter accepts even the blank answer.
    char default_answer;
    std::vector<int> keys;
    char answer;
  } cases[] = {
      {"default J, Enter at once", 'J', {ENTER}, 'J'},
      {"default J, ESC at once", 'J', {ESC}, 'J'},
      {"default N, typed j", 'N', {BACKSPACE, LEFT, 'j', ENTER}, 'J'},
      {"no default, x and Enter", ' ', {'x', ENTER}, 'X'},
      {"no default, ESC keeps asking", ' ', {ESC, ESC, 'n', ESC}, 'N'},
      {"no default, Enter on the blank answer", 0, {ENTER}, ' '},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Script s(c.keys);
    // The answer comes back in capitals and isn't limited to J and N: a typed x returns X, so
    // callers have to compare with the letter they want.
    EXPECT_EQ(ask_yes_no(question, c.default_answer), c.answer);
    EXPECT_EQ(window_depth(), 0);
    // Proves that the dialog used its whole script. In the row with ESC, ESC, n, ESC it would fail
    // if one of the first two had ended the question.
    EXPECT_EQ(platform::pending_keys(), 0u);
  }
}

TEST_F(Messages, YesNoQuestionLayout) {
  const char* question = "Drucker eingeschaltet (J/N) ? : "_cp;  // 32 characters
  std::string shown;
  // Reads 34 cells: 32 of the question, then the marker at column 54 and the answer at 55. It has
  // to happen at the SNAP, as the window is gone after the call.
  Script s({SNAP, ENTER}, [&] { shown = text_at(22, 22, 34); });
  ask_yes_no(question, 'J');
  // Window (21, 20)-(23, 58): the question from (22, 22), the answer behind
  // it with the field marker before it.
  EXPECT_EQ(shown, "Drucker eingeschaltet (J/N) ? : \x10J");
}

TEST_F(Messages, PagePrompt) {
  // Result 1 means stop and 0 means go on. ESC stops without Enter, and a letter other than e
  // counts as going on.
  struct Case {
    std::vector<int> keys;
    int result;
  } cases[] = {{{ENTER}, 0}, {{'e', ENTER}, 1}, {{ESC}, 1}, {{'x', ENTER}, 0}};
  for (const auto& c : cases) {
    fill_pattern();
    auto before = display_copy();
    // Puts a SNAP before the keys of the case, so that the prompt is captured before it receives
    // its answer.
    std::vector<int> keys{SNAP};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    Script s(keys);
    EXPECT_EQ(page_prompt(), c.result);
    ASSERT_EQ(s.snapshots.size(), 1u);
    EXPECT_EQ(row_text(s.snapshots[0], 24).substr(10, 47), "'Return'  --->  weiter         'E'  --->  Ende ");
    EXPECT_EQ(display_copy(), before) << "row 24 is put back";
  }
}

TEST_F(Messages, OverflowGivesZeroAndAMessage) {
  EXPECT_EQ(checked_amount(12.5), 12.5);
  // 1e30 still fits a float, whose largest value is about 3.4e38. The 1e39 further down is a
  // normal double but too large for a float, so it gives 0 and the message.
  EXPECT_EQ(checked_float(1e30), 1e30f);
  EXPECT_EQ(platform::pending_keys(), 0u);
  for (double bad : {INFINITY, -INFINITY, NAN}) {
    Script s({SNAP, ENTER});
    EXPECT_EQ(checked_amount(bad), 0.0);
    ASSERT_EQ(s.snapshots.size(), 1u);
    EXPECT_NE(s.snapshots[0].find("Zahlenwert-Überschreitung !"), std::string::npos);
  }
  Script s({ENTER});
  EXPECT_EQ(checked_float(1e39), 0.0f) << "beyond a float field";
  EXPECT_EQ(window_depth(), 0);
}

namespace {
// Stands in for ending the process. It throws because a terminator must not return, and the
// exception carries control back out of the dialog to the test.
[[noreturn]] void throw_on_exit(int code) { throw std::runtime_error("exit " + std::to_string(code)); }
}  // namespace

TEST_F(Messages, DeviceErrorDialog) {
  fill_pattern();
  auto before = display_copy();
  {
    // The braces end each script before the next one begins. The destructor clears the one idle
    // hook, so a script still alive from before would remove the hook of its successor.
    Script s({SNAP, 'a'});
    EXPECT_EQ(critical_error_handler(ENOSPC, "LPT1"), DEVICE_FAIL);
    ASSERT_EQ(s.snapshots.size(), 1u);
    EXPECT_EQ(row_text(s.snapshots[0], 22).substr(0, 27), " Fehler auf Einheit \"LPT1\":");
    EXPECT_EQ(row_text(s.snapshots[0], 23).substr(0, 14), " Schreibfehler");
    EXPECT_EQ(row_text(s.snapshots[0], 24).substr(0, 34), " Fehler beheben,Wiederholen (W) : ");
  }
  EXPECT_EQ(display_copy(), before) << "rows 22-24 are put back";
  {
    Script s({SNAP, 'w'});
    // A path instead of a device name selects the wording for files, and EACCES is reported as a
    // write-protected disk.
    EXPECT_EQ(critical_error_handler(EACCES, "/firma/DRUCKE.TXT"), DEVICE_RETRY);
    EXPECT_NE(row_text(s.snapshots[0], 22).find("Fehler beim schreiben, Datenbereich, Datei /firma/DRUCKE.TXT:"),
              std::string::npos);
    EXPECT_NE(row_text(s.snapshots[0], 23).find("Diskette ist schreibgeschützt"), std::string::npos);
  }
  {
    Script s({ENTER});
    EXPECT_EQ(critical_error_handler(EBUSY, "LPT2"), DEVICE_RETRY) << "any other key retries";
  }
  platform::clear_exit_actions();
  platform::set_terminator(throw_on_exit);
  {
    Script s({'Q'});
    // Q ends the program instead of returning a choice, which is seen here as the exception from
    // the replaced terminator.
    EXPECT_THROW(critical_error_handler(EIO, "PRN"), std::runtime_error);
  }
  // Puts the normal ending back, so that an exit in a later test doesn't throw.
  platform::set_terminator(nullptr);
}

// Several errno values share a code: EROFS and EACCES both give 0. For EIO the flag decides, and
// true gives 10, the same code as ENOSPC, which the dialog above shows as "Schreibfehler".
TEST(DosErrorCode, NearestTextForErrno) {
  EXPECT_EQ(dos_error_code(EROFS), 0);
  EXPECT_EQ(dos_error_code(EACCES), 0);
  EXPECT_EQ(dos_error_code(ENODEV), 1);
  EXPECT_EQ(dos_error_code(EBUSY), 2);
  EXPECT_EQ(dos_error_code(ENOSPC), 10);
  EXPECT_EQ(dos_error_code(EIO, true), 10);
  EXPECT_EQ(dos_error_code(EIO, false), 11);
  EXPECT_EQ(dos_error_code(EINVAL), 12);
}

TEST_F(Messages, HelpNestsTwoDeep) {
  // The viewer without a store shows that there is no text; F10 inside it
  // opens the help on help, F10 there does nothing.
  std::vector<int> depths;
  // The first F10 opens the second level and the next one changes nothing, so both snapshots see
  // two windows. Two ESC keys then close one level each.
  Script s({F10, SNAP, F10, SNAP, ESC, ESC}, [&] { depths.push_back(window_depth()); });
  EXPECT_EQ(show_help(4100), 0);
  EXPECT_EQ(depths, (std::vector<int>{2, 2}));
  EXPECT_EQ(window_depth(), 0);
  EXPECT_EQ(help_nesting(), 0);
  EXPECT_NE(s.snapshots[0].find("Hilfetext Nr. 49999"), std::string::npos);
}

TEST_F(Messages, HelpUsesTheRegisteredEditor) {
  static std::vector<uint16_t> asked;
  asked.clear();
  // The editor asks for help again from inside itself. 100 leads to 101, and the call for 102 has
  // to return without reaching the editor, otherwise this would never end.
  set_help_text_editor([](uint16_t n) {
    asked.push_back(n);
    show_help(uint16_t(n + 1));  // F10 inside the editor
    return 7;
  });
  EXPECT_EQ(show_help(100), 7);
  EXPECT_EQ(asked, (std::vector<uint16_t>{100, 101})) << "the third level is not opened";
  set_help_text_editor(nullptr);
}

TEST_F(Messages, ScreenDumpAppendsTheScreenInUtf8) {
  testenv::CompanyDir dir(false);
  set_cursor(3, 5);
  write_text("Grüße"_cp);
  write_char(0x07);  // a control code becomes a blank
  write_char(0xC4);  // ─
  dump_screen_to_file();
  // The second call shows that the dump is appended: the file must be exactly twice as long as one
  // dump.
  dump_screen_to_file();
  std::string f = dir.read_file("auftrag.txt");
  // Five blanks, five letters, the blank made from 0x07 and the line character fill 12 cells, so
  // 68 blanks complete the row.
  std::string row3 = std::string(5, ' ') + "Grüße ─" + std::string(80 - 12, ' ');
  EXPECT_NE(f.find("\n" + row3 + "\n"), std::string::npos);
  EXPECT_EQ(f.substr(0, 2), "\n\n");
  // 25 rows of 80 cells and a newline are 2025 bytes. With 2 + 2 bytes around them and 4 extra for
  // the multi-byte characters (ü 1, ß 1, ─ 2), one dump has 2033.
  size_t one = 2 + 25 * 81 + 2 + 4;  // ü and ß take two bytes, ─ three
  EXPECT_EQ(f.size(), 2 * one);
}

TEST_F(Messages, FreeMemoryWindowLeavesTheKey) {
  // Follows the same rule as the error box: the z closes the window but remains for the next
  // reader.
  Script s({SNAP, 'z'});
  show_free_memory();
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_NE(s.snapshots[0].find("Freier Speicher  512000 Bytes."), std::string::npos);
  EXPECT_EQ(window_depth(), 0);
  EXPECT_EQ(read_key(), 'z');
}
