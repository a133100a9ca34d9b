// The screen for the printer table, reached with F6 from the printer page
// of the company parameters: for each printer device its kind of output
// and its target. F1 checks every line as a hand-edited file is checked
// and writes DRUCKER.TAB; a bad line keeps the cursor on it with the
// reason shown, so nothing typed is lost.
#include "print/printer_table_editor.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "print/printer_table.h"
#include "ui/box_scope.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace print {

namespace {

constexpr int TOP = 4, LEFT = 2, BOTTOM = 19, RIGHT = 77;
// The target field starts at column 18 and is 56 wide, so it ends at column 73.
constexpr int FIRST_ROW = 3, KIND_COL = 9, TARGET_COL = 18;
// Six characters hold the longest kind word, "lp-pdf".
constexpr int KIND_WIDTH = 6, TARGET_WIDTH = 56;
constexpr int MESSAGE_ROW = 12;
constexpr const char* DEVICE_LABELS[TABLE_DEVICES] = {"LPT1", "LPT2", "LPT3", "PRN"};

// The edit buffers of one line, padded with blanks and without a closing zero byte, so they must
// be handled together with their widths.
struct Row {
  char kind[KIND_WIDTH];
  char target[TARGET_WIDTH];
};

void put_padded(char* field, int width, const std::string& text) {
  std::memset(field, ' ', size_t(width));
  // The smaller of the two lengths keeps the copy inside the field.
  std::memcpy(field, text.data(), std::min(text.size(), size_t(width)));
}

std::string trimmed(const char* field, int width) {
  std::string s(field, size_t(width));
  size_t end = s.find_last_not_of(' ');
  size_t start = s.find_first_not_of(' ');
  // A field of blanks only has no first or last character and gives an empty string. For "  lp  "
  // start is 2 and end is 3, so two characters are taken.
  return end == std::string::npos ? std::string() : s.substr(start, end - start + 1);
}

void show_message(const std::string& utf8, bool alert) {
  ui::set_cursor(MESSAGE_ROW, 1);
  ui::set_colours(alert ? 15 : 0, alert ? 4 : 7);
  std::string text = platform::utf8_to_cp437(utf8);
  // Padded after the conversion, because in CP437 a character is one byte and one column, while an
  // umlaut in UTF-8 takes two bytes. The padding also wipes a longer message shown before.
  text.resize(RIGHT - LEFT - 3, ' ');
  ui::write_text(text.c_str());
  // Back to the window's own colours, so that later output does not take on those of the alert.
  ui::set_colours(0, 7);
  if (alert) ui::sound_tone(50, 10);
}

void draw_frame_text(const Row* rows) {
  ui::set_colours(0, 7);
  ui::set_cursor(1, 1);
  ui::write_text("Gerät   Art      Ziel (Verzeichnis, Datei oder Warteschlange)"_cp);
  for (int i = 0; i < TABLE_DEVICES; ++i) {
    ui::set_cursor(FIRST_ROW + i, 1);
    ui::write_text(DEVICE_LABELS[i]);
    ui::set_cursor(FIRST_ROW + i, KIND_COL);
    ui::write_text_n(rows[i].kind, KIND_WIDTH);
    ui::set_cursor(FIRST_ROW + i, TARGET_COL);
    ui::write_text_n(rows[i].target, TARGET_WIDTH);
  }
  const char* help[] = {
      "pdf    eine PDF-Datei je Ausdruck im Verzeichnis",
      "datei  die Druckerzeichen werden an die Datei angehängt"_cp,
      "lp     die Druckerzeichen an die Warteschlange (lp -d Ziel)",
      "lp-pdf der Ausdruck als PDF an die Warteschlange",
  };
  for (int i = 0; i < 4; ++i) {
    // The help fills rows 8 to 11, between the four device rows and the message row 12.
    ui::set_cursor(FIRST_ROW + 5 + i, 1);
    ui::write_text(help[i]);
  }
  ui::set_cursor(MESSAGE_ROW + 1, 1);
  ui::write_text("F1 Speichern   ESC Abbruch   ↑↓ Feld"_cp);
}

// The rows as a table; -1 when all are sound, else the row at fault with
// the reason in `error`.
int table_from_rows(const Row* rows, PrinterTable& table, std::string& error) {
  std::string text;
  for (int i = 0; i < TABLE_DEVICES; ++i) {
    std::string kind = trimmed(rows[i].kind, KIND_WIDTH);
    std::string target = platform::cp437_to_utf8(trimmed(rows[i].target, TARGET_WIDTH));
    // Tested before the parser sees the target, which would split it at a blank and cut it at "#":
    // "a#b" would pass as "a".
    if (target.find_first_of(" \t#") != std::string::npos) {
      error = std::string(DEVICE_LABELS[i]) + ": Ziel ohne Leerzeichen und # angeben";
      return i;
    }
    if (kind.empty() || target.empty()) {
      error = std::string(DEVICE_LABELS[i]) + ": Art und Ziel angeben";
      return i;
    }
    std::string line = std::string(DEVICE_LABELS[i]) + " " + kind + " " + target + "\n";
    // Each row is parsed alone into a throwaway table, so a failure can be tied to its row.
    PrinterTable one;
    if (!parse_printer_table(line, one, error)) {
      error = std::string(DEVICE_LABELS[i]) + ": " + error.substr(error.find(": ") + 2);
      return i;
    }
    text += line;
  }
  table = PrinterTable{};
  // The rows have passed one by one before this, so the joint parse mainly fills the table; were
  // it to fail, row 0 is named.
  return parse_printer_table(text, table, error) ? -1 : 0;
}

}  // namespace

void edit_printer_table() {
  PrinterTable table;
  std::string load_error;
  bool loaded = load_printer_table(table, load_error);
  Row rows[TABLE_DEVICES];
  for (int i = 0; i < TABLE_DEVICES; ++i) {
    put_padded(rows[i].kind, KIND_WIDTH, target_kind_word(table.target[i].kind));
    put_padded(rows[i].target, TARGET_WIDTH, platform::utf8_to_cp437(table.target[i].where));
  }
  // Taken before any editing, for the comparison at ESC. Row consists of char arrays that
  // put_padded has filled completely, so comparing the bytes is enough.
  Row as_read[TABLE_DEVICES];
  std::memcpy(as_read, rows, sizeof rows);

  ui::BoxScope box;
  if (!box.open(TOP, LEFT, BOTTOM, RIGHT, 0, 7, 1, false, ui::SHADOW_ON)) return;
  ui::write_window_title(" Ausgabe der Drucker (DRUCKER.TAB) ", 0, 7);
  draw_frame_text(rows);
  if (!loaded) show_message(load_error + " - Vorgabe gezeigt", true);

  // With four devices k runs from 0 to 7; 5, for example, is the target of the third row, LPT3.
  int k = 0;  // field: row k / 2, kind when even
  for (;;) {
    Row& r = rows[k / 2];
    ui::FieldSpec f;
    bool kind = k % 2 == 0;
    // The field points straight into rows, so what is typed is there for F1 and ESC without being
    // copied back.
    f.data = kind ? r.kind : r.target;
    f.row = int16_t(FIRST_ROW + k / 2);
    f.column = int16_t(kind ? KIND_COL : TARGET_COL);
    f.type = ui::FIELD_TEXT;
    f.width = int16_t(kind ? KIND_WIDTH : TARGET_WIDTH);
    switch (ui::edit_field(f)) {
      case ui::EDIT_ENTER:
      // The cursor stops at the first and last field and does not wrap round.
      case ui::EDIT_DOWN: k = std::min(k + 1, 2 * TABLE_DEVICES - 1); break;
      case ui::EDIT_UP: k = std::max(k - 1, 0); break;
      case ui::EDIT_F1: {
        PrinterTable edited;
        std::string error;
        int bad = table_from_rows(rows, edited, error);
        if (bad >= 0) {
          show_message(error, true);
          // Goes to the kind field of the row at fault: row 2 gives k = 4. After a failed write,
          // below, the cursor stays where it was, since no row is to blame.
          k = 2 * bad;
          break;
        }
        if (!save_printer_table(edited, error)) {
          show_message(error, true);
          break;
        }
        return;
      }
      case ui::EDIT_ESC:
        if (std::memcmp(rows, as_read, sizeof rows) == 0 || ui::ask_yes_no("Wirklich beenden (J/N) ?", 'N') == 'J')
          return;
        break;
      default: break;
    }
  }
}

}  // namespace print
