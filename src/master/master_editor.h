#pragma once
// The record editor of the master files (customers, articles, Jumbo
// articles, receivables, product groups, discount groups, suppliers): the
// file's form from its dictionary, a search state over the key fields and
// an edit state over all fields, lookups on F7 and file-specific handling
// when a field is left (its role code).
#include <cstdint>

namespace master {

constexpr int MODE_NEW = 0;      // enter new records
constexpr int MODE_CHANGE = 1;   // search and change
constexpr int MODE_DELETE = 2;   // search and delete
constexpr int MODE_RECORD = 3;   // edit the record already in the working record

// Window images of the editor.
constexpr int CUSTOMER_TEXT_WINDOW = 31;   // the customer's note (wartext)
constexpr int SEARCH_WINDOW_BASE = 156;    // F6: + 0 customers, 1 articles, 2 Jumbo articles
constexpr int ARTICLE_TEXT_WINDOW = 159;   // long text of an article (arttext)
constexpr int ADDITIONAL_TEXT_WINDOW = 160;  // additional text (dimtext)

// Runs the editor on `file` until it is left with ESC in the search state
// (mode 3: after the first save or ESC). `long_text_file` is the file F5
// edits (0: none).
void edit_master_file(int file, int long_text_file, int mode);

// Asks " Wirklich löschen  (J/N) : " and deletes the record in the working
// record with what belongs to it (a supplier's product groups and
// articles, a customer's prices and additional text, an article's prices
// and additional text, a product group's articles). The record is locked
// first and everything goes in one transaction: all or nothing. 0 when
// deleted, 1 when the answer was no, else the store's error (shown;
// nothing deleted).
int delete_master_record(int file, int additional_text_file);

// Blanks the screen positions of the fields from the descriptor of
// `first_slot` on.
void clear_form_fields(int first_slot, int file);

// The additional-text file of a master file: dimtext for customers and
// articles, else 0.
int additional_text_file_of(int file);

// The key of a record's additional text (20 characters): the article's
// supplier and number; for customers "zzzzz" and the customer number, so
// that the text does not depend on the supplier that happens to be
// current.
void additional_text_key(int file, char* key);

}  // namespace master
