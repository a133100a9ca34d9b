/*
 * Lets the user pick an article or Jumbo from the keys of one index, starting at a term the caller
 * has put into the working record. The record is reduced to that term and, where the file has one,
 * the current supplier; the key built from it starts the selection list. The former record is not
 * put back on cancel.
 */
#include "master/matchcode_list.h"

#include <algorithm>
#include <cstring>

#include "master/record_lookup.h"
#include "platform/cp437.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/selection_list.h"

namespace master {

namespace {

using namespace store;

constexpr const char* ARTICLE_TITLE = "Artikel - Matchcodes";
constexpr const char* JUMBO_TITLE = "Jumbo - Matchcodes";

// The number shown beside the key: the article or Jumbo number.
constexpr int NUMBER_SLOT = 0;
constexpr int NUMBER_WIDTH = 15;

}  // namespace

int matchcode_list(int kind, int key_slot) {
  const int file = kind == MATCHCODE_JUMBOS ? F_AJUMBO : F_AARTIKEL;
  const FileDictionary& d = working_records().dict[file];
  // The range test must precede the access to key_fields.
  if (key_slot < 1 || key_slot > 5 || d.key_fields[key_slot].empty()) return ERR_BAD_FILE;
  // The term stays; every other part of the key is cleared, the supplier
  // of an article is the current one.
  const KeyField& term = d.key_fields[key_slot][0];
  // `term.data` points into the working record, which clear_record wipes.
  uint8_t saved[KEY_BUFFER_SIZE];
  const int n = std::min(term.length, int(sizeof saved));
  std::memcpy(saved, term.data, size_t(n));
  clear_record(file);
  std::memcpy(term.data, saved, size_t(n));
  const int supplier = supplier_slot(file);
  if (supplier >= 0) set_text(file, supplier, current_supplier());

  const int length = build_search_key(file, key_slot);
  if (length == 0) return ERR_BAD_FILE;
  // The list gets its own copy of the key, because the key buffer is shared.
  uint8_t key[KEY_BUFFER_SIZE];
  std::memcpy(key, record_access().key_buffer, sizeof key);
  ui::ListRequest r;
  r.file = file;
  r.key_slot = key_slot;
  r.start = key;
  r.start_length = length;
  r.key_offset = 0;
  r.key_width = term.length;
  const FieldDescriptor* number = field_descriptor(file, NUMBER_SLOT);
  if (number) {
    r.first_offset = number->offset;
    r.first_width = std::min(int(number->length), NUMBER_WIDTH);
  }
  const char* title = kind == MATCHCODE_JUMBOS ? JUMBO_TITLE : ARTICLE_TITLE;
  r.title = reinterpret_cast<const uint8_t*>(title);
  r.title_length = int(std::strlen(title));
  int rc = ui::run_selection_list(r);
  // The before image must match the newly chosen record.
  if (rc == 0) take_before_image(file);
  return rc;
}

}  // namespace master
