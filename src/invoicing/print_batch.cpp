/*
 * Takes a column of order numbers from the user and prints those orders in row order as one kind
 * of document. The number array belongs to print_batch: the key loop edits it in place and hands
 * it to the printing and to the redraw, so the numbers are still there after a run and can be sent
 * again. Stepping down into an empty row offers the number above plus one.
 */
#include "invoicing/print_batch.h"

#include <cstdio>
#include <cstring>

#include "documents/number_field.h"
#include "documents/order_store.h"
#include "invoicing/invoice_kinds.h"
#include "invoicing/print_screen.h"
#include "layouts/document_print.h"
#include "slots/aparams.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace invoicing {

namespace {

constexpr int FIRST_ROW = 3, NUMBER_COL = 21;

const char* batch_title(int kind) {
  switch (kind) {
    case KIND_QUOTATION: return "Angebote drucken";
    case KIND_BLANK_FORM: return "Blankett drucken";
    case 9: return "Preisprotokoll drucken";
    case 1: return "Baustellenbeschreibung drucken";
    case 11: return "Material-Einsatz-Liste drucken";
    default: return "Stapeldruck";
  }
}

void show(char (*numbers)[6], int kind) {
  if (ui::show_screen(BATCH_SCREEN, 1) != 0) return;
  ui::set_colours(1, 15);
  ui::set_cursor(0, 1);
  ui::print_at_cursor("%-40.40s", batch_title(kind));
  ui::set_colours(0, 3);
  for (int i = 0; i < BATCH_ROWS; ++i) {
    ui::set_cursor(FIRST_ROW + i, NUMBER_COL);
    ui::write_text_n(numbers[i], 6);
  }
  ui::set_colours(0, 7);
}

bool precalculation_with_quotation() {
  if (store::read_single_record(store::F_APARAMS) != 0) return false;
  return store::field_ptr(store::F_APARAMS, slots::aparams::VORKALK_ANGEBOT)[0] == 'J';
}

// Prints the orders one after the other; a document that was not printed
// (cancelled with ESC, a printer that failed, a number not on file) ends
// the batch.
void print_all(char (*numbers)[6], int kind) {
  // Read once ahead of the loop, and only for quotations; a parameter record that cannot be read
  // counts as no.
  const bool with_precalculation = kind == KIND_QUOTATION && precalculation_with_quotation();
  for (int i = 0; i < BATCH_ROWS; ++i) {
    // An empty row is passed over and does not end the batch, so gaps in the column do no harm.
    // The unsigned compare keeps character codes above 127 from counting as blank.
    if (static_cast<unsigned char>(numbers[i][0]) <= ' ') continue;
    calc::OrderDocument doc;
    int rc = documents::load_order(doc, numbers[i]);
    if (rc == store::ERR_NOT_FOUND) {
      (void)ui::show_error_text("Auftrag nicht vorhanden !");
      return;
    }
    // Negative results pass: the order is printed with what was loaded.
    if (rc > 0) {
      (void)ui::report_file_error(store::F_AUFDAT);
      return;
    }
    if (layouts::print_document(doc.header, int16_t(kind)) != layouts::DOCUMENT_PRINTED) return;
    // Printed inside the loop, so a precalculation follows its own quotation.
    if (with_precalculation && layouts::print_document(doc.header, KIND_PRECALCULATION) != layouts::DOCUMENT_PRINTED)
      return;
  }
}

}  // namespace

// Blanks count only ahead of the first digit: "    41" gives "000042", while "41    " is refused.
// When false comes back, out6 is untouched.
bool next_batch_number(const char* above6, char* out6) {
  long v = 0;
  int digits = 0;
  for (int i = 0; i < 6; ++i) {
    if (above6[i] == ' ' && digits == 0) continue;
    if (above6[i] < '0' || above6[i] > '9') return false;
    v = v * 10 + (above6[i] - '0');
    ++digits;
  }
  // 999999 has no successor in six digits.
  if (digits == 0 || v >= 999999) return false;
  // snprintf adds a closing zero that the six-byte field has no room for, hence the detour.
  char text[24];
  std::snprintf(text, sizeof text, "%06ld", v + 1);
  std::memcpy(out6, text, 6);
  return true;
}

void print_batch(int kind) {
  char numbers[BATCH_ROWS][6];
  std::memset(numbers, ' ', sizeof numbers);
  show(numbers, kind);
  int at = 0;
  for (;;) {
    int r = documents::edit_number_field(numbers[at], FIRST_ROW + at, NUMBER_COL);
    switch (r) {
      case ui::EDIT_ESC: return;
      case ui::EDIT_HELP: (void)ui::show_help(uint16_t(HELP_BATCH_NUMBER)); break;
      case ui::EDIT_F7:
        (void)documents::choose_order_number(numbers[at]);  // the list left, the number stays
        show(numbers, kind);
        break;
      case ui::EDIT_F1:
        print_all(numbers, kind);
        show(numbers, kind);
        break;
      case ui::EDIT_UP:
        if (at > 0) --at;
        break;
      default:
        // Enter, cursor down and keys not listed above step down; the last row is not left. Only
        // an empty row is filled, so a typed number survives.
        if (at + 1 < BATCH_ROWS) {
          ++at;
          if (static_cast<unsigned char>(numbers[at][0]) <= ' ' && next_batch_number(numbers[at - 1], numbers[at])) {
            documents::show_number_field(numbers[at], FIRST_ROW + at, NUMBER_COL);
          }
        }
        break;
    }
  }
}

}  // namespace invoicing
