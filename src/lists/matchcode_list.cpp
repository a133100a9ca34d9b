// The matchcode indexes of articles and Jumbos, four keys to a line.
#include <string>

#include "lists/list_menu.h"
#include "lists/list_types.h"
#include "print/output_sink.h"
#include "print/print_engine.h"
#include "slots/aartikel.h"
#include "slots/ajumbo.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/input.h"
#include "ui/messages.h"

namespace lists {

// Prints the matchcodes of one file, four to a line, and returns how many were written. An index
// walk fills the working record, the matchcode is read from there, and counters for entries and
// lines decide on line ends and page changes. print_matchcode_list wraps this: it has the printer
// selected first, supplies a stop test that is polled after an entry is written, and finishes the
// printout even when the user stopped early.
int print_matchcode_index(int which, const std::function<bool()>& stop_requested) {
  const bool articles = which != 2;
  const int file = articles ? store::F_AARTIKEL : store::F_AJUMBO;
  const int slot = articles ? slots::aartikel::MATCHCODE : slots::ajumbo::MATCHCODE;
  ListDefinition head;
  head.title = articles ? "12 Matchcode - Liste f\x81r Artikeldatei" : "13 Matchcode - Liste f\x81r Jumbodatei";
  ListPage page;
  print_standard_head(page, head);
  int lines = 4, in_line = 0;
  long keys = 0;
  const int key_no = store::key_number(file, 3);
  uint8_t key[store::KEY_BUFFER_SIZE] = {};
  uint8_t* rec = store::record_of(file);
  store::IndexWalk walk(key_no);
  walk.start(nullptr, true);
  while (walk.step(key, rec) > 0) {  // the record with its entry: no seek per record
    page.printf("  %-15.15s  ", text_of(file, slot).c_str());
    ++keys;
    if (++in_line == 4) {
      page.text("\n");
      in_line = 0;
      // The count starts at 4 below a head, so the 57th line brings it to 61 and turns the page:
      // 57 lines of four give 228 entries.
      if (++lines > 60) {
        page.form_feed();
        print_standard_head(page, head);
        lines = 4;
      }
    }
    if (stop_requested && stop_requested()) break;
  }
  if (in_line) page.text("\n");
  if (keys == 0) page.line("keine Eintr\x84ge gefunden");
  page.form_feed();
  return int(keys);
}

void print_matchcode_list(int which) {
  if (ui::ask_yes_no("Drucker eingeschaltet (J/N) ? : ", 'J') != 'J') return;
  if (print::select_printer(1, print::JobTitle{"Matchcode", "", ""}) != print::PRINT_OK) return;
  (void)print_matchcode_index(which, [] {
    if (!ui::key_available()) return false;
    int k = ui::read_key();
    // A function key arrives as 0 and then its code; both are taken here so that the code is not
    // judged as a key of its own at the next poll.
    if (k == 0) {
      (void)ui::read_key();  // second half of a function key
      return false;
    }
    return k == 27 && ui::ask_yes_no(" Ausdruck beenden (J/N) : ", 'N') == 'J';
  });
  (void)print::finish_printout(true);  // a failed delivery is told by the device dialog
}

}  // namespace lists
