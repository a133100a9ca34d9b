#pragma once
// Customer lookups of the customer functions: by number exactly, by name
// or the third search term as a prefix with a choice when more than one
// customer matches.
namespace tools {

constexpr int CUSTOMER_NUMBER_LENGTH = 5;

// The key slot of `file` whose key begins with text field `slot`; 0 when
// there is none.
int key_slot_of_field(int file, int slot);

// Looks up the customer number in the working record of akunden. When it
// is on file the record is in the working record (and its before-image)
// and the number becomes current_customer. 0 or the store's error.
int find_customer();

// Key slot 1 with a length: find_customer. Otherwise the first `length` characters of
// the field of that key slot in the working record, folded to capitals,
// as a prefix (0: every customer): one match is taken, several are
// offered in a list. 0 when a customer was taken, 101 when none matches,
// -1 when the list was left with ESC.
int lookup_customer(int key_slot, int field_slot, int length);

}  // namespace tools
