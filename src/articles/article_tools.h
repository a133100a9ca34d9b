#pragma once
// The batch tools of "Diverse Programme" with their forms; each runs until
// the user leaves it with ESC. Entries keep their values from one run to
// the next while the tool is open.
namespace articles {

void price_change_tool();               // screen 13
void article_matchcode_tool();          // screen 29
void jumbo_matchcode_tool();            // screen 30
void supplier_change_tool();            // screen 8
void jumbo_replace_tool();              // screen 9
void average_price_tool();              // screen 31
void build_discount_groups_tool();      // window 21
void build_product_groups_tool();       // window 46
void assign_discount_group_tool();      // window 57
void assign_product_group_tool();       // window 58
void matchcode_by_keyword_tool();       // window 59

}  // namespace articles
