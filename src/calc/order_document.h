#pragma once
// An order or quotation in memory: the header, its lines and their text
// blocks, and the pure rules over them (defaults of a new document, the
// kind of a line, position numbering, the owner tag of the line chain, the
// byte image of a stored line and the walk over a stored chain). No store
// access here: the storage lives in documents/order_store.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace calc {

constexpr int MAX_TITLES = 30;
constexpr int TEXT_BLOCK_WIDTH = 50;
constexpr int LINE_RECORD_SIZE = 152;  // a record of the line chain
constexpr int WORKDAY_MINUTES = 480;

// Line kinds (LineKind numbers).
constexpr int16_t KIND_EMPTY = 0;  // the trailing empty line; on file: the end record
constexpr int16_t KIND_ITEM = 1;
constexpr int16_t KIND_SERVICE = 2;      // "LEIS"
constexpr int16_t KIND_LABOUR = 3;       // "LOHN"
constexpr int16_t KIND_SPECIAL = 4;      // "SOND"
constexpr int16_t KIND_ALTERNATIVE_OFFSET = 10;  // 11-14: alternative positions
constexpr int16_t KIND_TEXT = 20;        // "TEXT"
constexpr int16_t KIND_ALT = 21;         // "ALT "
constexpr int16_t KIND_TITLE = 30;       // "TIT "
constexpr int16_t KIND_ALT_TITLE = 31;   // "ATIT"
constexpr int16_t KIND_BLOCK_START = 40; // "BA  "
constexpr int16_t KIND_BLOCK_END = 41;   // "BE  "
constexpr int16_t KIND_BLOCK_RESET = 42; // "BAZ "
constexpr int16_t KIND_GROUP_START = 43; // "GBA "
constexpr int16_t KIND_GROUP_END = 44;   // "GBE "
constexpr int16_t KIND_INCLUSIVE_END = 45;  // "IZE "
constexpr int16_t KIND_SUBTOTAL_NET = 50;   // "ZWN "
constexpr int16_t KIND_SUBTOTAL = 51;       // "ZWB "
constexpr int16_t KIND_PAGE = 60;           // "SEIT"
constexpr int16_t KIND_PAGE_NUMBER = 61;    // "SENR"
constexpr int16_t KIND_SURCHARGE = 70;      // "ZU  "
constexpr int16_t KIND_BLOCK_SURCHARGE = 71;           // "BZU "
constexpr int16_t KIND_BLOCK_MATERIAL_SURCHARGE = 72;  // "BZM "
constexpr int16_t KIND_BLOCK_SURCHARGE_W = 73;         // "BZW "
constexpr int16_t KIND_INCLUSIVE_START = 75;           // "IZA "
constexpr int16_t KIND_CONTINUATION = 100;  // on file only: a further text block

// The kind of a four-character code as stored; any other code gives 1.
int16_t line_kind_of(const char* code4);
// Ordinary articles and services ("LEIS"): what the batch price tools
// touch when no other filter is given.
inline bool article_or_service(const char* code4) {
  int16_t k = line_kind_of(code4);
  return k == KIND_ITEM || k == KIND_SERVICE;
}
// Kinds whose figures the everyday pricing and the save recalculate.
bool kind_is_recalculated(int16_t kind);

struct TextBlock {
  char text[TEXT_BLOCK_WIDTH];
};

struct OrderLine {
  char article_number[15];
  char unit[4];
  char position_text[7];
  char supplier_number[5];
  char price_mode = ' ';  // 'A' automatic, 'Z' fixed, other: not yet priced
  float quantity = 0, minutes = 0;
  float prices[5] = {};  // purchase price, sale prices 1-4; a title: its four parameters
  float measured_total = 0, measured_current = 0;
  float article_discount_percent = 0, list_price = 0;
  float material_price = 0, labour_price = 0;
  float further = 0;  // copied from the article, not stored with the line
  int16_t kind = KIND_EMPTY, completed = 0, jumbo_record = 0, price_index = 0, title_number = 0;
  // The first block is the description, the others the long text; a line
  // always has one.
  std::vector<TextBlock> texts;
  OrderLine();
};

struct TitleParams {
  double labour_surcharge = 0, material_surcharge = 0, minute_rate = 0, material_cost = 0;
};
struct TitleSums {
  double material_sales = 0, labour_sales = 0, material_cost = 0, labour_cost = 0, minutes = 0;
};
struct OrderSums {
  double minutes = 0, material_sales = 0, material_cost = 0, labour_sales = 0, labour_cost = 0;
};

struct OrderHeader {
  char order_number[6];
  char invoice_number[6];  // second document number
  char customer_number[5], engineer_number[5], architect_number[5];
  char further_numbers[3][5];  // the three further codes of the parameter window
  char salutation[15], first_name[20];
  char address_lines[4][40];
  char site_name[40];
  char site_lines[3][41];
  char site_text[40];
  char reference1[20], reference_date1[8], reference2[20], reference_date2[8];
  char payment_text[20];
  char parameter_flag = ' ';
  double parameters[4] = {};  // the four values of the order parameter window
  char state = ' ';           // print state: blank, A, B, R, S, ...
  char header_character = ' ';
  char lump_sum_flag = 'N', numbering_mode = '2';
  double vat_percent = 0, discount_percent = 0, cash_discount_percent = 0;
  int16_t cash_discount_days = 0;
  double labour_overhead_percent = 0;
  double travel_minutes = 0, lump_sum = 0;
  int16_t price_basis = 0, calculation_level = 1, current_title = 0;
  double time_surcharge_percent = 0;
  double line_figures_percent = 0;  // the percentage of the line figures panel
  double further_percent = 0, further_value = 0, deposits_paid = 0;
  int16_t counters[3] = {};  // the three header counters carried with the record
  bool changed = false;
  bool keep_number = false;  // the number is the document's own: no new one on save

  TitleParams titles[MAX_TITLES];
  TitleSums title_sums[MAX_TITLES];
  OrderSums sums;
  double running_material = 0, running_labour = 0;  // since the last "BAZ " / "IZA "
  // The percentage of an open "IZA " ... "IZE " bracket, 0 when none is
  // open; kept whole (2.5 % stays 2.5 %). Not stored: every calculation
  // takes it from the "IZA " line again.
  double inclusive_percent = 0;
  int16_t surcharge_lines = 0;  // "ZU  " lines
  double net_total = 0, vat_total = 0, gross_total = 0;
  double total_minutes = 0;  // working minutes including travel
  int16_t priced_lines = 0;  // lines of kinds below 20

  // Numbering state of one renumbering run.
  int16_t title_counter = 0, numbering_title = 0, position_counter = 0;
  bool group_open = false, group_first_pending = false;
  OrderHeader();
};

// Everything a calculation accumulates: sums, title sums, running sums,
// the inclusive percentage and the count of "ZU  " lines. Every load,
// save and calculation run starts from here; the stored totals (net, VAT,
// gross, minutes) stay as the last calculation left them until the next.
void reset_order_sums(OrderHeader& h);
// Before a run of renumber_line over the lines from the first.
void reset_numbering(OrderHeader& h);

struct OrderDefaults {  // the company parameters a new document starts from
  char next_order_number[6];
  double vat_percent = 0;
  double base_minute_rate = 0, overhead1 = 0, overhead2 = 0;
  double labour_surcharge = 0, material_surcharge = 0, material_cost = 0;
  double line_figures_percent = 0;
  int price_basis = 0;
  OrderDefaults();
};
void init_order_header(OrderHeader& h, const OrderDefaults& d);

// The document: header and lines; the last line is always an empty one.
struct OrderDocument {
  OrderHeader header;
  std::vector<OrderLine> lines;
};
// Appends the trailing empty line when the list does not end with one.
void ensure_trailing_empty_line(OrderDocument& doc);

// All text blocks of the document in document order: each line's first
// block followed by its continuation blocks.
struct TextBlockRef {
  size_t line = 0, block = 0;
};
std::vector<TextBlockRef> text_block_chain(const OrderDocument& doc);

// Sets position_text and title_number of one line as the numbering mode
// tells; run over all lines from the first after reset_numbering.
// Returns -1 for a title beyond the last title slot: it is refused (gets
// no number of its own; its lines stay with the title before) and the
// editor shows TOO_MANY_TITLES.
int renumber_line(OrderHeader& h, OrderLine& line);
// Renumbers all lines; the number of refused titles.
int renumber_lines(OrderDocument& doc);
constexpr const char* TOO_MANY_TITLES = "Mehr als 29 Titel sind nicht möglich !"_cp;
// Title numbers index the title arrays: 1-29 (0 before the first title).
constexpr int16_t LAST_TITLE = MAX_TITLES - 1;
inline int title_slot(int n) { return n < 0 ? 0 : n > LAST_TITLE ? LAST_TITLE : n; }

// The owner tag of a document's line chain: a number of digits is its
// value; a stand-alone invoice ("R…") is tagged by its invoice number
// (or, before it has one, by the digits after the "R"). Any other text
// gets a negative tag made from all six characters, which no number
// shares.
int32_t owner_tag_of(const char* order_number6, const char* invoice_number6);

// The byte image of a line record (and of its continuation records).
void encode_line_record(const OrderLine& line, int32_t tag, uint8_t* rec);
void encode_continuation_record(const OrderLine& line, const TextBlock& block, uint8_t* rec);
void decode_line_record(const uint8_t* rec, OrderLine& line);
int32_t record_link(const uint8_t* rec);
int32_t record_tag(const uint8_t* rec);
int16_t record_kind(const uint8_t* rec);

// Why a chain walk stopped.
enum class ChainEnd {
  END_RECORD,      // the end record (kind 0)
  LAST_RECORD,     // after the record numbered as the chain's last
  FOREIGN_OWNER,   // a record of another owner
  READ_ERROR,      // a record could not be read
  BROKEN,          // link 0, a loop or a continuation where a line belongs
};
// Walks a stored chain from `first`, reading each record with `read`
// (0 or -1), and hands every line with its continuation blocks to `take`.
// Stops after the record numbered `last`, at the end record, at a record of
// another owner, at a read error, at a continuation where a line is
// expected, at link 0 before the end and after `max_records` records (a
// chain that loops). Lines read before the stop are handed over.
using ChainReader = std::function<int(int32_t record_number, uint8_t* rec)>;
ChainEnd read_order_chain(int32_t first, int32_t last, int32_t tag, long max_records, const ChainReader& read,
                          const std::function<void(OrderLine&&)>& take);

// Group lines: at "GBA " the group sums restart and the quantity of the
// next recalculated line is remembered; every recalculated line after it
// adds its material and labour amounts; "GBE " gets the sums divided by
// that quantity (0 when there is none or it is 0) and the quantity.
struct GroupSums {
  bool open = false, quantity_taken = false;
  double material = 0, labour = 0;
  float quantity = 0;
};
void group_take_line(GroupSums& g, OrderLine& line);

// Title lines carry their title's four parameters in prices 0-3.
void title_params_into_line(const OrderHeader& h, OrderLine& line);
// And give them back on load; a minute rate or material cost of 0 takes
// the order's (title 0's).
void title_params_from_line(OrderHeader& h, const OrderLine& line);

// Text helpers for the fixed-width fields.
void fill_text(char* dst, size_t width, std::string_view src);
std::string field_text(const char* src, size_t width);

}  // namespace calc
