#pragma once
// The payment reminder letter: its head on every page (address window with
// the return-address lines, date and page, "n. Zahlungserinnerung !"),
// the opening and closing texts of its level, one line per invoice and the
// closing block with fee and total. Printed into the current print job; the
// customer is the working record of akunden, the invoice that of arebu.
#include <string>

#include "receivables/dunning_rules.h"

namespace receivables {

struct ReminderLetter {
  int level = 0;
  int page = 1;
  int lines = 0;        // body lines of the current page
  double sum = 0;       // what the letter asks for so far
  int page_length = 55;
  std::string today = "        ";
  DunningParameters parameters;
  // Shows the customer's name while the run prints (the program's
  // screen); nullptr in batch use.
  void (*progress)(const std::string& name) = nullptr;
};

// Body lines per page from the company parameters: 1 to 70, else 55.
int reminder_page_length();

// Page head; on page 1 with the address and the letter salutation, from
// page 2 on with the amount brought forward.
void print_reminder_head(ReminderLetter& letter);
// The long text of `text_number` (langtext) line by line, the page turned
// where it is full. A missing text prints nothing. 0, or -1 when the text
// could not be held in memory (it is left out).
int print_reminder_text(ReminderLetter& letter, const std::string& text_number);
// The opening (closing) text of a level from the text assignments'
// working record; "" for a level outside 0 to 2 or a blank assignment.
std::string opening_text_number(int level);
std::string closing_text_number(int level);

// Opens a letter of `level`: head of page 1 and the opening text.
void open_letter(ReminderLetter& letter, int level);
// One invoice of the working record of arebu, the page turned before it
// when full.
void print_invoice_line(ReminderLetter& letter);
// The rule, the fee of the level when it is charged, the claim, the
// closing text and the foot that ends the sheet. `double_rule` draws the
// rule under the claim (the single reminder has it).
void close_letter(ReminderLetter& letter, bool double_rule = false);

}  // namespace receivables
