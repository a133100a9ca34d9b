/*
 * Lays out a reminder as a stream of text and printer controls into the current job. The
 * ReminderLetter carries the state between calls: open_letter resets it, each printed invoice adds
 * to the sum, and close_letter adds the fee and prints the total. The line count decides when an
 * invoice or text line needs a fresh page, whose head restarts the count and repeats the sum so
 * far. The customer's and invoice's working records must be filled before the calls.
 */
#include "receivables/reminder_letter.h"

#include <algorithm>

#include "master/text_record.h"
#include "platform/cp437.h"
#include "print/amounts.h"
#include "print/form_files.h"
#include "print/page_model.h"
#include "print/print_engine.h"
#include "print/printer_controls.h"
#include "print/sender_lines.h"
#include "print/text_blocks.h"
#include "slots/akunden.h"
#include "slots/aparams.h"
#include "slots/arebu.h"
#include "slots/textparm.h"
#include "store/company_settings.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "ui/messages.h"

namespace receivables {

namespace {

namespace K = slots::akunden;
namespace R = slots::arebu;
// Code page 437's single and double horizontal line characters.
constexpr char RULE = char(0xC4);
constexpr char DOUBLE_RULE = char(0xCD);

// Trimmed, for joining names and testing for emptiness; customer_field below keeps the field as
// stored for fixed columns.
std::string customer(int slot) { return store::get_trimmed(store::F_AKUNDEN, slot); }
std::string customer_field(int slot) { return store::get_text(store::F_AKUNDEN, slot); }

// Columns count from 1, so column 5 means four spaces. It assumes the print position is at the
// start of a line.
void at_column(int column) { print::print_spaces(column - 1); }

// One line of the address block with the next return-address line beside
// it at column 58.
void address_line(const std::string& text, size_t& sender) {
  // Callers bring the position to column 58 themselves: 7 spaces plus 50 characters of text, or 57
  // spaces and no text. Once the return-address lines run out, only the text is printed.
  print::print_text(text);
  const auto& lines = print::print_engine().sender_lines;
  if (sender < lines.size()) print::print_text(lines[sender++]);
  print::print_newlines(1);
}

// The page number has to rise before the head is printed, since the head chooses its form by it
// and names the previous page as page - 1.
void new_page(ReminderLetter& letter) {
  print::print_text("\f");
  ++letter.page;
  print_reminder_head(letter);
}

// Opening and closing slots alternate, so a level's slot lies 2 * level after the first: level 2
// is four slots on. Levels outside 0 to 2 have no texts.
std::string text_of_level(int level, int first_slot) {
  if (level < 0 || level > 2) return {};
  const int slot = first_slot + 2 * level;
  if (store::text_empty(store::F_TEXTPARM, slot)) return {};
  return store::get_text(store::F_TEXTPARM, slot);
}

}  // namespace

int reminder_page_length() {
  return print::page_length_for(print::kind::SITE_DESCRIPTION,
                                store::get_int16(store::F_APARAMS, slots::aparams::SEITENLAENGE));
}

void print_reminder_head(ReminderLetter& letter) {
  // Each head restarts the count, then adds its own lines, so the body is measured from the full
  // height of the head.
  letter.lines = 0;
  size_t sender = 0;
  if (letter.page == 1) {
    if (letter.progress) letter.progress(customer_field(K::NAME));
    // Neither this margin nor the header form below is added to letter.lines.
    print::print_newlines(store::get_int16(store::F_APARAMS, slots::aparams::OBERER_RAND));
    if (store::company_settings().header_form) (void)print::send_form_file(print::HEAD_FORM_FILE);  // missing: the letter goes on
    const std::string sender_line = store::get_trimmed(store::F_APARAMS, slots::aparams::ABSENDER);
    if (!sender_line.empty()) {
      print::print_spaces(8);
      print::send_printer_control(print::control::HIGHLIGHT_ON);
      print::send_printer_control(print::control::SENDER_ON);
      print::print_formatted("%-.60s", sender_line.c_str());
      print::print_newlines(2);
      print::send_printer_control(print::control::HIGHLIGHT_OFF);
      print::send_printer_control(print::control::SENDER_OFF);
      letter.lines += 2;
    }
    print::print_spaces(7);
    // 15 characters plus 35 blanks make the 50 that put the return address at column 58; the 40 +
    // 10 formats below do the same.
    address_line(print::formatted("%-15.15s%35s", customer_field(K::ANREDE).c_str(), ""), sender);
    std::string name = customer(K::NAME);
    if (!customer(K::VORNAME).empty()) name = customer(K::VORNAME) + " " + name;
    print::print_spaces(7);
    address_line(print::formatted("%-50.50s", name.c_str()), sender);
    // Counts the two lines just printed, the form of address and the name.
    int lines = 2;
    if (!store::text_empty(store::F_AKUNDEN, K::ZUSATZ)) {
      print::print_spaces(7);
      address_line(print::formatted("%-40.40s%10s", customer_field(K::ZUSATZ).c_str(), ""), sender);
      ++lines;
    }
    print::print_spaces(7);
    address_line(print::formatted("%-40.40s%10s", customer_field(K::STRASSE).c_str(), ""), sender);
    // An empty line between street and town that still carries a return-address line.
    print::print_spaces(57);
    address_line("", sender);
    print::print_spaces(7);
    address_line(print::formatted("%-40.40s%10s", customer_field(K::ORT).c_str(), ""), sender);
    lines += 3;
    // Fills the window to its fixed height, so the date line sits at the same place with or
    // without the optional extra line.
    for (; lines < print::ADDRESS_WINDOW_LINES; ++lines) {
      print::print_spaces(57);
      address_line("", sender);
    }
    letter.lines += lines;
  } else {
    // Later pages leave the customer's side empty but keep the window's height and the return
    // address.
    for (int lines = 0; lines < print::ADDRESS_WINDOW_LINES; ++lines) {
      print::print_spaces(57);
      address_line("", sender);
    }
    letter.lines += print::ADDRESS_WINDOW_LINES;
  }
  at_column(53);
  print::print_formatted("Datum : %-8.8s   Seite %2d", letter.today.c_str(), letter.page);
  print::print_newlines(1);
  at_column(5);
  print::print_repeated(RULE, 75);
  print::print_newlines(1);
  at_column(5);
  print::send_printer_control(print::control::TITLE_ON);
  // Levels count from 0 and titles from 1: a receivable at level 0 gets "1. Zahlungserinnerung !".
  print::print_formatted("%2d. Zahlungserinnerung !", letter.level + 1);
  print::send_printer_control(print::control::TITLE_OFF);
  print::print_newlines(1);
  at_column(5);
  print::print_repeated(RULE, 75);
  print::print_newlines(1);
  // Date line, rule, title and rule.
  letter.lines += 4;
  if (letter.page == 1) {
    const std::string salutation = customer(K::BRIEFANREDE);
    if (!salutation.empty()) {
      print::print_newlines(1);
      print::print_spaces(8);
      print::print_formatted("%-.40s", salutation.c_str());
      print::print_newlines(2);
      // One empty line, the salutation and another empty line.
      letter.lines += 3;
    }
  } else {
    // The sum holds the invoices of the pages before; page 3 refers to "Seite 02".
    at_column(16);
    print::print_formatted("Übertrag von Seite %02d ---------------------->      %s"_cp, letter.page - 1,
                           print::money_text(letter.sum).c_str());
    print::print_newlines(1);
    ++letter.lines;
  }
}

int print_reminder_text(ReminderLetter& letter, const std::string& number) {
  if (number.empty()) return 0;
  master::TextRecord t;
  if (!master::init_text(t, store::F_LANGTEXT, number.data(), print::TEXT_KEY_LENGTH)) return -1;
  const int rc = master::read_text(t);
  // -1 is tested first because it means a memory failure, while other non-zero codes come from the
  // store and merely drop the text.
  if (rc == -1) return -1;
  if (rc != 0) {
    if (rc != store::ERR_NOT_FOUND) ui::report_file_error(store::F_LANGTEXT);  // the letter goes on without it
    return 0;
  }
  const int n = print::text_line_count(t.length_as_read);
  for (int i = 1; i <= n; ++i) {
    // Tested before the line is printed, with "greater than": at a page length of 55 a line still
    // prints while the count is 55, and the page turns at 56.
    if (letter.lines > letter.page_length) new_page(letter);
    at_column(5);
    print::print_text(print::trimmed_field(reinterpret_cast<const char*>(t.line(i)), print::TEXT_LINE_WIDTH));
    print::print_newlines(1);
    ++letter.lines;
  }
  return 0;
}

std::string opening_text_number(int level) { return text_of_level(level, slots::textparm::MAHNUNG1_ANFANG); }
std::string closing_text_number(int level) { return text_of_level(level, slots::textparm::MAHNUNG1_SCHLUSS); }

// Clears what the previous letter left, as the run reuses one ReminderLetter for all its letters.
void open_letter(ReminderLetter& letter, int level) {
  letter.level = level;
  letter.page = 1;
  letter.lines = 0;
  letter.sum = 0;
  print_reminder_head(letter);
  (void)print_reminder_text(letter, opening_text_number(level));  // -1: left out, as a missing text
  print::print_newlines(1);
  ++letter.lines;
}

void print_invoice_line(ReminderLetter& letter) {
  // The page turns before this invoice joins the sum, so the amount brought forward covers just
  // the invoices on earlier pages.
  if (letter.lines > letter.page_length) new_page(letter);
  const double open = store::get_double(store::F_AREBU, R::OFFEN);
  at_column(5);
  print::print_formatted("Rechnung-Nr. %6.6s  vom %8.8s              offener Betrag %s",
                         store::get_text(store::F_AREBU, R::RECHNUNGSNR).c_str(),
                         store::get_text(store::F_AREBU, R::RECHNUNGSDATUM).c_str(), print::money_text(open).c_str());
  print::print_newlines(1);
  ++letter.lines;
  letter.sum += open;
}

void close_letter(ReminderLetter& letter, bool double_rule) {
  at_column(5);
  print::print_repeated(RULE, 75);
  print::print_newlines(1);
  // A single reminder can be for an invoice at level 3, which has no entry in fees and no texts;
  // the test guards the array access.
  const bool has_level = letter.level >= 0 && letter.level <= 2;
  if (has_level && fee_charged(letter.parameters.fees[letter.level])) {
    const double fee = letter.parameters.fees[letter.level];
    at_column(36);
    print::print_formatted("zuzüglich Mahngebühren         %s"_cp, print::money_text(fee).c_str());
    print::print_newlines(1);
    // Added before the claim is printed: invoices of 100 and 50 with a fee of 5 claim 155.
    letter.sum += fee;
    at_column(36);
    print::print_repeated(RULE, 44);
    print::print_newlines(1);
  }
  at_column(36);
  print::print_formatted("Unsere Forderung am %8.8s   %s", letter.today.c_str(),
                         print::money_text(letter.sum).c_str());
  print::print_newlines(1);
  if (double_rule) {
    at_column(36);
    print::print_repeated(DOUBLE_RULE, 44);
    print::print_newlines(2);
  }
  if (has_level) (void)print_reminder_text(letter, closing_text_number(letter.level));  // -1: left out
  print::PageState ps = print::start_page_state(print::kind::SITE_DESCRIPTION, 0);
  print::print_page_foot(ps);
}

}  // namespace receivables
