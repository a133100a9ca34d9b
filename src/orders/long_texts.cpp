/*
 * Edits the text blocks of all order lines as one continuous list in a window. The list is a chain
 * of line and block indexes, and the block under the cursor is edited directly in the document.
 * Each pass of the loop scrolls, redraws, edits one block and then acts on the key that ended the
 * input. Inserting or deleting shifts the block indexes behind it, so the chain has to be rebuilt
 * afterwards and the cursor looked up again.
 */
#include "orders/long_texts.h"

#include <cstring>
#include <new>
#include <vector>

#include "orders/lines_help.h"
#include "tools/tool_windows.h"
#include "tools/tools.h"
#include "ui/box_scope.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace orders {

namespace {

constexpr int FIRST_BLOCK_ROW = 2, BLOCK_ROWS = 16;
constexpr int POSITION_COL = 0, ARTICLE_COL = 8, BLOCK_COL = 24;

void beep() { ui::sound_tone(80, 10); }

// Adding 1 to the index instead of subtracting from the size avoids an unsigned wrap when there
// are no lines.
bool is_last_line(const calc::OrderDocument& doc, size_t line) { return line + 1 >= doc.lines.size(); }

// `current` and `top` are positions in `chain`, not line numbers; a line with three blocks takes
// three positions.
struct View {
  std::vector<calc::TextBlockRef> chain;
  size_t current = 0, top = 0;
};

void draw_blocks(const calc::OrderDocument& doc, const View& v) {
  for (int r = 0; r < BLOCK_ROWS; ++r) {
    ui::set_cursor(FIRST_BLOCK_ROW + r, 0);
    ui::repeat_char(' ', 78);
    const size_t i = v.top + size_t(r);
    // The row is already blanked here, so rows past the end of the chain keep nothing old after a
    // deletion.
    if (i >= v.chain.size()) continue;
    const calc::TextBlockRef& ref = v.chain[i];
    const calc::OrderLine& line = doc.lines[ref.line];
    // Position and article number stand only beside a line's first block; continuation rows leave
    // those columns blank.
    if (ref.block == 0) {
      tools::write_bytes_at(FIRST_BLOCK_ROW + r, POSITION_COL, reinterpret_cast<const uint8_t*>(line.position_text), 7);
      tools::write_bytes_at(FIRST_BLOCK_ROW + r, ARTICLE_COL, reinterpret_cast<const uint8_t*>(line.article_number),
                            15);
    }
    const char* text = is_last_line(doc, ref.line) ? LAST_TEXT_MARK : line.texts[ref.block].text;
    tools::write_bytes_at(FIRST_BLOCK_ROW + r, BLOCK_COL, reinterpret_cast<const uint8_t*>(text),
                          calc::TEXT_BLOCK_WIDTH);
  }
}

// Keeps the current block on the window's rows.
void scroll_to_current(View& v) {
  if (v.current < v.top) v.top = v.current;
  // With 16 rows, top 0 and current 20, top becomes 5 and the current block stands on the bottom
  // row.
  if (v.current >= v.top + BLOCK_ROWS) v.top = v.current - BLOCK_ROWS + 1;
}

size_t chain_index(const View& v, size_t line, size_t block) {
  for (size_t i = 0; i < v.chain.size(); ++i)
    if (v.chain[i].line == line && v.chain[i].block == block) return i;
  // A pair that is not in the chain falls back to its start.
  return 0;
}

}  // namespace

int insert_text_block(calc::OrderDocument& doc, size_t line, size_t block) {
  if (line >= doc.lines.size() || is_last_line(doc, line)) return -1;
  std::vector<calc::TextBlock>& texts = doc.lines[line].texts;
  if (block >= texts.size()) return -1;
  try {
    calc::TextBlock b;
    // Filled with blanks over the full width, without a terminator; readers go by the width.
    std::memset(b.text, ' ', sizeof b.text);
    texts.insert(texts.begin() + long(block + 1), b);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  doc.header.changed = true;
  return 0;
}

int delete_text_block(calc::OrderDocument& doc, size_t line, size_t block) {
  // Block 0 has to stay: line_row_text takes texts.front() of a line without checking for an empty
  // list.
  if (line >= doc.lines.size() || is_last_line(doc, line) || block == 0) return -1;
  std::vector<calc::TextBlock>& texts = doc.lines[line].texts;
  if (block >= texts.size()) return -1;
  texts.erase(texts.begin() + long(block));
  doc.header.changed = true;
  return 0;
}

void edit_long_texts(OrderSession& s) {
  calc::OrderDocument& doc = s.doc;
  // Without lines the chain would have no entry for the loop to index.
  if (doc.lines.empty()) return;
  ui::BoxScope box;
  if (!tools::open_window_image(LONG_TEXT_WINDOW)) return;
  box.adopt_window();
  View v;
  v.chain = calc::text_block_chain(doc);
  v.current = chain_index(v, s.current < doc.lines.size() ? s.current : 0, 0);
  v.top = v.current;
  for (;;) {
    scroll_to_current(v);
    draw_blocks(doc, v);
    // A copy, not a reference: F4 and F3 replace the chain and still need this line and block
    // afterwards.
    const calc::TextBlockRef ref = v.chain[v.current];
    const bool last = is_last_line(doc, ref.line);
    char mark[calc::TEXT_BLOCK_WIDTH];
    // The trailing line is edited in a scratch copy, refilled on each pass, so whatever is typed
    // there never reaches the document.
    std::memcpy(mark, LAST_TEXT_MARK, sizeof mark);
    ui::FieldSpec f;
    f.data = last ? mark : doc.lines[ref.line].texts[ref.block].text;
    f.row = int16_t(FIRST_BLOCK_ROW + int(v.current - v.top));
    f.column = BLOCK_COL;
    f.type = ui::FIELD_TEXT;
    f.width = calc::TEXT_BLOCK_WIDTH;
    const int r = ui::edit_field(f);
    if (last && f.changed) beep();  // the end of the chain takes no text
    else if (f.changed) doc.header.changed = true;
    const size_t n = v.chain.size();
    switch (r) {
      case ui::EDIT_ENTER:
      case ui::EDIT_DOWN:
        if (v.current + 1 < n) ++v.current;
        break;
      case ui::EDIT_UP:
        if (v.current > 0) --v.current;
        break;
      // Clamped to the ends: with 40 blocks, page down from 30 goes to 39, and page up from 10
      // goes to 0.
      case ui::EDIT_PGDN: v.current = v.current + BLOCK_ROWS < n ? v.current + BLOCK_ROWS : n - 1; break;
      case ui::EDIT_PGUP: v.current = v.current > size_t(BLOCK_ROWS) ? v.current - BLOCK_ROWS : 0; break;
      case ui::EDIT_HOME: v.current = 0; break;
      case ui::EDIT_END: v.current = n - 1; break;
      case ui::EDIT_F4:
        if (insert_text_block(doc, ref.line, ref.block) != 0) {
          beep();
          break;
        }
        v.chain = calc::text_block_chain(doc);
        v.current = chain_index(v, ref.line, ref.block + 1);
        break;
      case ui::EDIT_F3:
        if (delete_text_block(doc, ref.line, ref.block) != 0) {
          beep();
          break;
        }
        v.chain = calc::text_block_chain(doc);
        // Cannot go below 0, because deleting block 0 was refused above.
        v.current = chain_index(v, ref.line, ref.block - 1);
        break;
      case ui::EDIT_HELP: (void)ui::show_help(HELP_LONG_TEXTS); break;
      case ui::EDIT_F9: tools::special_functions_menu(5); break;
      case ui::EDIT_ESC:
      case ui::EDIT_F1: return;
      default: break;
    }
  }
}

}  // namespace orders
