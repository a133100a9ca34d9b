#pragma once
// "Langtexte bearbeiten": the text blocks of the whole document in one
// window, from the current line's first block on; a line's continuation
// blocks are its long text.
#include "orders/order_session.h"

namespace orders {

constexpr int LONG_TEXT_WINDOW = 215;
constexpr const char* LAST_TEXT_MARK = ">>Letzte Textzeile ! Hier keinen Text eintragen <<";

// Edits the blocks until ESC or F1; the current line stays.
void edit_long_texts(OrderSession& s);

// The operations of the window on the document. A block is inserted after
// block `block` of line `line` (not after the trailing empty line's); a
// continuation block is deleted (never a line's first block, nor the
// trailing empty line's). -1 when refused.
int insert_text_block(calc::OrderDocument& doc, size_t line, size_t block);
int delete_text_block(calc::OrderDocument& doc, size_t line, size_t block);

}  // namespace orders
