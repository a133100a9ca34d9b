#pragma once
// The small forms of the batch tools: fields edited one at a time in a
// screen image (or a window image), F1 runs, F7 picks from a list, F10
// shows the field's help, F9 the special functions, ESC leaves without a
// question. A run shows each record on a progress row, can be stopped
// with ESC between records and ends with its counts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "articles/batch_walk.h"

namespace articles {

struct FormField {
  void* data = nullptr;  // a text of `width` bytes, or a double
  int row = 0, col = 0;
  int type = 0;  // ui::FieldKind
  int width = 0, decimals = 0;
  uint16_t help = 0;
  const char* format = nullptr;  // how a double is shown before it is edited
  std::function<bool()> pick;    // F7: true when the entry was filled
  // After the field is left: `typed` when its entry changed; `entered` as
  // the field editor tells it.
  std::function<void(bool typed, int entered)> left;
  // False keeps the cursor in the field (and refuses F1), saying `refusal`.
  std::function<bool()> acceptable;
  const char* refusal = "";
};

struct ToolForm {
  int screen = -1;  // screen image, or
  int window = -1;  // window image
  std::vector<FormField> fields;
  std::function<void()> draw;  // what the form shows beside its fields
  std::function<void()> run;   // F1
  int message_row = 21;        // where a refused entry is told
};

void run_tool_form(ToolForm& form);

// The entry shown in its field's colours.
void draw_field(const FormField& f);
// Text of `n` bytes at (row, col) of the current window.
void show_text_at(int row, int col, const uint8_t* bytes, int n);
void show_text_at(int row, int col, const std::string& text, int n);

// A run on the screen: `progress` shows the record; ESC between records
// asks "wirklich beenden (J/N) ? : "; a store failure shows its error at
// the top left (and, with `silent_failures`, nothing: the walk counts them).
RunControl screen_run_control(std::function<void()> progress);
// A notice on `row` with a tone; it stays until a key is pressed.
void show_notice(int row, const char* text);
// The counts of a run on `row`.
void show_counts(const RunCounts& counts, int row);

// F7 pickers: a record from a list fills the entry.
bool pick_article(std::string& number);                    // aartikel, the current supplier
bool pick_jumbo(std::string& number);                      // ajumbo, 14 characters
bool pick_article_matchcode(std::string& matchcode);
bool pick_jumbo_matchcode(std::string& matchcode);
bool pick_discount_group(std::string& group);
bool pick_product_group(std::string& group);
bool pick_supplier(std::string& number);                   // aliefer by number
// The supplier's name (slot name) into `name`; false when it is missing.
bool supplier_name(const std::string& number, std::string& name);

}  // namespace articles
