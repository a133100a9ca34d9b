// The time sheet screen (screen 321): order number, staff number and the
// 18 day fields stand where the form of aufkalk places them; the program
// shows the order's site, the staff member's name and wage, the two sums
// and the staff members of the order around them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "documents/order_search.h"
#include "documents/order_time_records.h"
#include "master/record_lookup.h"
#include "personnel/bonus_settlement.h"
#include "personnel/time_sheets.h"
#include "platform/cp437.h"
#include "slots/apers.h"
#include "slots/aufdat.h"
#include "slots/aufkalk.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace personnel {

namespace {

using documents::DayHours;
using documents::TIME_DAYS;
using store::F_AUFKALK;
namespace K = slots::aufkalk;

// Fields are counted in entry order: order, staff, then the days, so day index d is field d + 2
// and the 18 days end at field 19.
constexpr int ORDER_FIELD = 0, STAFF_FIELD = 1, FIRST_DAY = 2, LAST_DAY = FIRST_DAY + TIME_DAYS - 1;
constexpr int SITE_ROW = 3, SITE_COL = 28, NAME_ROW = 6, NAME_COL = 24, WAGE_COL = 57;
constexpr int SUM_ROW = 15, STAFF_SUM_COL = 22, ORDER_SUM_COL = 59;
// The staff list has two columns of six rows, twelve places in all.
constexpr int LIST_ROW = 17, LIST_ROWS = 6, LIST_COLS[2] = {2, 41};
constexpr int MESSAGE_ROW = 23;
constexpr int FIELD_FG = 0, FIELD_BG = 3, TEXT_FG = 0, TEXT_BG = 7;

// What the screen shows and where the cursor stands. A staff member is chosen only under a chosen
// order, and `read` and `now` mean something only while `staff_chosen` is set. Both go to the
// booking, which needs the hours as they were read as well as those typed.
struct Sheet {
  bool order_chosen = false, staff_chosen = false;
  std::string order, staff;  // 6 and 3 characters
  DayHours read{};            // as on file when the staff member was chosen
  DayHours now{};             // as on screen
  double order_others = 0;    // the order's hours of everybody else, as on file
  int field = ORDER_FIELD;
};

void text_colours() { ui::set_colours(TEXT_FG, TEXT_BG); }
void field_colours() { ui::set_colours(FIELD_FG, FIELD_BG); }

// The slots of the day fields must follow each other without a gap, because a day's slot is
// counted from the first one. The result can be null, which callers check.
const store::FieldDescriptor* descriptor(int field) {
  int slot = field == ORDER_FIELD ? K::AUFTRAGSNR : field == STAFF_FIELD ? K::PERSONALNR : K::STUNDEN01 + field - FIRST_DAY;
  return store::field_descriptor(F_AUFKALK, slot);
}

// Leaves the cursor at the start of the cleared area with the text colours set, so callers can
// write there at once.
void clear_at(int row, int col, int width) {
  text_colours();
  ui::set_cursor(row, col);
  ui::repeat_char(' ', width);
  ui::set_cursor(row, col);
}

// A null text just clears the message row.
void show_message(const char* text) {
  clear_at(MESSAGE_ROW, 0, 80);
  if (text) ui::write_text_n(text, 79);
}

// `d` counts from 0. Without a chosen staff member the field is blanked instead of showing zeros.
void show_day(const Sheet& s, int d) {
  const store::FieldDescriptor* f = descriptor(FIRST_DAY + d);
  if (!f) return;
  field_colours();
  ui::set_cursor(f->row, f->col);
  if (s.staff_chosen) ui::print_at_cursor("%6.2f", double(s.now[size_t(d)]));
  else ui::repeat_char(' ', f->length);
  text_colours();
}

void show_text_field(int field, const std::string& text) {
  const store::FieldDescriptor* f = descriptor(field);
  if (!f) return;
  field_colours();
  ui::set_cursor(f->row, f->col);
  std::string t = text;
  // Filling up to the field length wipes what a longer earlier text left behind.
  t.resize(size_t(f->length), ' ');
  ui::write_text_n(t.c_str(), f->length);
  text_colours();
}

// The order's sum adds the hours on screen to those of the others on file, so typed hours show
// before they are booked: others 30.00 and 8.00 typed give 38.00.
void show_sums(const Sheet& s) {
  double staff = s.staff_chosen ? documents::total_hours(s.now) : 0;
  clear_at(SUM_ROW, STAFF_SUM_COL, 10);
  if (s.staff_chosen) ui::print_at_cursor("%10.2f", staff);
  clear_at(SUM_ROW, ORDER_SUM_COL, 10);
  if (s.order_chosen) ui::print_at_cursor("%10.2f", s.order_others + staff);
}

// An empty result tells callers that the staff record could not be read; a record with a blank
// name gives blanks instead. `wage` may be null, and it keeps its value when nothing is read.
std::string staff_name(const std::string& number, double* wage) {
  uint8_t rec[store::WORK_RECORD_SIZE] = {};
  if (store::read_by_fields(store::F_APERS, 1, {{slots::apers::NUMMER, number.data()}}, rec) != 0) return "";
  const store::FieldDescriptor* n = store::field_descriptor(store::F_APERS, slots::apers::NAME);
  const store::FieldDescriptor* w = store::field_descriptor(store::F_APERS, slots::apers::STUNDENLOHN);
  if (wage && w) std::memcpy(wage, rec + w->offset, sizeof *wage);
  return n ? std::string(reinterpret_cast<const char*>(rec + n->offset), size_t(n->length)) : "";
}

// The order's staff members with their hours as on file, and the hours of
// all but the chosen one.
void show_order_staff(Sheet& s) {
  for (int r = 0; r < LIST_ROWS; ++r) clear_at(LIST_ROW + r, 0, 80);
  // The sum is built anew on each call and show_sums uses it, so this function has to run before
  // show_staff.
  s.order_others = 0;
  if (!s.order_chosen) return;
  std::vector<documents::TimeSheet> sheets;
  if (documents::order_time_sheets(s.order, sheets) != 0) {
    (void)ui::report_file_error(F_AUFKALK);
    return;
  }
  int shown = 0;
  for (const documents::TimeSheet& t : sheets) {
    double h = documents::total_hours(t.hours);
    // The chosen member's hours stay out because show_sums adds them from the screen; they would
    // count twice otherwise.
    if (!(s.staff_chosen && t.staff == s.staff)) s.order_others += h;
    // The loop goes on past the last place in the list, since the sum needs the sheets that are
    // not shown as well.
    if (shown >= 2 * LIST_ROWS) continue;
    std::string name = staff_name(t.staff, nullptr);
    if (name.empty()) name = "gelöscht"_cp;
    // The left column fills first: the eighth sheet has index 7 and lands in the second row of the
    // right column.
    clear_at(LIST_ROW + shown % LIST_ROWS, LIST_COLS[shown / LIST_ROWS], 39);
    // The twelfth place becomes a remainder line when there are more sheets than places: with 15
    // sheets, 11 are listed and the line says 4 more.
    if (shown == 2 * LIST_ROWS - 1 && sheets.size() > size_t(2 * LIST_ROWS)) {
      ui::print_at_cursor("... und %d weitere", int(sheets.size()) - shown);
    } else {
      ui::print_at_cursor("%3.3s %-22.22s%8.2f Std.", t.staff.c_str(), name.c_str(), h);
    }
    ++shown;
  }
}

void show_order(const Sheet& s) {
  show_text_field(ORDER_FIELD, s.order_chosen ? s.order : "");
  clear_at(SITE_ROW, SITE_COL, 80 - SITE_COL);
  clear_at(SITE_ROW + 1, SITE_COL, 80 - SITE_COL);
  if (!s.order_chosen) return;
  ui::set_cursor(SITE_ROW, SITE_COL);
  // Name and site come from the working record of aufdat, not from the sheet, so that record must
  // hold the chosen order when this runs.
  ui::write_text_n(store::get_text(store::F_AUFDAT, slots::aufdat::NAME).c_str(), 40);
  ui::set_cursor(SITE_ROW + 1, SITE_COL);
  std::string site = store::get_text(store::F_AUFDAT, slots::aufdat::BAUSTELLE);
  // A first character below '!' is a blank, a control character or the end of the text, so the
  // site counts as empty and the other field is used. The unsigned comparison keeps characters
  // above 127, such as umlauts, from looking negative.
  if (uint8_t(site[0]) < uint8_t('!')) site = store::get_text(store::F_AUFDAT, slots::aufdat::BAUSTELLE1);
  ui::write_text_n(site.c_str(), 40);
}

void show_staff(const Sheet& s) {
  show_text_field(STAFF_FIELD, s.staff_chosen ? s.staff : "");
  clear_at(NAME_ROW, NAME_COL, 80 - NAME_COL);
  if (s.staff_chosen) {
    double wage = 0;
    std::string name = staff_name(s.staff, &wage);
    ui::set_cursor(NAME_ROW, NAME_COL);
    ui::write_text_n(name.c_str(), 30);
    ui::set_cursor(NAME_ROW, WAGE_COL);
    ui::print_at_cursor("Stundenlohn %8.2f DM", wage);
  }
  for (int d = 0; d < TIME_DAYS; ++d) show_day(s, d);
  show_sums(s);
}

// The order of the calls matters: the staff list works out the hours of the others before
// show_staff prints the sums. False means that the form could not be shown.
bool draw(Sheet& s) {
  if (ui::show_screen(TIME_SHEET_SCREEN, 1) != 0) return false;
  show_order(s);
  show_order_staff(s);
  show_staff(s);
  return true;
}

std::string padded(std::string t, size_t width) {
  t.resize(width, ' ');
  return t;
}

// The order of the typed number; a number typed without its leading
// zeros is found too.
bool find_order(std::string typed) {
  // Reads into a buffer of its own and copies to the working record on success, so a failed search
  // leaves there what show_order displays.
  auto read = [](const std::string& number) {
    uint8_t rec[store::WORK_RECORD_SIZE] = {};
    int rc = store::read_by_fields(store::F_AUFDAT, 1, {{slots::aufdat::AUFTRAGSNR, number.data()}}, rec);
    if (rc == 0) std::memcpy(store::record_of(store::F_AUFDAT), rec, store::WORK_RECORD_SIZE);
    return rc;
  };
  // The number is tried as typed first, then with zeros in front: "123" is looked up as "123   "
  // and then as "000123".
  int rc = read(padded(typed, 6));
  size_t end = typed.find_last_not_of(' ');
  std::string digits = end == std::string::npos ? "" : typed.substr(0, end + 1);
  // Six digits leave no room for zeros, and a number with other characters is not filled up.
  bool numeric = !digits.empty() && digits.size() < 6 &&
                 std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (rc == store::ERR_NOT_FOUND && numeric) rc = read(std::string(6 - digits.size(), '0') + digits);
  if (rc == 0) return true;
  if (rc == store::ERR_NOT_FOUND) (void)ui::show_error_text("Auftrag nicht vorhanden !");
  else (void)ui::report_file_error(store::F_AUFDAT);
  return false;
}

void take_order(Sheet& s) {
  // The number is taken from the record because the typed one may lack its leading zeros.
  s.order = store::get_text(store::F_AUFDAT, slots::aufdat::AUFTRAGSNR).substr(0, 6);
  s.order_chosen = true;
  // A new order drops the staff member; the old hours may stay in the sheet because changed()
  // ignores them without one.
  s.staff_chosen = false;
  s.field = STAFF_FIELD;
  show_order(s);
  show_order_staff(s);
  show_staff(s);
}

void drop_staff(Sheet& s) {
  s.staff_chosen = false;
  s.read = s.now = DayHours{};
  s.field = STAFF_FIELD;
  // The list is read again, so hours booked just before are in it and in the order's sum.
  show_order_staff(s);
  show_staff(s);
}

bool take_staff(Sheet& s, const std::string& number) {
  // The staff record must exist before a sheet can be opened for the number.
  if (staff_name(number, nullptr).empty()) {
    (void)ui::show_error_text("Personal-Nr. nicht angelegt !");
    return false;
  }
  documents::TimeSheet t;
  int rc = documents::read_time_sheet(s.order, number, t);
  // No sheet for this person on the order is the normal case before a first booking, so it is let
  // through.
  if (rc != 0 && rc != store::ERR_NOT_FOUND) {
    (void)ui::report_file_error(F_AUFKALK);
    return false;
  }
  s.staff = padded(number, 3);
  s.staff_chosen = true;
  // Both copies start out equal, so the sheet counts as unchanged until a day is edited.
  s.read = s.now = t.hours;
  s.field = FIRST_DAY;
  show_order_staff(s);
  show_staff(s);
  return true;
}

bool changed(const Sheet& s) { return s.staff_chosen && s.now != s.read; }

// F1: the booking goes onto what is on file now.
void book(Sheet& s) {
  if (!s.staff_chosen) return;
  // The days are checked again although edit() checks typed values, since hours loaded from the
  // file have not passed that check. The cursor goes to the first day that fails.
  for (int d = 0; d < TIME_DAYS; ++d)
    if (const char* problem = documents::day_hours_problem(double(s.now[size_t(d)]))) {
      (void)ui::show_error_text(problem);
      s.field = FIRST_DAY + d;
      return;
    }
  documents::TimeSheet now{s.order, s.staff, s.now}, stored;
  int rc = documents::book_time_sheet(s.read, now, stored);
  if (rc == documents::BOOKING_DAY_OVER || rc == documents::BOOKING_DAY_BELOW) {
    // Another workstation booked on the same days meanwhile: the sheet
    // stays as typed, with what is on file named.
    (void)ui::show_error_text(rc == documents::BOOKING_DAY_OVER
                                  ? "Mit den Stunden anderer Plätze über 24 Std. am Tag ! Nicht gespeichert."_cp
                                  : "Mit den Stunden anderer Plätze unter 0 Std. am Tag ! Nicht gespeichert."_cp);
    return;
  }
  if (rc != 0) {
    (void)ui::report_file_error(F_AUFKALK, rc, store::last_error_file());
    // The sheet stays as typed with its staff member chosen, so the booking can be tried again.
    return;
  }
  char text[80];
  // The sum comes from `stored`, the sheet the booking handed back, and not from the hours typed.
  std::snprintf(text, sizeof text, "Gespeichert: Personal-Nr. %3.3s  %.2f Std. im Auftrag", s.staff.c_str(),
                documents::total_hours(stored.hours));
  drop_staff(s);
  show_sums(s);
  // The message comes last, after the redrawing, and the main loop leaves it standing after F1.
  show_message(text);
}

void print_settlement(const Sheet& s) {
  if (!s.order_chosen) return;
  int rc = print_bonus_settlement(s.order);
  // Just this result needs a message here; an order that cannot be read has been reported by the
  // called function.
  if (rc == SETTLEMENT_NO_TIMES) (void)ui::show_error_text("Keine Zeiten gebucht: nur die Prämienauswertung gedruckt !"_cp);
}

uint16_t help_of(int field) {
  return uint16_t(TIME_SHEET_HELP + (field == ORDER_FIELD ? 1 : field == STAFF_FIELD ? 2 : 3));
}

// Edits the current field and handles what it took; the key that left it.
int edit(Sheet& s) {
  const store::FieldDescriptor* d = descriptor(s.field);
  // Without a field to edit the key is given as ESC, so the main loop steps back and can end
  // instead of trying the same field forever.
  if (!d) return ui::EDIT_ESC;
  ui::FieldSpec f;
  f.row = d->row;
  f.column = d->col;
  f.width = d->length;
  // Holds the field and its closing zero, so the order and staff fields must stay shorter than 8
  // characters.
  char text[8] = {};
  float hours = 0;
  if (s.field <= STAFF_FIELD) {
    std::string shown = s.field == ORDER_FIELD ? (s.order_chosen ? s.order : "") : (s.staff_chosen ? s.staff : "");
    shown = padded(shown, size_t(d->length));
    std::memcpy(text, shown.data(), shown.size());
    f.data = text;
    f.type = ui::FIELD_UPPER;
  } else {
    // Editing works on a copy; the sheet takes the hours over after the check below.
    hours = s.now[size_t(s.field - FIRST_DAY)];
    f.data = &hours;
    f.type = ui::FIELD_FLOAT;
    f.decimals = 2;
  }
  field_colours();
  int r = ui::edit_field(f);
  text_colours();
  if (s.field >= FIRST_DAY) {
    // ESC throws the typed hours away, and merely passing through a field neither checks nor
    // stores anything.
    if (r != ui::EDIT_ESC && (f.entered > 0 || f.changed)) {
      if (const char* problem = documents::day_hours_problem(double(hours))) {
        (void)ui::show_error_text(problem);
        show_day(s, s.field - FIRST_DAY);  // the day keeps what it had
        // -1 tells the main loop that the key has been dealt with; the same field is edited again
        // unless a new one was set.
        return -1;
      }
      s.now[size_t(s.field - FIRST_DAY)] = hours;
      show_day(s, s.field - FIRST_DAY);
      show_sums(s);
    }
    return r;
  }
  // ESC and Up leave the field without looking up what was typed.
  bool leaving = r == ui::EDIT_ESC || r == ui::EDIT_UP;
  if (s.field == ORDER_FIELD) {
    if (r == ui::EDIT_F7) {
      // If the search ends without an order, the field is drawn again as it was.
      if (documents::search_order() == 0) take_order(s);
      else show_order(s);
      return -1;
    }
    // The remaining keys, F1 among them, take the typed number as the order: without a staff
    // member there is nothing to book yet.
    if (!leaving && r != ui::EDIT_F8 && r != ui::EDIT_HELP) {
      std::string typed(text, size_t(d->length));
      if (typed.find_first_not_of(' ') == std::string::npos) return -1;
      if (find_order(typed)) take_order(s);
      else show_order(s);
      return -1;
    }
    return r;
  }
  if (r == ui::EDIT_F7) {
    std::memcpy(store::field_ptr(store::F_APERS, slots::apers::NUMMER), text, 3);
    if (master::browse_records(store::F_APERS, 1, 0) == 0) {
      (void)take_staff(s, store::get_text(store::F_APERS, slots::apers::NUMMER).substr(0, 3));
    } else {
      show_staff(s);
    }
    return -1;
  }
  // Unlike in the order field, F1 is passed on to the main loop here and not used to look up the
  // number.
  if (!leaving && r != ui::EDIT_F8 && r != ui::EDIT_HELP && r != ui::EDIT_F1) {
    std::string typed(text, 3);
    if (typed.find_first_not_of(' ') == std::string::npos) return -1;
    // A refused number is replaced on screen by what the sheet holds.
    if (!take_staff(s, typed)) show_staff(s);
    return -1;
  }
  return r;
}

}  // namespace

void time_sheet_entry() {
  Sheet s;
  if (!draw(s)) {
    ui::sound_tone(30, 10);
    return;
  }
  for (;;) {
    int r = edit(s);
    // A message stays until a key reaches this loop, but F1 keeps the row because book() writes
    // its own confirmation there.
    if (r != -1 && r != ui::EDIT_F1) show_message(nullptr);
    switch (r) {
      case ui::EDIT_ENTER:
      case ui::EDIT_DOWN:
        // The cursor stops at the last day and does not wrap. From the order and staff fields the
        // way forward is a successful lookup, which sets the next field itself.
        if (s.field >= FIRST_DAY && s.field < LAST_DAY) ++s.field;
        break;
      case ui::EDIT_UP:
        // Up ends at the first day; going back to the staff number takes ESC, which asks about
        // unsaved hours.
        if (s.field > FIRST_DAY) --s.field;
        break;
      case ui::EDIT_F1:
        book(s);
        break;
      case ui::EDIT_F8:
        // The settlement reads the time records from the store, so hours that are typed but not
        // booked would be missing from it.
        if (changed(s) && ui::ask_yes_no(" Erst speichern (J/N) : ", 'J') == 'J') book(s);
        print_settlement(s);
        (void)draw(s);
        break;
      case ui::EDIT_HELP:
        ui::show_help(help_of(s.field));
        break;
      case ui::EDIT_ESC:
        // ESC goes back one level at a time: from the days to the staff number, from there to the
        // order number, and from there out of the screen. Unsaved hours are given up only after a
        // yes, with no as the preset answer.
        if (s.field >= FIRST_DAY) {
          if (!changed(s) || ui::ask_yes_no("Wirklich beenden (J/N) ?", 'N') == 'J') drop_staff(s);
        } else if (s.field == STAFF_FIELD) {
          // No staff member is chosen while the cursor is in the staff field, so clearing the
          // order is enough to empty the whole sheet.
          s.order_chosen = false;
          s.field = ORDER_FIELD;
          show_order(s);
          show_order_staff(s);
          show_staff(s);
        } else {
          // The one way out of the loop, reached from the order field, where no hours can be
          // waiting to be saved.
          return;
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace personnel
