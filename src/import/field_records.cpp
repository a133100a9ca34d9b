// The semicolon-separated records of DATANORM 4 and 5. Field [0] is the
// record letter; missing trailing fields count as empty, more fields than
// the kind has fail the record (a stray ';' has shifted them).
#include <vector>

#include "import/record_fields.h"
#include "import/record_parsers.h"

namespace importer {

namespace {

// The views point into the line that was split, so a value that outlives the parse has to be
// copied into a string, as the readers do.
struct Fields {
  std::vector<std::string_view> f;
  // An index past the end gives an empty view, so the readers can address fixed positions on a
  // short record without testing its size.
  std::string_view operator[](size_t i) const { return i < f.size() ? f[i] : std::string_view(); }
  // Blank becomes ' ' and anything longer than one character '?'. In price_kind, for one, "12" is
  // then reported as a bad code instead of being taken for 1.
  char letter(size_t i) const {
    std::string_view t = trim((*this)[i]);
    return t.size() == 1 ? t[0] : t.empty() ? ' ' : '?';
  }
};

std::optional<double> number(const Fields& f, size_t i, int decimals, FieldCheck& check, const char* field) {
  double v = 0;
  NumberResult r = parse_number(f[i], decimals, v, true);
  return checked_number(r, v, check, field);
}

// checked_number only decides here whether there is a valid number, hence the constant 0; the
// integer itself comes from v, which parse_whole fills.
std::optional<int> whole(const Fields& f, size_t i, FieldCheck& check, const char* field) {
  int v = 0;
  auto n = checked_number(parse_whole(f[i], v), 0, check, field);
  if (!n) return std::nullopt;
  return v;
}

// Fields beyond `count` may only be empty (the trailing ';').
void check_count(const Fields& f, size_t count, FieldCheck& check) {
  for (size_t i = count; i < f.f.size(); ++i)
    if (!trim(f.f[i]).empty()) {
      check.fail(ErrorCode::TooManyFields, "Feldanzahl");
      return;
    }
}

std::string optional_key(std::string_view s) { return folded_key(trim(s)); }

void read_header(const Fields& f, HeaderRecord& h) {
  h.version = std::string(trim(f[1]));
  std::string_view date = trim(f[3]);
  // The date is written year first: "20240315" is passed on as "15", "03", "24". Any other length
  // leaves the date empty.
  if (date.size() == 8) h.date = header_date(date.substr(6, 2), date.substr(4, 2), date.substr(2, 2));
  h.currency = std::string(trim(f[4]));
  // Header texts run from field 5 to the end without a limit. Empty ones are dropped, so an
  // entry's index in texts does not tell its field.
  for (size_t i = 5; i < f.f.size(); ++i) {
    std::string_view t = trim_right(f[i]);
    if (!t.empty()) h.texts.emplace_back(t);
  }
}

// Returns 0 both for a blank code and after reporting a bad one; only check tells the two apart.
int price_kind(char c, bool v5, FieldCheck& check) {
  if (c >= '1' && c <= '3') return c - '0';
  if (v5 && c == '9') return 0;  // price on request: no valid price
  if (c != ' ') check.fail(ErrorCode::BadCode, "Preiskennzeichen");
  return 0;
}

// Reading goes on after a failed field, so on false the record may be partly filled. Only
// check.failed decides the result.
bool read_article_v4(const Fields& f, ArticleRecord& a, FieldCheck& check) {
  check_count(f, 13, check);
  if (!article_action(f.letter(1), a.action)) check.fail(ErrorCode::BadCode, "Verarbeitungskennzeichen");
  a.number = optional_key(f[2]);
  if (a.number.empty()) check.fail(ErrorCode::MissingKey, "Artikelnummer");
  a.text_flag = whole(f, 3, check, "Textkennzeichen");
  a.text1 = field_text(f[4]);
  a.text2 = field_text(f[5]);
  a.price_kind = price_kind(f.letter(6), false, check);
  // The field holds a code, not a quantity: 2 selects UNITS[2], so the price is per 100. Without a
  // code price_unit stays empty and the stored unit is kept.
  if (auto u = whole(f, 7, check, "Preiseinheit")) {
    static constexpr int UNITS[4] = {1, 10, 100, 1000};
    if (*u >= 0 && *u <= 3) a.price_unit = UNITS[*u];
    else check.fail(ErrorCode::BadPriceUnit, "Preiseinheit");
  }
  a.unit = field_text(trim(f[8]));
  a.price = number(f, 9, 2, check, "Preis");
  if (auto g = field_text(trim(f[10]))) a.discount_group = folded_key(*g);
  if (auto g = field_text(trim(f[11]))) a.product_group = folded_key(*g);
  a.text_number = field_text(trim(f[12]));
  return !check.failed;
}

// Field positions differ from version 4: there is no text flag, so both texts sit one field
// earlier, and the text number is the last of the 24 fields. Fields 9 to 22 are accepted but not
// read.
bool read_article_v5(const Fields& f, ArticleRecord& a, FieldCheck& check) {
  check_count(f, 24, check);
  if (!article_action(f.letter(1), a.action)) check.fail(ErrorCode::BadCode, "Verarbeitungskennzeichen");
  a.number = optional_key(f[2]);
  if (a.number.empty()) check.fail(ErrorCode::MissingKey, "Artikelnummer");
  a.text1 = field_text(f[3]);
  a.text2 = field_text(f[4]);
  a.unit = field_text(trim(f[5]));
  // The price unit is the quantity itself; 0 means per one.
  if (auto u = whole(f, 6, check, "Preiseinheit")) a.price_unit = *u == 0 ? 1 : *u;
  char kind = f.letter(7);
  a.price_kind = price_kind(kind, true, check);
  // With kind 9 the price field is not even parsed, so price stays empty and its content cannot
  // fail the record.
  if (kind != '9') a.price = number(f, 8, 2, check, "Preis");
  a.text_number = field_text(trim(f[23]));
  return !check.failed;
}

bool read_supplement(const Fields& f, SupplementRecord& b, FieldCheck& check) {
  check_count(f, 16, check);
  b.action = text_action(f.letter(1));
  b.number = optional_key(f[2]);
  if (b.number.empty()) check.fail(ErrorCode::MissingKey, "Artikelnummer");
  if (auto m = field_text(trim(f[3]))) b.matchcode = folded_key(*m);
  if (auto n = field_text(trim(f[4]))) b.alternative_number = folded_key(*n);
  if (auto w = whole(f, 6, check, "Gewichtseinheit")) {
    static constexpr int BASES[3] = {1, 100, 1000};
    if (*w >= 0 && *w <= 2) b.weight_basis = BASES[*w];
    else check.fail(ErrorCode::BadCode, "Gewichtseinheit");
  }
  b.raw_material_key = whole(f, 7, check, "Rohstoffkennzahl");
  b.raw_material_value = number(f, 8, 2, check, "Rohstoffgewicht");
  b.ean = field_text(trim(f[9]));
  if (auto g = field_text(trim(f[11]))) b.product_group = folded_key(*g);
  b.packing_quantity = whole(f, 13, check, "Verpackungsmenge");
  return !check.failed;
}

// A text half: line number, sub-flag F/T/E, module number, text.
void text_half(const Fields& f, size_t at, TextRecord& t, FieldCheck& check) {
  char flag = f.letter(at + 1);
  auto line = whole(f, at, check, "Zeilennummer");
  if (flag == 'T' || flag == 'E') {
    std::string module(trim(f[at + 2]));
    if (module.empty()) check.fail(ErrorCode::MissingKey, "Textbausteinnummer");
    else t.lines.push_back({line.value_or(0), {}, module});
    return;
  }
  if (flag != 'F' && flag != ' ') {
    check.fail(ErrorCode::BadCode, "Textkennzeichen");
    return;
  }
  std::string_view text = trim_right(f[at + 3]);
  // A numbered line with no text is kept as a blank line; a half with neither number nor text adds
  // nothing.
  if (line || !text.empty()) t.lines.push_back({line.value_or(0), std::string(text), {}});
}

bool read_article_text(const Fields& f, TextRecord& t, FieldCheck& check) {
  check_count(f, 11, check);
  t.action = text_action(f.letter(1));
  t.key = optional_key(f[2]);
  if (t.key.empty()) check.fail(ErrorCode::MissingKey, "Artikelnummer");
  text_half(f, 3, t, check);
  text_half(f, 7, t, check);
  return !check.failed;
}

bool is_digits(std::string_view s) {
  s = trim(s);
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

bool read_text_module_v4(const Fields& f, TextRecord& t, FieldCheck& check) {
  t.action = text_action(f.letter(1));
  t.key.assign(trim(f[2]));
  if (t.key.empty()) check.fail(ErrorCode::MissingKey, "Textnummer");
  char flag = f.letter(4);
  // In the D layout field 3 is the line number and field 4 the flag; in the layout below field 4
  // is itself a line number. "1" followed by "F" therefore selects the D layout. A blank flag does
  // not, although text_half would accept it, because field 4 may be blank in both.
  if (is_digits(f[3]) && (flag == 'F' || flag == 'T' || flag == 'E')) {
    // Some producers write text modules in the layout of D records.
    check_count(f, 11, check);
    text_half(f, 3, t, check);
    text_half(f, 7, t, check);
    return !check.failed;
  }
  check_count(f, 10, check);
  for (size_t at : {size_t(4), size_t(7)}) {
    auto line = whole(f, at, check, "Zeilennummer");
    std::string_view text = trim_right(f[at + 2]);
    if (line || !text.empty()) t.lines.push_back({line.value_or(0), std::string(text), {}});
  }
  return !check.failed;
}

// DATANORM 5: one line per record, ordered by block and line number.
bool read_text_module_v5(const Fields& f, TextRecord& t, FieldCheck& check) {
  check_count(f, 6, check);
  t.action = text_action(f.letter(1));
  t.key.assign(trim(f[2]));
  if (t.key.empty()) check.fail(ErrorCode::MissingKey, "Textnummer");
  int block = whole(f, 3, check, "Blocknummer").value_or(0);
  int line = whole(f, 4, check, "Zeilennummer").value_or(0);
  // Block and line make one sortable number.
  if (block > 20000 || line > 99999) {
    // The limits keep the sum within an int, at most 20000 * 100000 + 99999 = 2000099999, and stop
    // a line number from running into the next block.
    check.fail(ErrorCode::OutOfRange, "Zeilennummer");
    return false;
  }
  t.lines.push_back({block * 100000 + line, std::string(trim_right(f[5])), {}});
  return !check.failed;
}

void discount(const Fields& f, size_t at, PriceBlock& b, FieldCheck& check) {
  // Percent in hundredths, multiplier in thousandths, surcharge in whole
  // percent.
  auto value = [&](char kind) { return number(f, at + 1, kind == '1' ? 2 : kind == '2' ? 3 : 0, check, "Rabattwert"); };
  // value is handed over as a function because the decimals depend on the kind: 5500 as percent
  // gives 55, 850 as multiplier 0.85, 5 as surcharge 5.
  add_discount(f.letter(at), trim(f[at + 1]), value, b, check);
}

bool read_price_change(const Fields& f, PriceChangeRecord& p, FieldCheck& check) {
  check_count(f, 29, check);
  char action = f.letter(1);
  if (action == 'A' || action == 'P' || action == ' ') p.action = Action::Change;
  else check.fail(ErrorCode::BadCode, "Verarbeitungskennzeichen");
  // A block is nine fields: number, price kind, price and three pairs of discount kind and value.
  // Three blocks after the first two fields make 2 + 27 = 29.
  for (size_t at : {size_t(2), size_t(11), size_t(20)}) {
    PriceBlock b;
    b.number = optional_key(f[at]);
    // A block without a number is passed over unread, so its other fields cannot fail the record
    // and later blocks still count.
    if (b.number.empty()) continue;
    b.price_kind = price_kind(f.letter(at + 1), false, check);
    b.price = number(f, at + 2, 2, check, "Preis");
    for (size_t d : {at + 3, at + 5, at + 7}) discount(f, d, b, check);
    p.blocks.push_back(std::move(b));
  }
  if (p.blocks.empty()) check.fail(ErrorCode::MissingKey, "Artikelnummer");
  return !check.failed;
}

bool read_product_group(const Fields& f, ProductGroupRecord& g, FieldCheck& check) {
  check_count(f, 6, check);
  g.code = optional_key(f[2]);
  g.name = field_text(f[3]);
  if (auto s = field_text(trim(f[4]))) g.sub_code = folded_key(*s);
  g.sub_name = field_text(f[5]);
  // A line may give only a subgroup; it fails when both codes are missing.
  if (g.code.empty() && !g.sub_code) check.fail(ErrorCode::MissingKey, "Warengruppe");
  return !check.failed;
}

bool read_discount_group(const Fields& f, DiscountGroupRecord& g, FieldCheck& check) {
  check_count(f, 6, check);
  g.code = optional_key(f[2]);
  if (g.code.empty()) check.fail(ErrorCode::MissingKey, "Rabattgruppe");
  char kind = f.letter(3);
  if (kind == '1' || kind == '2' || kind == '3') {
    if (auto v = number(f, 4, kind == '2' ? 3 : 2, check, "Rabattwert")) {
      if (kind == '1') g.percent = *v;
      else if (kind == '2') g.multiplier = multiplier_factor(*v);
      else g.surcharge = *v;
    }
  } else if (kind != ' ') {
    check.fail(ErrorCode::BadCode, "Rabattart");
  }
  g.name = field_text(f[5]);
  return !check.failed;
}

}  // namespace

// True means the line was read or deliberately skipped, with r.kind telling which; false means a
// field failed and r may be incomplete.
bool parse_field_record(std::string_view line, Layout version, Record& r, RecordError& error) {
  clear_record(r);
  // One vector per thread is reused, which saves allocating it anew for each line; its views are
  // only good during this call.
  thread_local Fields f;
  split_fields(line, f.f);
  r.letter = line.empty() ? ' ' : line[0];
  FieldCheck check{&error};
  bool v5 = version == Layout::V5;
  switch (r.letter) {
    case 'V':
      r.kind = RecordKind::Header;
      read_header(f, r.header);
      return true;
    case 'A':
      r.kind = RecordKind::Article;
      return v5 ? read_article_v5(f, r.article, check) : read_article_v4(f, r.article, check);
    case 'B':
      if (v5) {
        r.kind = RecordKind::Withdrawal;
        r.withdrawal.action = text_action(f.letter(1));
        r.withdrawal.number = optional_key(f[2]);
        if (r.withdrawal.number.empty()) check.fail(ErrorCode::MissingKey, "Artikelnummer");
        return !check.failed;
      }
      r.kind = RecordKind::Supplement;
      return read_supplement(f, r.supplement, check);
    case 'D':
      // The DATANORM 5 dimension text has no established layout.
      if (v5) break;
      r.kind = RecordKind::ArticleText;
      return read_article_text(f, r.text, check);
    case 'T':
    case 'E':
      r.kind = RecordKind::TextModule;
      return v5 ? read_text_module_v5(f, r.text, check) : read_text_module_v4(f, r.text, check);
    case 'P':
      // Nor has the DATANORM 5 price record.
      if (v5) break;
      r.kind = RecordKind::PriceChange;
      return read_price_change(f, r.price_change, check);
    case 'S': r.kind = RecordKind::ProductGroup; return read_product_group(f, r.product_group, check);
    case 'R': r.kind = RecordKind::DiscountGroup; return read_discount_group(f, r.discount_group, check);
    default: break;
  }
  // Unknown letters and the version 5 records without a layout end here. They are no error;
  // r.letter tells which was skipped.
  r.kind = RecordKind::Skipped;
  return true;
}

}  // namespace importer
