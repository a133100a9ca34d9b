#pragma once
// Inside the record editor: the state of one edit_master_file call and the
// parts of the editor in the other master_*.cpp files.
#include <cstdint>
#include <vector>

#include "store/dictionary.h"

namespace master {

enum RoleResult { ROLE_GO_ON, ROLE_STAY };

struct Editor {
  int file = 0;
  int long_text_file = 0;
  int text_file = 0;  // additional texts
  int mode = 0;
  std::vector<int> order;  // descriptors placed on the form, in dictionary order
  int current = 0;         // index into order
  int start = 0;           // where the edit state starts
  bool editing = false;    // edit state (else search state)
  bool new_record = false;
  bool done = false;
  int search_key_slot = 1;
  int search_length = 0;
  int shown_page = -1;

  const store::FieldDescriptor& at(int k) const;
  int slot(int k) const { return at(k).slot; }
  int last() const { return int(order.size()) - 1; }
  int index_of_slot(int slot) const;  // -1 when not on the form
};

// Form and state display (master_form.cpp).
bool placed(const store::FieldDescriptor& d);
// Right-justified numbers begin with blanks: only a field of nothing but
// blanks (or zero bytes) counts as empty here.
bool field_blank(int file, int slot);
void show_form(Editor& e);             // screen pages, mode word, key legend
void show_state_legend(const Editor& e);
void show_form_record(int file);       // every placed field
void show_page_of(Editor& e, int k);
void brief_pause();                    // the moment a message stays
void field_colours();                  // fields as the forms show them
// A value the editor works out, beside the fields (`width` cells).
void show_info(int row, int col, const char* text, int width);
int first_key_field(const Editor& e);
int primary_key_field(const Editor& e);

// The two rows under a form where a deletion names what goes with the
// record (master_delete.cpp): a row shown in white on red, and both
// cleared again.
constexpr int DELETE_LIST_ROW = 20, DELETE_ITEM_ROW = 21;
void show_delete_row(int row, const char* text);
void clear_delete_rows();

// A staff member with hours in open orders: those orders are named and
// the user asked whether to delete him all the same (staff_delete_check.cpp).
bool staff_may_be_deleted(const uint8_t* staff_number);

// Moving between fields (master_navigation.cpp).
int next_field(const Editor& e, int k);
int previous_field(const Editor& e, int k);
int next_key_field(const Editor& e, int k);
int previous_key_field(const Editor& e, int k);
int next_page_field(const Editor& e, int k);
int previous_page_field(const Editor& e, int k);
int page_first_field(const Editor& e, int k);
int page_last_field(const Editor& e, int k);

// Role codes (master_roles.cpp): field `k` was left, `changed` tells
// whether its value differs from before.
RoleResult run_role(Editor& e, int k, bool changed);
// Roles that only show something, for every field after a record is shown.
void run_display_roles(Editor& e);

// Sale prices of articles (master_prices.cpp).
RoleResult article_price_role(Editor& e, int k, bool changed);
void show_stored_price_table();
RoleResult list_price_role(Editor& e);

// Jumbo components (master_jumbo.cpp).
bool is_component_field(int slot);
int component_line(int slot);
RoleResult component_number_left(Editor& e, int k, bool changed);
void show_all_components();
void follow_line_supplier(const Editor& e);
void set_component_suppliers_to_current();
bool insert_component(Editor& e);
bool delete_component(Editor& e);
int first_component_field(const Editor& e);
int first_empty_component_field(const Editor& e);

// F7 lookups and the F6 search window (master_lookups.cpp).
void run_lookup(Editor& e);
bool search_window(Editor& e);  // true when a record was loaded

// Texts of a record (master_texts.cpp).
void edit_long_text(const Editor& e);
void edit_additional_text(const Editor& e);
void delete_additional_text(int file);

// What happens once a record is found (master_editor.cpp).
void record_found(Editor& e);
void restart_search(Editor& e);

}  // namespace master
