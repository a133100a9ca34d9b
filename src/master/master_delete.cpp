// Deleting a master record with what belongs to it: a supplier's product
// groups and articles, the prices and additional texts of customers and
// articles, a product group's articles.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "master/master_editor.h"
#include "master/master_internal.h"
#include "platform/cp437.h"
#include "slots/aartikel.h"
#include "slots/akunden.h"
#include "slots/apers.h"
#include "slots/aliefer.h"
#include "slots/kunpreis.h"
#include "slots/wgruppe.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace master {

namespace {

using namespace store;

constexpr int ARTICLE_SET = 0, PRICE_SET = 1;

// One deletion with what belongs to it. The first failure is noted while
// the store still tells what failed, and shown once everything is undone
// (not while the transaction keeps the other workstations waiting).
struct Cascade {
  bool failed = false;
  int file = 0, error = 0, error_file = 0;
  int fail(int f, int rc) {
    if (rc != 0 && !failed) {
      failed = true;
      file = f;
      error = last_error() ? last_error() : rc;
      error_file = last_error() ? last_error_file() : f;
    }
    return rc;
  }
  void report() const {
    if (failed) ui::report_file_error(file, error, error_file);
  }
};

const char* const ALSO_ARTICLES = " dazugehörige Artikel auch löschen  (J/N) : "_cp;

std::string text_of(int file, const uint8_t* record, int slot, int width) {
  const FieldDescriptor* d = field_descriptor(file, slot);
  std::string s(size_t(width), ' ');
  if (!d) return s;
  for (int i = 0; i < width && i < d->length; ++i) s[size_t(i)] = char(record[d->offset + i] < ' ' ? ' ' : record[d->offset + i]);
  return s;
}

// Deletes every record whose key begins with the prefix, in scan slot
// `set`. 0 or the first error.
int delete_scan(Cascade& c, int file, int key_slot, const uint8_t* key, int prefix, int set,
                int (*each)(Cascade&, const uint8_t* record) = nullptr) {
  int key_no = key_number(file, key_slot);
  if (!key_no || prefix <= 0) return 0;
  uint8_t record[WORK_RECORD_SIZE];
  if (int e = select_set(set)) return c.fail(file, e);
  // Its own scope: a scan nested in this one ends only its own locks.
  LockScope lock(2);
  int rc = set_first(key_no, key, record, prefix);
  int error = 0;
  while (rc == 0) {
    if (each && (error = each(c, record)) != 0) break;
    if ((error = select_set(set)) != 0 || (error = delete_record(file)) != 0) break;
    (void)set_lock_mode(1);
    rc = set_next(key_no, record);
  }
  if (error == 0 && rc != ERR_NOT_FOUND && rc != 0) error = rc;
  c.fail(file, error);
  return error;
}

int delete_text_of(Cascade& c, int text_file, const uint8_t* key20) {
  int key_no = key_number(text_file, 1);
  if (!key_no) return 0;
  std::vector<uint8_t> buffer(size_t(record_length(text_file)) + 16);
  int rc = read_equal(key_no, key20, buffer.data());
  if (rc == 0) rc = delete_variable_record(text_file);
  return rc == ERR_NOT_FOUND ? 0 : c.fail(text_file, rc);
}

int delete_article_prices(Cascade& c, const uint8_t* supplier, const uint8_t* number) {
  uint8_t key[KEY_BUFFER_SIZE] = {};
  int n = key_of_fields(F_KUNPREIS, 2, {{slots::kunpreis::LIEFERANT, supplier}, {slots::kunpreis::ARTIKELNR, number}},
                     key);
  return delete_scan(c, F_KUNPREIS, 2, key, n, PRICE_SET);
}

// The article's customer prices and additional text.
int delete_article_dependants(Cascade& c, const uint8_t* article) {
  int text_file = additional_text_file_of(F_AARTIKEL);
  const FieldDescriptor* s = field_descriptor(F_AARTIKEL, slots::aartikel::LIEFERANT);
  const FieldDescriptor* n = field_descriptor(F_AARTIKEL, slots::aartikel::ARTIKELNR);
  if (!s || !n) return 0;
  if (int rc = delete_article_prices(c, article + s->offset, article + n->offset)) return rc;
  uint8_t key[20];
  std::memset(key, ' ', sizeof key);
  std::memcpy(key, article + s->offset, 5);
  std::memcpy(key + 5, article + n->offset, 15);
  return text_file ? delete_text_of(c, text_file, key) : 0;
}

int show_and_delete_article(Cascade& c, const uint8_t* article) {
  char line[81];
  std::snprintf(line, sizeof line, "%15.15s %50.50s",
                text_of(F_AARTIKEL, article, slots::aartikel::ARTIKELNR, 15).c_str(),
                text_of(F_AARTIKEL, article, slots::aartikel::TEXT1, 50).c_str());
  show_delete_row(DELETE_ITEM_ROW, line);
  return delete_article_dependants(c, article);
}

int show_group(Cascade&, const uint8_t* group) {
  char line[81];
  std::snprintf(line, sizeof line, "%3.3s %40.40s",
                text_of(F_WGRUPPE, group, slots::wgruppe::WARENGRUPPE, 3).c_str(),
                text_of(F_WGRUPPE, group, slots::wgruppe::NAME, 40).c_str());
  show_delete_row(DELETE_ITEM_ROW, line);
  return 0;
}

int delete_supplier_data(Cascade& c, const uint8_t* supplier) {
  uint8_t key[KEY_BUFFER_SIZE] = {};
  show_delete_row(DELETE_LIST_ROW, "Folgende Warengruppen werden gelöscht :"_cp);
  int n = key_of_fields(F_WGRUPPE, 1, {{slots::wgruppe::LIEFERANT, supplier}}, key);
  int rc = delete_scan(c, F_WGRUPPE, 1, key, n, ARTICLE_SET, show_group);
  if (rc == 0) {
    show_delete_row(DELETE_LIST_ROW, "Folgende Artikel werden gelöscht      :"_cp);
    n = key_of_fields(F_AARTIKEL, 1, {{slots::aartikel::LIEFERANT, supplier}}, key);
    rc = delete_scan(c, F_AARTIKEL, 1, key, n, ARTICLE_SET, show_and_delete_article);
  }
  clear_delete_rows();
  return rc;
}

int delete_group_articles(Cascade& c, const uint8_t* group) {
  uint8_t key[KEY_BUFFER_SIZE] = {};
  show_delete_row(DELETE_LIST_ROW, "Folgende Artikel werden gelöscht :"_cp);
  int n = key_of_fields(F_AARTIKEL, 5, {{slots::aartikel::LIEFERANT, group}, {slots::aartikel::WARENGRUPPE, group + 5}},
                     key);
  int rc = delete_scan(c, F_AARTIKEL, 5, key, n, ARTICLE_SET, show_and_delete_article);
  clear_delete_rows();
  return rc;
}

int delete_customer_dependants(Cascade& c, int text_file) {
  uint8_t key[KEY_BUFFER_SIZE] = {};
  int n = key_of_fields(F_KUNPREIS, 1, {{slots::kunpreis::KUNDENNR, field_ptr(F_AKUNDEN, slots::akunden::NUMMER)}},
                     key);
  if (int rc = delete_scan(c, F_KUNPREIS, 1, key, n, PRICE_SET)) return rc;
  if (!text_file) return 0;
  char text_key[20];
  additional_text_key(F_AKUNDEN, text_key);
  return delete_text_of(c, text_file, reinterpret_cast<const uint8_t*>(text_key));
}

}  // namespace

void show_delete_row(int row, const char* text) {
  ui::set_colours(15, 4);
  ui::set_cursor(row, 0);
  ui::repeat_char(' ', 80);
  ui::write_text_n(text, 80);
  ui::set_colours(0, 7);
}

void clear_delete_rows() {
  ui::set_colours(0, 7);
  for (int row : {DELETE_LIST_ROW, DELETE_ITEM_ROW}) {
    ui::set_cursor(row, 0);
    ui::repeat_char(' ', 80);
  }
}

namespace {

// What belongs to the record, by its file; the questions asked first.
int delete_dependants(Cascade& c, int file, int additional_text_file, bool with_articles) {
  if (file == F_ALIEFER) return with_articles ? delete_supplier_data(c, field_ptr(F_ALIEFER, 0)) : 0;
  if (file == F_AKUNDEN) return delete_customer_dependants(c, additional_text_file);
  if (file == F_AARTIKEL) return delete_article_dependants(c, record_of(F_AARTIKEL));
  if (file == F_WGRUPPE && with_articles) {
    uint8_t group[8];
    std::memcpy(group, field_ptr(F_WGRUPPE, 2), 5);
    std::memcpy(group + 5, field_ptr(F_WGRUPPE, 0), 3);
    return delete_group_articles(c, group);
  }
  return 0;
}

// The record itself, read again so that it is the file's current one.
int delete_main_record(Cascade& c, int file) {
  uint8_t fresh[WORK_RECORD_SIZE];
  int rc = read_by_primary_key(file, record_of(file), fresh);
  if (rc == 0) rc = delete_record(file);
  return c.fail(file, rc);
}

}  // namespace

int delete_master_record(int file, int additional_text_file) {
  if (ui::ask_yes_no(" Wirklich löschen  (J/N) : "_cp, 'N') != 'J') return 1;
  Cascade c;
  // The record first: while another workstation holds it nothing of what
  // belongs to it goes either. Held until the deletion is done.
  LockScope lock(2);
  uint8_t held[WORK_RECORD_SIZE];
  if (c.fail(file, read_by_primary_key(file, record_of(file), held)) != 0) {
    c.report();
    return c.error;
  }
  if (file == F_APERS && !staff_may_be_deleted(field_ptr(F_APERS, slots::apers::NUMMER))) return 1;
  bool with_articles = (file == F_ALIEFER || file == F_WGRUPPE) && ui::ask_yes_no(ALSO_ARTICLES, 'N') == 'J';
  int rc = c.fail(file, allocate_sets(2));
  // One transaction: the record and all that belongs to it go together or
  // not at all.
  if (rc == 0) rc = c.fail(file, begin_batch());
  if (rc == 0) {
    rc = delete_dependants(c, file, additional_text_file, with_articles);
    if (rc == 0) rc = delete_main_record(c, file);
    if (rc == 0) rc = c.fail(file, end_batch());
    else (void)cancel_batch();  // a rollback that fails has committed nothing either
  }
  (void)free_sets();  // fails only with no file set open
  if (rc == 0) rc = c.fail(file, flush_disk_buffers());
  if (rc != 0) {
    c.report();
    return c.error ? c.error : rc;
  }
  return 0;
}

}  // namespace master
