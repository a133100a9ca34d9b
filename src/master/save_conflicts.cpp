/*
 * Talks to the user when a save meets changes from another workstation. interactive_save puts
 * report_save_error and ask_overwrite_fields into the rules a save is given. ask_overwrite_fields
 * lists the conflicting fields, with labels that label_of reads off the form and stored values
 * that value_of formats, and returns the decision. report_on_file_already stands outside those
 * rules and is called separately.
 */
#include "master/save_conflicts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "master/record_form.h"
#include "platform/cp437.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace master {

namespace {

constexpr int TOP = 6, LEFT = 4, RIGHT = 75;
constexpr int MAX_SHOWN = 10;
constexpr int LABEL_WIDTH = 22;

// The text before the field on its form row: the label, without the dots
// and colon that lead to the field.
std::string label_of(const store::FieldDescriptor& d) {
  const uint8_t* page = ui::page_memory(form_page(d));
  if (!page || d.row < 0 || d.row > 24 || d.col <= 0 || d.col > 79) return {};
  // Page memory holds two bytes per cell, the character first, so a row of 80 cells takes 160
  // bytes.
  const uint8_t* row = page + d.row * 160;
  int end = d.col;
  while (end > 0 && (row[(end - 1) * 2] <= ' ' || row[(end - 1) * 2] == '.' || row[(end - 1) * 2] == ':')) --end;
  // A single blank belongs to the label, two in a row end it: in "Kunde  Name 1 ..: " with the
  // field at column 18, end stops at 13 and start at 7, giving "Name 1".
  int start = end;
  while (start > 0 && !(row[(start - 1) * 2] <= ' ' && (start < 2 || row[(start - 2) * 2] <= ' '))) --start;
  std::string s;
  for (int c = start; c < end; ++c) s += char(row[c * 2]);
  return s;
}

// Works on the record passed in, not the working record, so the other workstation's values can be
// shown. Numbers are copied out because their offset need not be aligned.
std::string value_of(const store::FieldDescriptor& d, const uint8_t* record) {
  const uint8_t* p = record + d.offset;
  char number[64];
  switch (d.type) {
    case store::FT_INT16: {
      int16_t v;
      std::memcpy(&v, p, sizeof v);
      format_number(number, sizeof number, v, d.length, 0);
      return number;
    }
    case store::FT_INT32: {
      int32_t v;
      std::memcpy(&v, p, sizeof v);
      format_number(number, sizeof number, v, d.length, 0);
      return number;
    }
    case store::FT_FLOAT: {
      float v;
      std::memcpy(&v, p, sizeof v);
      format_number(number, sizeof number, v, d.length, d.decimals);
      return number;
    }
    case store::FT_DOUBLE: {
      double v;
      std::memcpy(&v, p, sizeof v);
      format_number(number, sizeof number, v, d.length, d.decimals);
      return number;
    }
    default: {
      std::string s;
      int n = store::field_storage_size(d.type, d.length);
      // The bytes are unsigned here, so umlauts above 127 are kept and only control characters
      // become blanks.
      for (int i = 0; i < n; ++i) s += char(p[i] < ' ' ? ' ' : p[i]);
      while (!s.empty() && s.back() == ' ') s.pop_back();
      return s;
    }
  }
}

void report_save_error(int file) { ui::report_file_error(file); }

}  // namespace

bool ask_overwrite_fields(int file, const std::vector<int>& slots, const uint8_t* stored) {
  int shown = std::min(int(slots.size()), MAX_SHOWN);
  // The labels are read from the form before the window covers it.
  std::vector<std::string> lines;
  for (int i = 0; i < shown; ++i) {
    const store::FieldDescriptor* d = store::field_descriptor(file, slots[size_t(i)]);
    if (!d) continue;
    std::string label = label_of(*d);
    if (label.empty()) label = "Feld " + std::to_string(d->slot);
    char line[128];
    // The label is padded or cut to 22 characters and the value cut to 75 - 4 - 22 - 4 = 45, so a
    // line has at most 68.
    std::snprintf(line, sizeof line, "%-*.*s %.*s", LABEL_WIDTH, LABEL_WIDTH, label.c_str(),
                  RIGHT - LEFT - LABEL_WIDTH - 4, value_of(*d, stored).c_str());
    lines.push_back(line);
  }
  bool more = int(slots.size()) > shown;
  // With 12 conflicting fields 10 are listed, bottom is 6 + 10 + 3 + 1 = 20 and the extra line
  // counts the other 2.
  int bottom = TOP + int(lines.size()) + 3 + (more ? 1 : 0);
  // The question is asked even if the window fails to open; only a window opened here is closed
  // again.
  bool opened = ui::open_window(TOP, LEFT, bottom, RIGHT, 0, 7, 1, false, ui::SHADOW_ON) == 0;
  ui::set_cursor(0, 1);
  ui::write_text("Inzwischen an einem anderen Arbeitsplatz geändert :"_cp);
  for (size_t i = 0; i < lines.size(); ++i) {
    ui::set_cursor(int(i) + 1, 1);
    ui::write_text(lines[i].c_str());
  }
  if (more) {
    ui::set_cursor(int(lines.size()) + 1, 1);
    ui::print_at_cursor("... und %d weitere", int(slots.size()) - shown);
  }
  char answer = ui::ask_yes_no(" Diese Felder überschreiben  (J/N) : "_cp, 'N');
  if (opened) ui::close_window();
  return answer == 'J';
}

void report_on_file_already() {
  bool opened = ui::open_window(10, 10, 13, 60, 0, 7, 1, false, 0) == 0;
  ui::sound_tone(100, 50);
  ui::set_cursor(0, 1);
  ui::write_text("Nummer inzwischen vergeben ! Nicht gespeichert.");
  ui::set_cursor(1, 1);
  ui::write_text("Bitte eine Taste drücken"_cp);
  // Keeps the message on screen until a key is pressed.
  ui::read_key_word();
  if (opened) ui::close_window();
}

store::SaveRules interactive_save(bool entered_as_new) {
  store::SaveRules rules;
  rules.entered_as_new = entered_as_new;
  rules.on_failure = report_save_error;
  rules.overwrite_fields = ask_overwrite_fields;
  return rules;
}

}  // namespace master
