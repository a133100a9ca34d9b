/*
 * Prints a document's head and foot texts. The head and foot calls look for a text under the
 * document's own key first and otherwise take the number assigned to the kind, then hand the key
 * to the block printer. That one reads the text, offers a change when it overruns the page, and
 * prints line by line while counting in the page state. The number of lines comes from the
 * record's length as read, so it is taken anew after an edit.
 */
#include "print/text_blocks.h"

#include <cstring>

#include "master/text_editor.h"
#include "master/text_record.h"
#include "platform/cp437.h"
#include "print/page_model.h"
#include "print/print_engine.h"
#include "slots/textparm.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/messages.h"

namespace print {

namespace {

// The letter of a document group in the codes of its own texts.
char group_letter(int16_t k, TextRole role) {
  // Several kinds share a letter and so a key: an invoice and a delivery invoice of the same order
  // both use R. A deposit request has a code for its head but none for its foot.
  switch (k) {
    case kind::QUOTATION:
    case kind::BLANK_FORM: return 'A';
    case kind::ORDER_CONFIRMATION: return 'B';
    case kind::INVOICE:
    case kind::DELIVERY_INVOICE: return 'R';
    case kind::DELIVERY_NOTE:
    case kind::DELIVERY_NOTE_2: return 'L';
    case kind::REPAIR_INVOICE:
    case kind::MAINTENANCE_RUN_INVOICE:
    case kind::DEPOSIT_INVOICE: return 'T';
    case kind::DEPOSIT_REQUEST: return role == TextRole::HEAD ? 'K' : 0;
    default: return 0;
  }
}

// Slot of the kind's head text in the text assignments; the foot text
// follows it.
int default_text_slot(int16_t k) {
  switch (k) {
    case kind::QUOTATION:
    case kind::BLANK_FORM: return slots::textparm::KOPF_ANGEBOT;
    case kind::ORDER_CONFIRMATION: return slots::textparm::KOPF_BESTAETIGUNG;
    case kind::DELIVERY_NOTE:
    case kind::DELIVERY_NOTE_2: return slots::textparm::KOPF_LIEFERSCHEIN;
    case kind::INVOICE: return slots::textparm::KOPF_RECHNUNG;
    case kind::REPAIR_INVOICE:
    case kind::MAINTENANCE_RUN_INVOICE:
    case kind::DEPOSIT_INVOICE: return slots::textparm::KOPF_REPARATUR;
    case kind::DELIVERY_INVOICE: return slots::textparm::KOPF_LIEFERRECHNUNG;
    default: return -1;
  }
}

constexpr int TEXT_FOUND = 0, TEXT_MISSING = 1, NO_MEMORY = -1;

int read_stored_text(master::TextRecord& t, int file, const std::string& key) {
  if (!master::init_text(t, file, key.data(), TEXT_KEY_LENGTH)) return NO_MEMORY;
  int rc = master::read_text(t);
  if (rc == -1) return NO_MEMORY;
  if (rc != 0 && rc != store::ERR_NOT_FOUND) ui::report_file_error(file);  // the page goes on without it
  return rc == 0 ? TEXT_FOUND : TEXT_MISSING;
}

// Copies a general text under the document's own key, so that the change
// the user is about to make stays with this document.
bool copy_into_order_texts(master::TextRecord& t, const std::string& own_key) {
  master::TextRecord copy;
  if (!master::init_text(copy, store::F_AUFTEXT, own_key.data(), TEXT_KEY_LENGTH)) return false;
  copy.bytes = t.bytes;
  // The first 8 bytes are the key inside the record; left as they were, the copy would still carry
  // the general text's number.
  std::memcpy(copy.bytes.data(), own_key.data(), TEXT_KEY_LENGTH);
  int rc = master::replace_stored_text(copy);
  if (rc != 0) {
    ui::report_file_error(store::F_AUFTEXT);
    return false;
  }
  return true;
}

void print_text_line(const uint8_t* line) {
  print_text(field(reinterpret_cast<const char*>(line), TEXT_LINE_WIDTH));
  print_newlines(1);
}

}  // namespace

int text_line_count(int record_length) {
  // A last line short of 70 characters is not counted: 158 bytes give 150 / 70 = 2 lines.
  return record_length < TEXT_KEY_LENGTH ? 0 : (record_length - TEXT_KEY_LENGTH) / TEXT_LINE_WIDTH;
}

std::string own_text_key(const calc::OrderHeader& order, int16_t k, TextRole role) {
  char letter = role == TextRole::OTHER ? 0 : group_letter(k, role);
  if (!letter) return {};
  std::string key;
  // Six characters and two letters make the 8 bytes of the key. The head of a quotation for order
  // 123456 is 123456AK; a repair invoice numbered 012345 gets R12345TK, its first character
  // replaced, not shifted.
  if (letter == 'T') {
    key = std::string(order.invoice_number, 6);
    key[0] = 'R';
  } else {
    key = std::string(order.order_number, 6);
  }
  key += letter;
  key += role == TextRole::HEAD ? 'K' : 'F';
  return key;
}

std::string default_text_number(int16_t k, TextRole role) {
  int slot = role == TextRole::OTHER ? -1 : default_text_slot(k);
  if (slot < 0) return {};
  if (role == TextRole::FOOT) ++slot;
  // The assignments as stored now; without them no default text.
  if (store::read_single_record(store::F_TEXTPARM) != 0) return {};
  if (store::text_empty(store::F_TEXTPARM, slot)) return {};
  return store::get_text(store::F_TEXTPARM, slot);
}

int print_text_block(const std::string& key, const calc::OrderHeader& order, PageState& ps, int source_file,
                     TextRole role) {
  master::TextRecord t;
  int found = read_stored_text(t, source_file, key);
  if (found != TEXT_FOUND) return found == NO_MEMORY ? -1 : 0;
  bool job_ticket = ps.kind == kind::JOB_TICKET;
  if (!job_ticket) {
    print_margin();
    print_newlines(1);
    ++ps.line_no;
  }
  int n = text_line_count(t.length_as_read);
  int over = ps.page_length - n - ps.line_no;
  if (over < 0 && ui::ask_yes_no(formatted(TEXT_TOO_LONG, -over).c_str(), 'N') == 'J') {
    std::string edit_key = key;
    if (source_file == store::F_LANGTEXT) {
      std::string own = own_text_key(order, ps.kind, role);
      // For a role or kind without a key of its own the general number stays the key, now among
      // the document's texts. When the copy fails the editor is skipped and the text prints as
      // first read.
      if (!own.empty()) edit_key = own;
      if (!copy_into_order_texts(t, edit_key)) edit_key.clear();
    }
    if (!edit_key.empty()) {
      if (master::edit_text(store::F_AUFTEXT, edit_key.data(), TEXT_KEY_LENGTH, master::HEAD_FOOT_WINDOW) < 0)
        return -1;
      // What the user left is what is printed.
      found = read_stored_text(t, store::F_AUFTEXT, edit_key);
      if (found != TEXT_FOUND) return found == NO_MEMORY ? -1 : 0;
      n = text_line_count(t.length_as_read);
    }
  }
  // From page 2 on the check gets the length of the whole block before its first line; on page 1
  // just the line-by-line checks in the loop apply.
  if (!job_ticket && ps.page_no >= 2) (void)check_page_break(order, ps, n);
  for (int i = 1; i <= n; ++i) {
    if (!job_ticket) {
      (void)check_page_break(order, ps, 0);
      print_margin();
    }
    print_text_line(t.line(i));
    ++ps.line_no;
    // On a job ticket the first line goes on where the printer stands; margin and indent come
    // before each following line and are left out after the last.
    if (job_ticket && i < n) {
      print_margin();
      print_spaces(2);
    }
  }
  return 0;
}

namespace {
int print_role_text(const calc::OrderHeader& order, PageState& ps, TextRole role) {
  std::string own = own_text_key(order, ps.kind, role);
  if (!own.empty()) {
    master::TextRecord t;
    if (read_stored_text(t, store::F_AUFTEXT, own) == TEXT_FOUND)
      return print_text_block(own, order, ps, store::F_AUFTEXT, role);
  }
  std::string number = default_text_number(ps.kind, role);
  if (number.empty()) return 0;
  return print_text_block(number, order, ps, store::F_LANGTEXT, role);
}
}  // namespace

int print_head_text(const calc::OrderHeader& order, PageState& ps) { return print_role_text(order, ps, TextRole::HEAD); }
int print_foot_text(const calc::OrderHeader& order, PageState& ps) { return print_role_text(order, ps, TextRole::FOOT); }

}  // namespace print
