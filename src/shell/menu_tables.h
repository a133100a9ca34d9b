#pragma once
// The eight pull-down menus of the main menu bar and their second levels:
// item texts, positions, help bases, and what each item runs.
namespace shell {

enum class Action {
  ORDERS, DOCUMENT_HUB, MEASUREMENTS, INVOICES, TODAY_DATE,
  PRINT_BATCH, AUFMASS_SPOOL, DEPOSIT_REQUEST, ORDER_OVERVIEW,
  LIST, PAYMENTS, DUNNING, CLOSING,
  MASTER_FILE,       // opens the master-file second level (arg file, arg2 long-text file)
  TEXT_FILES, SINGLE_RECORD,
  ARTICLE_LISTS,     // opens the article-list second level
  MATCHCODE_LISTS,   // opens the matchcode-list second level
  MATCHCODE_LIST,    // one matchcode list (arg 1 or 2)
  MASTER_MODE,       // second level of the master files: arg = mode; run with (file, long-text file, mode)
  STOCK_MOVEMENT, ARTICLE_PRICES, ARTICLE_MATCHCODES, JUMBO_MATCHCODES, DATANORM, ZVEH,
  ARTICLE_SUPPLIER, JUMBO_COMPONENTS, AVERAGE_PRICE, BUILD_DISCOUNT_GROUPS,
  BUILD_PRODUCT_GROUPS, ASSIGN_DISCOUNT_GROUP, ASSIGN_PRODUCT_GROUP, MATCHCODE_BY_KEYWORD,
  TIME_SHEETS,       // hours booked per order and staff member
  EXIT,
};

struct ItemAction {
  Action action;
  int arg = 0;
  int arg2 = 0;
  int arg3 = 0;
};

struct MenuDef {
  const char* const* table;    // [0] title, [1..count] items, CP437
  const ItemAction* actions;   // [0..count-1]
  int count;
  int top, left;
  unsigned help_base;
};

constexpr int BAR_ENTRIES = 8;

const MenuDef& bar_menu(int bar);  // 1..8
const MenuDef& master_file_menu();
const MenuDef& article_list_menu();
const MenuDef& matchcode_list_menu();

}  // namespace shell
