/*
 * Keeps the rules of an order document, in memory and as stored records: default values, kind
 * codes, position numbering, group sums and the record layout. A line is stored as one line
 * record, and its further text blocks as continuation records; read_order_chain follows the links
 * and joins them into lines again. Numbering and group sums carry their state from line to line,
 * in the header and in GroupSums, so lines have to be passed in document order, with
 * reset_numbering before the first one. A title's parameters travel in the price fields of a line.
 */
#include "calc/order_document.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "calc/money.h"

namespace calc {

namespace {

void blank(char* p, size_t n) { std::memset(p, ' ', n); }
// Takes the width from the array's type, so it cannot be called on a pointer by mistake.
template <size_t N>
void blank(char (&a)[N]) {
  blank(a, N);
}

// Bytes are placed one at a time, low byte first, so the record does not depend on the machine's
// byte order: 258 is stored as 2, 1.
void put16(uint8_t* p, int16_t v) {
  auto u = static_cast<uint16_t>(v);
  p[0] = uint8_t(u & 0xff);
  p[1] = uint8_t(u >> 8);
}
void put32(uint8_t* p, uint32_t u) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(u >> (8 * i));
}
// Copies the bit pattern; a cast to uint32_t would convert the value and lose the fraction.
void put_float(uint8_t* p, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  put32(p, u);
}
uint32_t get32(const uint8_t* p) {
  // Each byte is widened before its shift, because a byte of 128 or more shifted by 24 as an int
  // would run into the sign bit.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// The cast back to int16_t restores negative values: two bytes of 255 read as -1.
int16_t get16(const uint8_t* p) { return static_cast<int16_t>(uint16_t(p[0] | p[1] << 8)); }
float get_float(const uint8_t* p) {
  uint32_t u = get32(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// Offsets in a line record.
constexpr int AT_LINK = 0, AT_TAG = 4, AT_ARTICLE = 8, AT_TEXT = 23, AT_UNIT = 73, AT_POSITION = 77;
// The five prices are floats of 4 bytes each, so they fill 92 to 111 and the measured total
// follows at 112.
constexpr int AT_QUANTITY = 84, AT_MINUTES = 88, AT_PRICES = 92, AT_MEASURED_TOTAL = 112;
constexpr int AT_MEASURED_CURRENT = 116, AT_KIND = 120, AT_PRICE_INDEX = 122, AT_TITLE = 124;
constexpr int AT_JUMBO = 126, AT_DISCOUNT = 128, AT_LIST_PRICE = 132, AT_SUPPLIER = 136;
// These floats do not lie on multiples of 4, one more reason to go through put_float and get_float
// instead of a pointer cast.
constexpr int AT_LABOUR = 142, AT_MATERIAL = 146, AT_PRICE_MODE = 150;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of a number text (blanks around it allowed), or none.
std::optional<int32_t> number_value(const char* p, size_t n) {
  size_t b = 0, e = n;
  while (b < e && p[b] == ' ') ++b;
  while (e > b && (p[e - 1] == ' ' || p[e - 1] == '\0')) --e;
  // A field of blanks is no number, not 0, so that owner_tag_of can try its next source.
  if (b == e) return std::nullopt;
  int32_t v = 0;
  for (size_t i = b; i < e; ++i) {
    // One other character, a sign or a blank between digits included, makes the whole text no
    // number.
    if (!is_digit(p[i])) return std::nullopt;
    // There is no overflow check: the calls below pass at most 6 characters, so the value ends at
    // 999999. A field of 10 digits could overflow.
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

}  // namespace

// Cuts text that is too long and pads short text with blanks. No terminating zero is written, so
// dst must be read by its width.
void fill_text(char* dst, size_t width, std::string_view src) {
  size_t n = src.size() < width ? src.size() : width;
  std::memcpy(dst, src.data(), n);
  std::memset(dst + n, ' ', width - n);
}

// The string keeps the full width, trailing blanks included.
std::string field_text(const char* src, size_t width) { return std::string(src, width); }

// A line starts with one blank text block, because encoding and decoding use texts.front() without
// asking whether there is one.
OrderLine::OrderLine() {
  blank(article_number);
  blank(unit);
  blank(position_text);
  blank(supplier_number);
  TextBlock t;
  blank(t.text);
  texts.push_back(t);
}

OrderDefaults::OrderDefaults() { blank(next_order_number); }

OrderHeader::OrderHeader() {
  blank(order_number);
  blank(invoice_number);
  blank(customer_number);
  blank(engineer_number);
  blank(architect_number);
  for (auto& n : further_numbers) blank(n);
  blank(salutation);
  blank(first_name);
  for (auto& l : address_lines) blank(l);
  blank(site_name);
  for (auto& l : site_lines) {
    // Forty blanks with a zero behind them, so these lines can also be read as C strings.
    blank(l, 40);
    l[40] = 0;
  }
  blank(site_text);
  blank(reference1);
  blank(reference_date1);
  blank(reference2);
  blank(reference_date2);
  blank(payment_text);
}

// Needs four readable bytes at c but no terminating zero. Blanks count: "TIT " is found, "TIT"
// followed by a zero is not and becomes an item.
int16_t line_kind_of(const char* c) {
  struct Code {
    const char* code;
    int16_t kind;
  };
  // In the order the first character selects them.
  static const Code codes[] = {
      {"ALT ", KIND_ALT},          {"ATIT", KIND_ALT_TITLE},
      {"BA  ", KIND_BLOCK_START},  {"BE  ", KIND_BLOCK_END},
      {"BAZ ", KIND_BLOCK_RESET},  {"BZU ", KIND_BLOCK_SURCHARGE},
      {"BZM ", KIND_BLOCK_MATERIAL_SURCHARGE}, {"BZW ", KIND_BLOCK_SURCHARGE_W},
      {"GBA ", KIND_GROUP_START},  {"GBE ", KIND_GROUP_END},
      {"IZA ", KIND_INCLUSIVE_START}, {"IZE ", KIND_INCLUSIVE_END},
      {"LEIS", KIND_SERVICE},      {"LOHN", KIND_LABOUR},
      {"SEIT", KIND_PAGE},         {"SENR", KIND_PAGE_NUMBER},
      {"SOND", KIND_SPECIAL},      {"TIT ", KIND_TITLE},
      {"TEXT", KIND_TEXT},         {"ZWN ", KIND_SUBTOTAL_NET},
      {"ZWB ", KIND_SUBTOTAL},     {"ZU  ", KIND_SURCHARGE},
  };
  for (const Code& k : codes)
    if (std::memcmp(c, k.code, 4) == 0) return k.kind;
  return KIND_ITEM;
}

// Decides which lines group_take_line adds up. The second range relies on the surcharge kinds
// having neighbouring numbers; block reset and inclusive end lie outside it and are named one by
// one.
bool kind_is_recalculated(int16_t kind) {
  return (kind > KIND_EMPTY && kind < KIND_TEXT) || kind == KIND_BLOCK_RESET || kind == KIND_INCLUSIVE_END ||
         (kind >= KIND_SURCHARGE && kind <= KIND_INCLUSIVE_START);
}

void reset_order_sums(OrderHeader& h) {
  for (auto& t : h.title_sums) t = TitleSums{};
  h.sums = OrderSums{};
  // The running sums and an open inclusive percentage go too; otherwise a start line left without
  // its end would carry over into the next run.
  h.running_material = h.running_labour = 0;
  h.inclusive_percent = 0;
  h.surcharge_lines = 0;
}

void reset_numbering(OrderHeader& h) {
  h.title_counter = h.numbering_title = h.position_counter = 0;
  h.group_open = h.group_first_pending = false;
}

void init_order_header(OrderHeader& h, const OrderDefaults& d) {
  // Everything the header held is lost here, so the defaults below have to come after it.
  h = OrderHeader{};
  std::memcpy(h.order_number, d.next_order_number, sizeof h.order_number);
  // The two overheads are added together, not put one on the other: 0.50 with 10 % and 20 % gives
  // 0.50 + 0.15 = 0.65.
  double rate = round_cents(d.base_minute_rate + (d.overhead1 + d.overhead2) * d.base_minute_rate * 0.01);
  // The values are matched by position, so their order must follow the members of TitleParams.
  for (auto& t : h.titles) t = TitleParams{d.labour_surcharge, d.material_surcharge, rate, d.material_cost};
  // The basis picks one of a line's five prices, so it is held within 0-4: -1 becomes 0 and 7
  // becomes 4.
  h.price_basis = static_cast<int16_t>(d.price_basis < 0 ? 0 : d.price_basis > 4 ? 4 : d.price_basis);
  h.vat_percent = d.vat_percent;
  h.line_figures_percent = d.line_figures_percent;
  h.numbering_mode = '2';
  h.lump_sum_flag = 'N';
  h.calculation_level = 1;
}

// Can be called repeatedly, as a document already ending in an empty line is left alone. The new
// line takes over the title of the line before it.
void ensure_trailing_empty_line(OrderDocument& doc) {
  if (doc.lines.empty() || doc.lines.back().kind != KIND_EMPTY) {
    OrderLine empty;
    empty.title_number = doc.lines.empty() ? 0 : doc.lines.back().title_number;
    doc.lines.push_back(empty);
  }
}

// Lists the text blocks in document order as pairs of line and block index. Inserting or removing
// a line or block makes the list out of date.
std::vector<TextBlockRef> text_block_chain(const OrderDocument& doc) {
  std::vector<TextBlockRef> chain;
  for (size_t l = 0; l < doc.lines.size(); ++l)
    for (size_t b = 0; b < doc.lines[l].texts.size(); ++b) chain.push_back({l, b});
  return chain;
}

// Gives one line its title and position from the counters in the header and moves them on. Mode
// '1' writes title and position, as in 02.003; mode '2' writes one running number such as 0012.
// Other modes count without writing a number. Returns -1 when a title is refused, else 0.
int renumber_line(OrderHeader& h, OrderLine& line) {
  char text[16];
  // Copies the full width of the field, so each format below pads its text with blanks to 7
  // characters.
  auto set_position = [&](const char* t) { std::memcpy(line.position_text, t, sizeof line.position_text); };
  const char mode = h.numbering_mode;
  const int16_t k = line.kind;
  if (k == KIND_TITLE || k == KIND_ALT_TITLE) {
    // No title slot is left: the line joins the last title, and the counters stay as they are.
    if (h.title_counter >= LAST_TITLE) {
      line.title_number = h.numbering_title;
      if (mode == '1' || mode == '2') blank(line.position_text);
      return -1;
    }
    ++h.title_counter;
    h.numbering_title = h.title_counter;
    if (mode != '2') h.position_counter = 0;  // running numbers go on across titles
    line.title_number = h.numbering_title;
    if (mode == '1') {
      std::snprintf(text, sizeof text, "%02d     ", h.title_counter);
      set_position(text);
    } else if (mode == '2') {
      blank(line.position_text);
    }
    return 0;
  }
  // The alternative kinds stop one short of KIND_SPECIAL plus the offset, so that kind gets no
  // number.
  bool numbered = (k >= KIND_ITEM && k <= KIND_SPECIAL) ||
                  (k >= KIND_ITEM + KIND_ALTERNATIVE_OFFSET && k <= KIND_SPECIAL - 1 + KIND_ALTERNATIVE_OFFSET) ||
                  (k >= KIND_SURCHARGE && k <= KIND_BLOCK_SURCHARGE_W);
  if (numbered) {
    line.title_number = h.numbering_title;
    // A group counts as one position: its first numbered line takes the number and the rest get a
    // blank field. Three lines in a group show as 0004, blank, blank.
    if (!h.group_open || h.group_first_pending) {
      ++h.position_counter;
      if (mode == '1') {
        // The remainders keep the text within its width; position 1000 shows as 000 while the
        // counter itself goes on.
        std::snprintf(text, sizeof text, "%02d.%03d ", h.numbering_title % 100, h.position_counter % 1000);
        set_position(text);
      } else if (mode == '2') {
        std::snprintf(text, sizeof text, "%04d   ", h.position_counter % 10000);
        set_position(text);
      }
      h.group_first_pending = false;
    } else {
      blank(line.position_text);
    }
    return 0;
  }
  if (k == KIND_GROUP_START) {
    h.group_open = true;
    h.group_first_pending = true;
  } else if (k == KIND_GROUP_END) {
    h.group_open = false;
    h.group_first_pending = false;
  }
  // Text, page and group lines, among others, show no position, and their title number is left as
  // it was.
  blank(line.position_text);
  return 0;
}

int renumber_lines(OrderDocument& doc) {
  // Mode '0' or a lower character leaves the positions and counters untouched.
  if (doc.header.numbering_mode <= '0') return 0;
  reset_numbering(doc.header);
  int refused = 0;
  for (OrderLine& l : doc.lines)
    if (renumber_line(doc.header, l) != 0) ++refused;
  return refused;
}

// Makes the number that marks a record as belonging to one order; read_order_chain compares it on
// each record. Blanks and leading zeros do not count, so "001234" and "1234  " both give 1234. An
// order number starting with 'R' tries the invoice number first, then its own five remaining
// characters.
int32_t owner_tag_of(const char* order_number, const char* invoice_number) {
  if (order_number[0] == 'R') {
    if (auto v = number_value(invoice_number, 6)) return *v;
    if (auto v = number_value(order_number + 1, 5)) return *v;
  } else if (auto v = number_value(order_number, 6)) {
    return *v;
  }
  // FNV-1a over the six characters, with the sign bit set: never a number.
  uint32_t h = 2166136261u;
  // The characters are hashed as they stand, blanks and case included. Two different texts can
  // still come out with the same tag.
  for (int i = 0; i < 6; ++i) h = (h ^ uint8_t(order_number[i])) * 16777619u;
  return static_cast<int32_t>(h | 0x80000000u);
}

void encode_line_record(const OrderLine& l, int32_t tag, uint8_t* rec) {
  // The link has to be filled in once the next record's number is known: read_order_chain takes a
  // 0 as a broken chain, except in the last record.
  put32(rec + AT_LINK, 0);
  put32(rec + AT_TAG, static_cast<uint32_t>(tag));
  std::memcpy(rec + AT_ARTICLE, l.article_number, 15);
  // Holds the first text block; the others need a continuation record each.
  std::memcpy(rec + AT_TEXT, l.texts.front().text, TEXT_BLOCK_WIDTH);
  std::memcpy(rec + AT_UNIT, l.unit, 4);
  std::memcpy(rec + AT_POSITION, l.position_text, 7);
  put_float(rec + AT_QUANTITY, l.quantity);
  put_float(rec + AT_MINUTES, l.minutes);
  for (int i = 0; i < 5; ++i) put_float(rec + AT_PRICES + 4 * i, l.prices[i]);
  put_float(rec + AT_MEASURED_TOTAL, l.measured_total);
  put_float(rec + AT_MEASURED_CURRENT, l.measured_current);
  put16(rec + AT_KIND, l.kind);
  put16(rec + AT_PRICE_INDEX, l.price_index);
  put16(rec + AT_TITLE, l.title_number);
  put16(rec + AT_JUMBO, l.jumbo_record);
  put_float(rec + AT_DISCOUNT, l.article_discount_percent);
  put_float(rec + AT_LIST_PRICE, l.list_price);
  std::memcpy(rec + AT_SUPPLIER, l.supplier_number, 5);
  put_float(rec + AT_LABOUR, l.labour_price);
  put_float(rec + AT_MATERIAL, l.material_price);
  rec[AT_PRICE_MODE] = uint8_t(l.price_mode);
}

// Sets just these four fields and leaves the other bytes of rec as they were. The tag is among
// those, and read_order_chain checks it on continuation records too, so the caller has to provide
// it.
void encode_continuation_record(const OrderLine& l, const TextBlock& block, uint8_t* rec) {
  put32(rec + AT_LINK, 0);
  std::memcpy(rec + AT_ARTICLE, l.article_number, 15);
  std::memcpy(rec + AT_TEXT, block.text, TEXT_BLOCK_WIDTH);
  put16(rec + AT_KIND, KIND_CONTINUATION);
}

void decode_line_record(const uint8_t* rec, OrderLine& l) {
  // Clears what the line held before and leaves one text block to copy into.
  l = OrderLine{};
  std::memcpy(l.article_number, rec + AT_ARTICLE, 15);
  std::memcpy(l.texts.front().text, rec + AT_TEXT, TEXT_BLOCK_WIDTH);
  std::memcpy(l.unit, rec + AT_UNIT, 4);
  std::memcpy(l.position_text, rec + AT_POSITION, 7);
  l.quantity = get_float(rec + AT_QUANTITY);
  l.minutes = get_float(rec + AT_MINUTES);
  for (int i = 0; i < 5; ++i) l.prices[i] = get_float(rec + AT_PRICES + 4 * i);
  l.measured_total = get_float(rec + AT_MEASURED_TOTAL);
  l.measured_current = get_float(rec + AT_MEASURED_CURRENT);
  l.kind = get16(rec + AT_KIND);
  l.price_index = get16(rec + AT_PRICE_INDEX);
  l.title_number = get16(rec + AT_TITLE);
  l.jumbo_record = get16(rec + AT_JUMBO);
  l.article_discount_percent = get_float(rec + AT_DISCOUNT);
  l.list_price = get_float(rec + AT_LIST_PRICE);
  std::memcpy(l.supplier_number, rec + AT_SUPPLIER, 5);
  l.labour_price = get_float(rec + AT_LABOUR);
  l.material_price = get_float(rec + AT_MATERIAL);
  l.price_mode = char(rec[AT_PRICE_MODE]);
}

int32_t record_link(const uint8_t* rec) { return static_cast<int32_t>(get32(rec + AT_LINK)); }
int32_t record_tag(const uint8_t* rec) { return static_cast<int32_t>(get32(rec + AT_TAG)); }
int16_t record_kind(const uint8_t* rec) { return get16(rec + AT_KIND); }

// Follows the links from `first` and hands over each line once its text blocks are complete. That
// shows only when the next line record or the end comes, so the line waits in `pending` until
// then.
ChainEnd read_order_chain(int32_t first, int32_t last, int32_t tag, long max_records, const ChainReader& read,
                          const std::function<void(OrderLine&&)>& take) {
  std::optional<OrderLine> pending;
  // The returns below go through here, so the last line read is handed over even when the chain
  // breaks off.
  auto finish = [&](ChainEnd e) {
    if (pending) take(std::move(*pending));
    return e;
  };
  uint8_t rec[LINE_RECORD_SIZE];
  int32_t n = first;
  for (long count = 0;; ++count) {
    // The record limit also ends a chain whose links run in a circle.
    if (n <= 0 || count >= max_records) return finish(ChainEnd::BROKEN);
    if (read(n, rec) != 0) return finish(ChainEnd::READ_ERROR);
    // Checked before the kind, so that another order's record is never taken as a line, text block
    // or end of this one.
    if (record_tag(rec) != tag) return finish(ChainEnd::FOREIGN_OWNER);
    int16_t kind = record_kind(rec);
    if (kind == KIND_EMPTY) return finish(ChainEnd::END_RECORD);
    if (kind == KIND_CONTINUATION) {
      // A text block with no line before it has nothing to belong to.
      if (!pending) return finish(ChainEnd::BROKEN);
      TextBlock b;
      std::memcpy(b.text, rec + AT_TEXT, TEXT_BLOCK_WIDTH);
      pending->texts.push_back(b);
    } else {
      if (pending) take(std::move(*pending));
      pending.emplace();
      decode_line_record(rec, *pending);
      pending->completed = 1;
    }
    // Checked after the record was taken in, so `last` itself still counts, and its link is not
    // followed.
    if (n == last) return finish(ChainEnd::LAST_RECORD);
    n = record_link(rec);
  }
}

// Adds up the lines between a group's start and end and writes the unit prices into the end line.
// The first line counted sets the group's quantity: 2 × 10.00 and 4 × 5.00 make 40.00, or 20.00 a
// unit for a quantity of 2.
void group_take_line(GroupSums& g, OrderLine& line) {
  if (line.kind == KIND_GROUP_START) {
    // Groups do not nest: a start within an open group drops what was collected.
    g = GroupSums{};
    g.open = true;
    return;
  }
  if (line.kind == KIND_GROUP_END) {
    if (!g.open) return;
    // A group without counted lines, or with quantity 0, gets prices of 0 instead of a division by
    // zero.
    bool divisible = g.quantity_taken && g.quantity != 0.0f;
    line.material_price = float(divisible ? round_cents(g.material / double(g.quantity)) : 0.0);
    line.labour_price = float(divisible ? round_cents(g.labour / double(g.quantity)) : 0.0);
    line.quantity = g.quantity_taken ? g.quantity : 0.0f;
    g = GroupSums{};
    return;
  }
  if (!g.open || !kind_is_recalculated(line.kind)) return;
  if (!g.quantity_taken) {
    g.quantity = line.quantity;
    g.quantity_taken = true;
  }
  // Rounded line by line, as recalculate_line does, so the group agrees with the sum of its lines.
  g.material += round_cents(double(line.material_price) * double(line.quantity));
  g.labour += round_cents(double(line.labour_price) * double(line.quantity));
}

// Stores the title's four parameters in the price fields; title_params_from_line reads them back,
// so both must keep the same order. The fifth price is not touched.
void title_params_into_line(const OrderHeader& h, OrderLine& line) {
  const TitleParams& tp = h.titles[title_slot(line.title_number)];
  line.prices[0] = float(tp.labour_surcharge);
  line.prices[1] = float(tp.material_surcharge);
  line.prices[2] = float(tp.minute_rate);
  line.prices[3] = float(tp.material_cost);
}

void title_params_from_line(OrderHeader& h, const OrderLine& line) {
  TitleParams& tp = h.titles[title_slot(line.title_number)];
  tp.labour_surcharge = line.prices[0];
  tp.material_surcharge = line.prices[1];
  // A rate or material cost of 0 counts as not set and is taken from title slot 0, whereas a
  // surcharge of 0 stays 0.
  tp.minute_rate = line.prices[2] != 0.0f ? double(line.prices[2]) : h.titles[0].minute_rate;
  tp.material_cost = line.prices[3] != 0.0f ? double(line.prices[3]) : h.titles[0].material_cost;
}

}  // namespace calc
