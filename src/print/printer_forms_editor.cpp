/*
 * Lets the user edit the three printer forms as fixed-width rows in a window. A form file is split
 * into lines, each line is padded to the form's width and edited in place, and on F1 the padding
 * is trimmed off again and the file replaced. After a successful save the return-address lines are
 * reloaded and the head and foot flags in the company settings are set from the files, so the
 * order is save first, then take over.
 */
#include "print/printer_forms_editor.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "print/form_files.h"
#include "print/sender_lines.h"
#include "store/company_settings.h"
#include "ui/box_scope.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace print {

namespace {

// The position in this array is the number printer_form takes. The foot title is split into two
// literals because the f of "formular" would otherwise be read as a further digit of the hex
// escape.
const PrinterForm FORMS[PRINTER_FORMS] = {
    {SENDER_FILE, " Absenderzeilen (ABSENDER.FOR) ", SENDER_LINES, SENDER_LINE_WIDTH},
    {HEAD_FORM_FILE, " Kopfformular (ZABKOPF.FOR) ", 20, 78},
    {FOOT_FORM_FILE, " Fu\xE1" "formular (ZABFUSS.FOR) ", 20, 78},
};

// The longest form has 20 lines on rows 1 to 20, which leaves row 21 for messages and row 22 for
// the key help.
constexpr int TOP = 1, BOTTOM = 24, FIRST_ROW = 1, MESSAGE_ROW = 21;

bool file_exists(const char* path) {
  std::string bytes;
  return read_whole_file(path, bytes);
}

void show_line(const std::string& line, int row, int width) {
  std::string shown = line;
  shown.resize(size_t(width), ' ');
  ui::set_cursor(row, 1);
  ui::write_text_n(shown.data(), width);
}

void show_message(const char* cp437) {
  ui::set_cursor(MESSAGE_ROW, 1);
  std::string text = cp437;
  // The fixed length overwrites what is left of a longer message shown before.
  text.resize(78, ' ');
  ui::write_text_n(text.data(), 78);
}

// Whatever was saved counts from now on: the return-address lines are
// read again and the form flags follow the files.
void take_changed_forms() {
  (void)load_sender_lines(SENDER_FILE);  // missing: the lines from the parameters
  // Saving a form empty removes its file, and this is where its flag then goes off.
  store::company_settings().header_form = file_exists(HEAD_FORM_FILE);
  store::company_settings().footer_form = file_exists(FOOT_FORM_FILE);
}

}  // namespace

// A number outside 0 to 2 gives form 0 instead of reading past the array.
const PrinterForm& printer_form(int n) { return FORMS[n < 0 || n >= PRINTER_FORMS ? 0 : n]; }

// A line break at the very end opens no further line: "a\r\n\r\nb\r\n" gives "a", an empty line
// and "b". A last line without a break still counts, and empty input gives no lines.
std::vector<std::string> form_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    std::string line = bytes.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return lines;
}

std::string save_form_lines(const char* path, std::vector<std::string> lines) {
  for (auto& l : lines)
    while (!l.empty() && l.back() == ' ') l.pop_back();
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.empty()) {
    // A form that was not there in the first place counts as removed.
    if (std::remove(path) != 0 && errno != ENOENT) return std::string(path) + ": " + std::strerror(errno);
    return {};
  }
  std::string bytes;
  for (const auto& l : lines) bytes += l + "\r\n";
  // The text goes to a second file next to the form and takes its place by rename only when
  // complete, so a failed write leaves the old form as it was.
  std::string temp = std::string(path) + ".neu";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return temp + ": " + std::strerror(errno);
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Kept here because fclose may change errno. A failing fclose puts in its own reason only if the
  // write itself had worked, so the first failure is the one reported.
  int err = errno;
  if (std::fclose(f) != 0 && written) {
    written = false;
    err = errno;
  }
  if (!written || std::rename(temp.c_str(), path) != 0) {
    // Here the rename failed; its reason must be taken before remove can overwrite errno.
    if (written) err = errno;
    std::remove(temp.c_str());
    return std::string(path) + ": " + std::strerror(err);
  }
  return {};
}

void edit_printer_form(const PrinterForm& form) {
  std::string bytes;
  (void)read_whole_file(form.file, bytes);  // a form not there yet starts empty
  std::vector<std::string> lines = form_lines(bytes);
  for (const auto& l : lines)
    if (int(l.size()) > form.width || int(lines.size()) > form.max_lines) {
      // Editing here would cut it: the firm's own layout stays untouched.
      ui::show_error_text(platform::utf8_to_cp437(std::string(form.file) +
                                                  " ist zu breit oder zu lang f\xC3\xBCr dieses Fenster !")
                              .c_str());
      return;
    }
  // Kept before the lines are filled up to max_lines, as the state ESC compares with.
  const std::vector<std::string> as_read = lines;
  lines.resize(size_t(form.max_lines));
  std::vector<std::string> fields(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    fields[i] = lines[i];
    fields[i].resize(size_t(form.width), ' ');
  }

  ui::BoxScope box;
  if (!box.open(TOP, 0, BOTTOM, form.width + 1 < 79 ? form.width + 2 : 79, 0, 7, 1, false, 0)) return;
  ui::write_window_title(form.title, 0, 7);
  for (size_t i = 0; i < fields.size(); ++i) show_line(fields[i], FIRST_ROW + int(i), form.width);
  ui::set_cursor(MESSAGE_ROW + 1, 1);
  ui::write_text("F1 Speichern   ESC Abbruch   \x18\x19 Zeile");

  // Trims the rows just as save_form_lines does, so the blanks that pad a field do not count as a
  // change.
  auto current_lines = [&] {
    std::vector<std::string> out = fields;
    for (auto& l : out)
      while (!l.empty() && l.back() == ' ') l.pop_back();
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
  };
  size_t k = 0;
  for (;;) {
    ui::FieldSpec f;
    f.data = fields[k].data();
    f.row = int16_t(FIRST_ROW + int(k));
    f.column = 1;
    f.type = ui::FIELD_TEXT;
    f.width = int16_t(form.width);
    switch (ui::edit_field(f)) {
      case ui::EDIT_ENTER:
      // The cursor stops at the first and last row and does not wrap round.
      case ui::EDIT_DOWN: k = k + 1 < fields.size() ? k + 1 : k; break;
      case ui::EDIT_UP: k = k > 0 ? k - 1 : 0; break;
      case ui::EDIT_F1: {
        std::string error = save_form_lines(form.file, current_lines());
        if (!error.empty()) {
          show_message(platform::utf8_to_cp437(error).c_str());  // what was typed stays on screen
          ui::sound_tone(50, 10);
          break;
        }
        take_changed_forms();
        return;
      }
      case ui::EDIT_ESC: {
        // The file's lines are trimmed the same way, otherwise trailing blanks in the file would
        // look like something typed.
        std::vector<std::string> trimmed_as_read = as_read;
        for (auto& l : trimmed_as_read)
          while (!l.empty() && l.back() == ' ') l.pop_back();
        while (!trimmed_as_read.empty() && trimmed_as_read.back().empty()) trimmed_as_read.pop_back();
        if (current_lines() == trimmed_as_read || ui::ask_yes_no("Wirklich beenden (J/N) ?", 'N') == 'J') return;
        break;
      }
      default: break;
    }
  }
}

void edit_printer_forms() {
  // The inner block ends the life of the chooser's box before the form opens its own window.
  int chosen = -1;
  {
    ui::BoxScope box;
    if (!box.open(8, 20, 14, 60, 0, 7, 1, false, ui::SHADOW_ON)) return;
    ui::write_window_title(" Druckformulare ", 0, 7);
    for (int i = 0; i < PRINTER_FORMS; ++i) {
      ui::set_cursor(1 + i, 2);
      ui::write_text((std::to_string(i + 1) + "  " + printer_form(i).title).c_str());
    }
    ui::set_cursor(5, 2);
    ui::write_text("1-3 w\x84hlen   ESC zur\x81""ck");
    for (;;) {
      int key = ui::read_key();
      if (key == 27) return;
      // Key "1" gives index 0 and "3" index 2; the upper bound follows PRINTER_FORMS.
      if (key >= '1' && key < '1' + PRINTER_FORMS) {
        chosen = key - '1';
        break;
      }
      ui::sound_tone(50, 10);
    }
  }
  edit_printer_form(printer_form(chosen));
}

}  // namespace print
