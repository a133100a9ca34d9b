#pragma once
// Lookups of master records that fall back to a selection list, the
// keyword search, and the save of a master record. They work on the file's
// working record and keep its before-image, and they follow the current
// supplier for the files whose records belong to a supplier.
#include <cstdint>

#include "ui/selection_list.h"

namespace master {

// 0 when a record is in the working record (and its before-image); 101
// when nothing was found or chosen, -1 on ESC in the list, else the
// store's error. Key slot 1 is read exactly first; articles then, and
// every other key slot at once, open the list of the keys beginning with
// the first `prefix_length` characters.
int lookup_record(int file, int key_slot, int prefix_length);
// The list of the keys beginning with the first `prefix_length`
// characters, from the first of them (a blank key field: the whole file).
int select_record(int file, int key_slot, int prefix_length);
// The list without the exact read, starting at the working record's key;
// prefix length 0 offers the whole file (within the current supplier for
// supplier files).
int browse_records(int file, int key_slot, int prefix_length);
// The first `length` characters of the key slot's field, in capitals,
// found anywhere in a key; the list shows only such keys. 101 when no key
// contains them (or the walk was stopped with ESC).
int keyword_search(int file, int key_slot, int length);
// Saves the working record (merged field by field into what is stored;
// fields another workstation changed meanwhile too are shown and the user
// asked whether to overwrite them); a failure shows the file error and
// leaves the working record as it was. A record entered as new is never
// merged into one stored meanwhile under its key: that save is refused
// with a message. Storing an article, product group or discount group of
// another supplier makes that supplier the current one.
int store_record(int file, bool entered_as_new = false);

// The customer number (5 characters) of the customer found last.
const char* current_customer();

// The list columns of a file and key slot as lookups (and, with `browse`,
// browse_records) show them.
ui::ListRequest list_columns(int file, int key_slot, bool browse);

// The current supplier of the status line (5 characters), and making
// another supplier current with its name shown.
const char* current_supplier();
void make_current_supplier(const uint8_t* number);

// The status line keeps the current supplier; it hands its accessors over
// at start-up so that record access does not depend on the shell.
struct SupplierStatus {
  const char* (*current)() = nullptr;                   // 5 characters
  void (*make_current)(const char* number) = nullptr;  // both copies set, name shown
};
void set_supplier_status(const SupplierStatus& status);

// The supplier chosen in the list by name; 0 with its number (5
// characters) in `number`. Behind Shift+F7 and "Lieferanten wechseln".
int choose_supplier(char* number);

// Registers the customer search (F7 in the invoice search; may be null);
// called once at start-up.
void init_record_lookup(int (*customer_search_dialog)());

}  // namespace master
