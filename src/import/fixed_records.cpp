// The fixed-column DATANORM records (lines of up to 130 characters,
// offsets from the record letter at 0).
#include "import/record_fields.h"
#include "import/record_parsers.h"

namespace importer {

namespace {

// Columns past the end of a short line read as blank, the same as a code that was left empty.
char column_char(std::string_view line, size_t offset) {
  return column_present(line, offset) ? line[offset] : ' ';
}

bool read_header(std::string_view line, HeaderRecord& h) {
  // The six digits are day, month, year: "150324" gives "15", "03", "24". Six blanks leave the
  // date empty.
  if (!trim(column(line, 2, 6)).empty()) h.date = header_date(column(line, 2, 2), column(line, 4, 2), column(line, 6, 2));
  std::string_view version = column(line, 123, 2);
  // A DATANORM 4 header keeps version and currency in the last columns of
  // the third text.
  bool v4 = version == "04" || version == "05";
  // The third text starts at 88; with 35 characters it ends just before the version at 123, with
  // 40 it fills the columns up to 127. Blank texts are added as well, so there are always three
  // entries.
  for (size_t off : {size_t(8), size_t(48), size_t(88)})
    h.texts.emplace_back(trim_right(column(line, off, v4 && off == 88 ? 35 : 40)));
  if (v4) {
    h.version = std::string(version);
    h.currency = std::string(trim(column(line, 125, 3)));
  }
  return true;
}

// Codes, texts and amounts sit at fixed offsets, so nothing is split. As in the semicolon records,
// reading goes on after a failed field, and on false the article may be partly filled.
bool read_article(std::string_view line, ArticleRecord& a, FieldCheck& check) {
  if (!article_action(column_char(line, 1), a.action)) check.fail(ErrorCode::BadCode, "Verarbeitungskennzeichen");
  a.number = folded_key(column(line, 2, 15));
  if (a.number.empty()) check.fail(ErrorCode::MissingKey, "Artikelnummer");
  a.text1 = column_text(line, 19, 40);
  a.text2 = column_text(line, 59, 40);
  char kind = column_char(line, 99);
  if (kind >= '1' && kind <= '3') a.price_kind = kind - '0';
  else if (kind != ' ') check.fail(ErrorCode::BadCode, "Preiskennzeichen");
  char unit = column_char(line, 100);
  static constexpr int UNITS[4] = {1, 10, 100, 1000};
  // The digit is an index: '2' gives UNITS[2] = 100, so the price is per 100 units. A blank leaves
  // price_unit empty.
  if (unit >= '0' && unit <= '3') a.price_unit = UNITS[unit - '0'];
  else if (unit != ' ') check.fail(ErrorCode::BadPriceUnit, "Preiseinheit");
  a.unit = column_text(line, 101, 4);
  // Eight columns with two implied decimals: "00012550" is 125.50.
  a.price = column_number(line, 105, 8, 2, check, "Preis");
  a.discount_group = column_text(line, 113, 4);
  a.product_group = column_text(line, 117, 3);
  a.text_number = column_text(line, 120, 8);
  return !check.failed;
}

bool read_supplement(std::string_view line, SupplementRecord& b, FieldCheck& check) {
  b.action = text_action(column_char(line, 1));
  b.number = folded_key(column(line, 2, 15));
  if (b.number.empty()) check.fail(ErrorCode::MissingKey, "Artikelnummer");
  if (auto m = column_text(line, 17, 15)) b.matchcode = folded_key(*m);
  char basis = column_char(line, 53);
  static constexpr int BASES[3] = {1, 100, 1000};
  if (basis >= '0' && basis <= '2') b.weight_basis = BASES[basis - '0'];
  else if (basis != ' ') check.fail(ErrorCode::BadCode, "Gewichtseinheit");
  if (auto k = column_number(line, 54, 3, 0, check, "Rohstoffkennzahl")) b.raw_material_key = int(*k);
  b.raw_material_value = column_number(line, 57, 6, 2, check, "Rohstoffgewicht");
  b.extra_text = column_text(line, 63, 15);
  return !check.failed;
}

// One half of a D record or a second text line: "F" text at text_at,
// "E"/"T" the module whose number follows the flag.
void text_half(std::string_view line, size_t flag_at, size_t text_at, TextRecord& t, FieldCheck& check) {
  char flag = column_char(line, flag_at);
  if (flag == 'F') {
    // This layout has no line numbers, so 0 is stored and the order of push_back is the order of
    // the text. A line that ends before text_at adds nothing.
    if (column_present(line, text_at)) t.lines.push_back({0, std::string(trim_right(column(line, text_at, 40))), {}});
  } else if (flag == 'E' || flag == 'T') {
    // The eight columns after the flag end right before the text: flag at 19, module at 20 to 27,
    // text at 28.
    std::string module(trim(column(line, flag_at + 1, 8)));
    if (module.empty()) check.fail(ErrorCode::MissingKey, "Textbausteinnummer");
    else t.lines.push_back({0, {}, module});
  } else if (flag != ' ') {
    check.fail(ErrorCode::BadCode, "Textkennzeichen");
  }
}

bool read_article_text(std::string_view line, TextRecord& t, FieldCheck& check) {
  t.action = text_action(column_char(line, 1));
  t.key = folded_key(column(line, 2, 15));
  if (t.key.empty()) check.fail(ErrorCode::MissingKey, "Artikelnummer");
  text_half(line, 19, 28, t, check);
  // The second half: a module reference at 70, else a free line at 79.
  char second = column_char(line, 70);
  // Only E and T go through text_half. Any other character at 70 is not judged, so a second text
  // at 79 is taken without an F and raises no bad code.
  if (second == 'E' || second == 'T') text_half(line, 70, 79, t, check);
  else if (column_present(line, 79)) t.lines.push_back({0, std::string(trim_right(column(line, 79, 40))), {}});
  return !check.failed;
}

bool read_text_module(std::string_view line, TextRecord& t, FieldCheck& check) {
  t.action = text_action(column_char(line, 1));
  t.key = std::string(trim(column(line, 2, 8)));
  if (t.key.empty()) check.fail(ErrorCode::MissingKey, "Textnummer");
  // The two texts start at the same columns as in a D record, but no flag is read, so these lines
  // cannot refer to a module.
  for (size_t off : {size_t(28), size_t(79)})
    if (column_present(line, off)) t.lines.push_back({0, std::string(trim_right(column(line, off, 40))), {}});
  return !check.failed;
}

bool read_product_group(std::string_view line, ProductGroupRecord& g, FieldCheck& check) {
  g.code = folded_key(column(line, 2, 3));
  if (g.code.empty()) check.fail(ErrorCode::MissingKey, "Warengruppe");
  g.name = column_text(line, 5, 40);
  return !check.failed;
}

bool read_discount_group(std::string_view line, DiscountGroupRecord& g, FieldCheck& check) {
  g.code = folded_key(column(line, 2, 4));
  if (g.code.empty()) check.fail(ErrorCode::MissingKey, "Rabattgruppe");
  char kind = column_char(line, 6);
  if (kind == '1' || kind == '2' || kind == '3') {
    // The four columns carry implied decimals: "5500" as percent is 55, "0850" as multiplier 0.85.
    int decimals = kind == '2' ? 3 : 2;
    if (auto v = column_number(line, 7, 4, decimals, check, "Rabattwert")) {
      if (kind == '1') g.percent = *v;
      else if (kind == '2') g.multiplier = multiplier_factor(*v);
      else g.surcharge = *v;
    }
  } else if (kind != ' ') {
    check.fail(ErrorCode::BadCode, "Rabattart");
  }
  g.name = column_text(line, 11, 40);
  return !check.failed;
}

// A discount of a price block: kind "0" names a discount group, "1" is
// percent in hundredths, "2" a multiplier and "3" a surcharge, both in
// tenths.
void block_discount(std::string_view block, size_t at, PriceBlock& p, FieldCheck& check) {
  // The decimals follow the kind, so the number is only read once add_discount passes it: "5500"
  // as percent gives 55, "0850" as multiplier 85 and "0050" as surcharge 5.
  auto value = [&](char kind) { return column_number(block, at + 1, 4, kind == '1' ? 2 : 1, check, "Rabattwert"); };
  add_discount(column_char(block, at), column(block, at + 1, 4), value, p, check);
}

bool read_price_change(std::string_view line, PriceChangeRecord& p, FieldCheck& check) {
  char action = column_char(line, 1);
  if (action == 'A' || action == 'P' || action == ' ') p.action = Action::Change;
  else check.fail(ErrorCode::BadCode, "Verarbeitungskennzeichen");
  // Three blocks of 39 columns follow the action: 2 + 39 = 41 and 41 + 39 = 80.
  for (size_t start : {size_t(2), size_t(41), size_t(80)}) {
    // Cutting the block out first lets the same offsets serve all three and keeps a read from
    // reaching into the next block.
    std::string_view block = column(line, start, 39);
    PriceBlock b;
    b.number = folded_key(column(block, 0, 15));
    if (b.number.empty()) continue;
    char kind = column_char(block, 15);
    if (kind >= '1' && kind <= '3') b.price_kind = kind - '0';
    else if (kind != ' ') check.fail(ErrorCode::BadCode, "Preiskennzeichen");
    b.price = column_number(block, 16, 8, 2, check, "Preis");
    // Each discount is one kind column and four value columns, so the last one, at 34, ends with
    // the block at 39.
    for (size_t at : {size_t(24), size_t(29), size_t(34)}) block_discount(block, at, b, check);
    p.blocks.push_back(std::move(b));
  }
  if (p.blocks.empty()) check.fail(ErrorCode::MissingKey, "Artikelnummer");
  return !check.failed;
}

}  // namespace

// The counterpart of parse_field_record without a version: B is always a supplement here. False
// means a field failed and r may be incomplete; an unknown letter gives Skipped and true.
bool parse_fixed_record(std::string_view line, Record& r, RecordError& error) {
  clear_record(r);
  r.letter = line.empty() ? ' ' : line[0];
  FieldCheck check{&error};
  switch (r.letter) {
    case 'V': r.kind = RecordKind::Header; return read_header(line, r.header);
    case 'A': r.kind = RecordKind::Article; return read_article(line, r.article, check);
    case 'B': r.kind = RecordKind::Supplement; return read_supplement(line, r.supplement, check);
    case 'D': r.kind = RecordKind::ArticleText; return read_article_text(line, r.text, check);
    case 'T':
    case 'E': r.kind = RecordKind::TextModule; return read_text_module(line, r.text, check);
    case 'S': r.kind = RecordKind::ProductGroup; return read_product_group(line, r.product_group, check);
    case 'R': r.kind = RecordKind::DiscountGroup; return read_discount_group(line, r.discount_group, check);
    case 'P': r.kind = RecordKind::PriceChange; return read_price_change(line, r.price_change, check);
    default: r.kind = RecordKind::Skipped; return true;
  }
}

}  // namespace importer
