// The texts behind a master record: its long text (F5) and its additional
// text (F4), both edited in the text editor.
#include <cstring>

#include "master/master_editor.h"
#include "master/master_internal.h"
#include "master/record_lookup.h"
#include "master/text_editor.h"
#include "master/text_record.h"
#include "slots/aartikel.h"
#include "slots/akunden.h"
#include "slots/wartung.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "ui/messages.h"

namespace master {

namespace {

using namespace store;

constexpr int ADDITIONAL_KEY = 20;
// Customers and articles, the files with an additional text, keep their
// number in the same slot; the text's key is made from it.
constexpr int NUMBER_SLOT = slots::akunden::NUMMER;
static_assert(slots::aartikel::ARTIKELNR == NUMBER_SLOT);

// The supplier an article's texts belong to: its own, the current one for
// an article that has none yet.
void article_supplier(char* out) {
  if (!text_empty(F_AARTIKEL, slots::aartikel::LIEFERANT))
    std::memcpy(out, field_ptr(F_AARTIKEL, slots::aartikel::LIEFERANT), 5);
  else std::memcpy(out, current_supplier(), 5);
}

}  // namespace

int additional_text_file_of(int file) { return file == F_AKUNDEN || file == F_AARTIKEL ? F_DIMTEXT : 0; }

void additional_text_key(int file, char* key) {
  std::memset(key, ' ', ADDITIONAL_KEY);
  const uint8_t* number = field_ptr(file, NUMBER_SLOT);
  int n = field_length(file, NUMBER_SLOT);
  if (!number) return;
  if (file == F_AARTIKEL) article_supplier(key);
  else std::memcpy(key, "zzzzz", 5);
  std::memcpy(key + 5, number, size_t(n < 15 ? n : 15));
}

void edit_long_text(const Editor& e) {
  char key[16];
  std::memset(key, ' ', sizeof key);
  if (e.long_text_file == F_WARTEXT && e.file == F_AKUNDEN) {
    std::memcpy(key, field_ptr(F_AKUNDEN, slots::akunden::NUMMER), 5);
    std::memcpy(key + 5, "zzzzzz", 6);
    edit_text(F_WARTEXT, key, 11, CUSTOMER_TEXT_WINDOW);
  } else if (e.long_text_file == F_ARTTEXT && e.file == F_AARTIKEL) {
    // Articles share a text by its number; without one there is none.
    if (text_empty(F_AARTIKEL, slots::aartikel::LANGTEXTNR)) {
      ui::sound_tone(30, 10);
      return;
    }
    article_supplier(key);
    std::memcpy(key + 5, field_ptr(F_AARTIKEL, slots::aartikel::LANGTEXTNR), 8);
    edit_text(F_ARTTEXT, key, 13, ARTICLE_TEXT_WINDOW);
  } else if (e.long_text_file == F_WARTEXT && e.file == F_WARTUNG && field_ptr(F_WARTUNG, slots::wartung::SCHLUESSEL)) {
    std::memcpy(key, field_ptr(F_WARTUNG, slots::wartung::SCHLUESSEL), 11);
    edit_text(F_WARTEXT, key, 11, CUSTOMER_TEXT_WINDOW);
  } else {
    ui::sound_tone(30, 10);
  }
}

void edit_additional_text(const Editor& e) {
  if (!e.text_file || field_blank(e.file, NUMBER_SLOT)) {
    ui::sound_tone(30, 10);
    return;
  }
  char key[ADDITIONAL_KEY];
  additional_text_key(e.file, key);
  edit_text(e.text_file, key, ADDITIONAL_KEY, ADDITIONAL_TEXT_WINDOW);
}

void delete_additional_text(int file) {
  int text_file = additional_text_file_of(file);
  if (!text_file || field_blank(file, NUMBER_SLOT)) return;
  char key[ADDITIONAL_KEY];
  additional_text_key(file, key);
  TextRecord t;
  if (!init_text(t, text_file, key, ADDITIONAL_KEY)) return;
  if (read_text(t) == 0 && delete_stored_text(t) != 0) ui::report_file_error(text_file);
}

}  // namespace master
