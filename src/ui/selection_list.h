#pragma once
// Selection lists: a window over the current screen that walks a key index
// of a data file, one row per record with the key and up to two
// descriptive fields, and hands the chosen record back in the file's
// working record.
#include <cstdint>

namespace ui {

constexpr uint16_t HELP_SELECTION_LIST = 59101;
constexpr uint16_t HELP_KEYWORD_LIST = 3;
constexpr uint16_t HELP_INVOICE_SEARCH_FIELD = 59071;  // + field number
constexpr uint16_t HELP_INVOICE_SEARCH_LIST = 59079;
constexpr int INVOICE_SEARCH_WINDOW = 155;
constexpr int MAX_LIST_KEY = 68;      // a key of 64 and the record position
constexpr int MAX_LIST_TEXT = 50;     // remembered search text

// The search remembered from the last list that ended with Enter: the
// same file and text start at the record chosen then.
struct SelectionListState {
  int file = -1;
  int text_length = 0;
  uint8_t text[MAX_LIST_TEXT] = {};
  uint8_t chosen_key[MAX_LIST_KEY] = {};  // primary key of the record chosen
  int chosen_key_length = 0;
  // The customer search of the special functions, for F7 in the invoice
  // search; registered by the module that provides it.
  int (*customer_search_dialog)() = nullptr;
};
SelectionListState& selection_list_state();
void reset_selection_list_state();  // tests: as at program start
void forget_remembered_search();    // what ESC in a list does

// What a list shows and where it starts.
struct ListRequest {
  int file = 0;
  int key_slot = 1;
  const uint8_t* prefix = nullptr;  // key bytes every listed key begins with
  int prefix_length = 0;
  const uint8_t* start = nullptr;   // key to start at (null: the first with the prefix)
  int start_length = 0;
  // When no key has the prefix, the list widens to this much of it and
  // starts at `start` instead of showing only the caller's record (0: no).
  int fallback_prefix_length = 0;
  const uint8_t* title = nullptr;   // shown after "Suche " (null: the prefix)
  int title_length = 0;
  // Keyword list: when no key holds the word (or ESC stops the walk before
  // the first), the list ends at once with ERR_NOT_FOUND instead of
  // showing the caller's record.
  bool nothing_found_ends = false;
  int key_offset = 0, key_width = 0;  // the part of the key shown
  int first_offset = -1, first_width = 0;    // description fields as byte
  int second_offset = -1, second_width = 0;  // offsets into the record
};

// 0 when a record was chosen (it is then in the file's working record),
// -1 on ESC, or the error of reading the chosen record.
int run_selection_list(const ListRequest& request);
// Rows only of keys that contain `word` (the request's title).
int run_keyword_list(const ListRequest& request);

// The same with the fields given as addresses in the working record; the
// list starts at the first key beginning with `text`.
int selection_list(int file, int key_slot, const uint8_t* text, int text_length, int key_offset, int key_width,
                   const uint8_t* first, int first_width, const uint8_t* second, int second_width);
int keyword_list(int file, int key_slot, const uint8_t* text, int text_length, int key_offset, int key_width,
                 const uint8_t* first, int first_width, const uint8_t* second, int second_width);

}  // namespace ui
