#include "master/single_record.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <vector>

#include "calc/article_prices.h"
#include "master/record_form.h"
#include "master/record_lookup.h"
#include "master/save_conflicts.h"
#include "slots/aliefer.h"
#include "slots/aparams.h"
#include "slots/langtext.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/box_scope.h"
#include "ui/global_keys.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace master {

namespace {

// The lists F7 chooses from (suppliers, head and foot texts) have their
// number in the same slot.
constexpr int LOOKUP_NUMBER_SLOT = slots::aliefer::NUMMER;
static_assert(slots::langtext::NUMMER == LOOKUP_NUMBER_SLOT);
constexpr int RATE_ROW = 11, RATE_COLUMN = 65;
constexpr int LAST_OWN_HELP_SLOT = 65;  // slots beyond share help file × 100 + 99

struct Form {
  int file;
  const store::FileDictionary& dict;
  std::vector<int> order;  // descriptors on the form, page by page
  int start = 0;           // index into order
  const store::FieldDescriptor& at(int k) const { return dict.fields[size_t(order[size_t(k)])]; }
  int page(int k) const { return form_page(at(k)); }
  int last() const { return int(order.size()) - 1; }
};

// The labour minute rate with both overheads, next to the fields it comes
// from.
void show_labour_rate(int page) {
  double rate = store::get_double(store::F_APARAMS, slots::aparams::MINUTENSATZ);
  double all = calc::labour_minute_rate(rate, store::get_double(store::F_APARAMS, slots::aparams::GEMEINKOSTEN1),
                                        store::get_double(store::F_APARAMS, slots::aparams::GEMEINKOSTEN2));
  char text[16];
  format_number(text, sizeof text, all, 6, 2);
  int keep = ui::output_page();
  ui::select_output_page(page);
  ui::set_cursor(RATE_ROW, RATE_COLUMN);
  ui::write_text(text);
  ui::select_output_page(keep);
}

void show_roles(const Form& form) {
  if (form.file != store::F_APARAMS) return;
  for (int k = 0; k <= form.last(); ++k)
    if (form.at(k).role == LABOUR_RATE_ROLE) {
      show_labour_rate(form.page(k));
      return;
    }
}

int next_page_start(const Form& form, int k) {
  for (int i = k + 1; i <= form.last(); ++i)
    if (form.page(i) != form.page(k)) return i;
  return form.last();
}

int previous_page_end(const Form& form, int k) {
  for (int i = k - 1; i >= form.start; --i)
    if (form.page(i) != form.page(k)) return i;
  return form.start;
}

int page_end(const Form& form, int k) {
  while (k < form.last() && form.page(k + 1) == form.page(k)) ++k;
  return k;
}

uint16_t help_number(const Form& form, const store::FieldDescriptor& d) {
  int n = d.slot > LAST_OWN_HELP_SLOT ? 99 : d.slot + 1;
  return uint16_t(form.file * 100 + n);
}

// F7: the list of the file the field's lookup code names, from what the
// field holds; the chosen record's key goes into the field.
void look_up(const Form& form, const store::FieldDescriptor& d) {
  int source = d.lookup == SUPPLIER_LOOKUP ? store::F_ALIEFER : d.lookup == TEXT_LOOKUP ? store::F_LANGTEXT : -1;
  uint8_t* field = store::field_ptr(form.file, d.slot);
  if (source < 0 || !field || store::field_length(source, LOOKUP_NUMBER_SLOT) != d.length) {
    ui::sound_tone(50, 10);
    return;
  }
  store::clear_record(source);
  std::memcpy(store::field_ptr(source, LOOKUP_NUMBER_SLOT), field, size_t(d.length));
  // Suppliers are listed by name.
  if (browse_records(source, source == store::F_ALIEFER ? 2 : 1, 0) != 0) return;
  std::memcpy(field, store::field_ptr(source, LOOKUP_NUMBER_SLOT), size_t(d.length));
  show_field(form.file, d);
}

struct SingleRecordHooks {
  void (*printer_output_editor)() = nullptr;
  void (*printer_forms_editor)() = nullptr;
};

SingleRecordHooks& single_record_hooks() {
  static SingleRecordHooks hooks;
  return hooks;
}

void special_functions() {
  if (ui::global_functions().special_functions) ui::global_functions().special_functions();
}

// True when the record was written.
bool save(const Form& form) {
  if (form.file == store::F_APARAMS) ui::show_message_window(PARAMETER_SAVE_WINDOW);
  int rc = store::write_single_record(form.file, interactive_save(false));
  if (rc == 0) return true;
  if (rc != store::SAVE_CHANGED_ELSEWHERE) ui::report_file_error(form.file);
  return false;
}

// ESC ends without writing: with something typed it asks first, since the
// key that closes an error box goes on to the form as well.
bool may_leave_unwritten(const Form& form, const std::vector<uint8_t>& as_read) {
  size_t n = size_t(std::clamp(store::record_length(form.file), 0, int(as_read.size())));
  if (std::memcmp(store::record_of(form.file), as_read.data(), n) == 0) return true;
  return ui::ask_yes_no("Wirklich beenden (J/N) ?", 'N') == 'J';
}

// True when the record was written.
bool edit_loop(Form& form, const std::vector<uint8_t>& as_read) {
  int k = form.start;
  int shown = -1;
  for (;;) {
    const store::FieldDescriptor& d = form.at(k);
    if (form.page(k) != shown) {
      shown = form.page(k);
      ui::show_page(shown);
    }
    ui::FieldSpec field_input = field_spec(form.file, d);
    int r = ui::edit_field(field_input);
    if (d.role == LABOUR_RATE_ROLE && form.file == store::F_APARAMS && r != ui::EDIT_F1) show_labour_rate(shown);
    switch (r) {
      case ui::EDIT_DOWN:
      case ui::EDIT_ENTER: k = std::min(k + 1, form.last()); break;
      case ui::EDIT_UP: k = std::max(k - 1, form.start); break;
      case ui::EDIT_PGDN: k = next_page_start(form, k); break;
      case ui::EDIT_PGUP:
      case ui::EDIT_HOME: k = previous_page_end(form, k); break;
      case ui::EDIT_END: k = page_end(form, k); break;
      case ui::EDIT_F1:
        if (save(form)) return true;
        break;
      case ui::EDIT_ESC:
        if (may_leave_unwritten(form, as_read)) return false;
        break;
      case ui::EDIT_HELP: ui::show_help(help_number(form, d)); break;
      case ui::EDIT_F7: look_up(form, d); break;
      case ui::EDIT_F9: special_functions(); break;
      case ui::EDIT_F6:
        if (form.file == store::F_APARAMS && single_record_hooks().printer_output_editor)
          single_record_hooks().printer_output_editor();
        break;
      case ui::EDIT_F8:
        if (form.file == store::F_APARAMS && single_record_hooks().printer_forms_editor)
          single_record_hooks().printer_forms_editor();
        break;
      default: break;
    }
  }
}

}  // namespace

void set_printer_output_editor(void (*editor)()) { single_record_hooks().printer_output_editor = editor; }
void set_printer_forms_editor(void (*editor)()) { single_record_hooks().printer_forms_editor = editor; }
void reset_single_record_hooks() { single_record_hooks() = SingleRecordHooks{}; }

void edit_single_record(int file) {
  if (file != store::F_APARAMS && file != store::F_TEXTPARM) return;
  const store::FileDictionary& dict = store::working_records().dict[file];
  if (!dict.loaded) return;
  Form form{file, dict, {}, 0};
  for (size_t i = 0; i < dict.fields.size(); ++i)
    if (on_form(dict.fields[i])) form.order.push_back(int(i));
  if (form.order.empty()) return;
  // The fields are visited page by page in reading order: the parameter
  // dictionary keeps its descriptors in slot order for the programs that
  // address them by number, and its form groups them by subject.
  std::stable_sort(form.order.begin(), form.order.end(), [&](int a, int b) {
    const store::FieldDescriptor &x = dict.fields[size_t(a)], &y = dict.fields[size_t(b)];
    return std::tuple(form_page(x), x.row, x.col) < std::tuple(form_page(y), y.row, y.col);
  });
  for (int k = 0; k <= form.last(); ++k)
    if (form.at(k).slot == dict.header.start_slot) {
      form.start = k;
      break;
    }

  if (store::read_single_record(file) != 0) {
    ui::report_file_error(file);
    return;
  }
  std::vector<uint8_t> as_read(store::record_of(file), store::record_of(file) + store::WORK_RECORD_SIZE);
  ui::BoxScope box;
  ui::show_page(0);
  ui::show_screen(dict.header.first_screen, std::clamp<int>(dict.header.pages, 1, 4));
  ui::set_colours(FIELD_FG, FIELD_BG);
  show_record(file);
  show_roles(form);
  // Whatever was typed and not written does not stay in the working record.
  if (!edit_loop(form, as_read)) std::memcpy(store::record_of(file), as_read.data(), store::WORK_RECORD_SIZE);
  ui::show_page(0);
}

}  // namespace master
