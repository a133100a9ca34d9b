#pragma once
// The records of supplier price files as the readers hand them on: one
// plain struct per record kind, texts already in code page 437, numbers
// already scaled to what they mean (a price in currency per price unit, a
// discount in percent, a multiplier as a factor). A field the record does
// not carry is an empty optional, so that a change keeps the stored value.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace importer {

// How a file's records are laid out. Fixed: the old fixed-column DATANORM
// records; V4/V5: the semicolon-separated DATANORM 4 and 5 records; Zveh:
// the ZVEH chapter files; Minutes: the labour-time file of 20-character
// entries without a record letter.
enum class Layout : uint8_t { Unknown, Fixed, V4, V5, Zveh, Minutes };

// The code page a file was written in. Auto: detected from the file.
enum class Encoding : uint8_t { Auto, Cp850, Cp437, Latin1, Utf8 };

// Processing code of a record (blank where the record has none).
enum class Action : char { None = ' ', New = 'N', Change = 'A', Delete = 'L', Renumber = 'X' };

enum class RecordKind : uint8_t {
  Header,         // V
  Article,        // A
  Supplement,     // B (DATANORM 4 and fixed): more fields of an article
  Withdrawal,     // B (DATANORM 5): the article is withdrawn by the supplier
  TextModule,     // T, E: text lines under a text number
  ArticleText,    // D: text lines of one article
  PriceChange,    // P: up to three articles' prices
  ProductGroup,   // S
  DiscountGroup,  // R
  LabourTimes,    // entries of the labour-time file
  ZvehArticle,    // ZVEH P
  ZvehText,       // ZVEH T: a text line of the ZVEH article before it
  Skipped,        // a record kind that is known but not imported, or unknown
};

struct HeaderRecord {
  std::string date;                // "tt.mm.jj", "" when the header has none
  std::vector<std::string> texts;  // header texts in file order, trailing blanks cut
  std::string version;             // "04", "050", "" for the fixed layout
  std::string currency;            // "EUR", "DEM", "" when absent
};

struct ArticleRecord {
  Action action = Action::None;
  std::string number;  // folded to capitals (with ä ö ü), trailing blanks cut
  std::optional<std::string> text1;
  std::optional<std::string> text2;
  std::optional<int> text_flag;       // DATANORM 4: how the description is composed
  int price_kind = 0;                 // 1 list, 2 net, 3 third price; 0 none given
  std::optional<int> price_unit;      // quantity the price is for: 1, 10, 100, 1000 (v5: any)
  std::optional<std::string> unit;    // quantity unit ("Stk", "m")
  std::optional<double> price;        // per price unit, in currency (2 decimals)
  std::optional<std::string> discount_group;
  std::optional<std::string> product_group;
  std::optional<std::string> text_number;  // long-text module of the description
};

struct SupplementRecord {
  Action action = Action::None;
  std::string number;                       // as ArticleRecord::number
  std::optional<std::string> matchcode;     // folded to capitals
  std::optional<std::string> alternative_number;
  std::optional<int> weight_basis;          // 1, 100, 1000 units the weight is for
  std::optional<int> raw_material_key;      // whole number
  std::optional<double> raw_material_value; // 2 decimals
  std::optional<std::string> extra_text;    // fixed layout: the 15 characters at 63
  std::optional<std::string> ean;
  std::optional<std::string> product_group; // the finer group of DATANORM 4
  std::optional<int> packing_quantity;
};

struct WithdrawalRecord {
  Action action = Action::None;
  std::string number;
};

// One line of a text. number: the line number the record gives (0 where
// the layout has none: then file order counts). insert_module non-empty:
// this line stands for all lines of that text module.
struct TextLine {
  int number = 0;
  std::string text;  // trailing blanks cut, leading blanks kept
  std::string insert_module;
};

// T/E: key is the text number; D: the article number (folded); ZVEH T:
// the number of the ZVEH article the line belongs to.
struct TextRecord {
  Action action = Action::None;
  std::string key;
  std::vector<TextLine> lines;
};

enum class DiscountKind : uint8_t { Group = 0, Percent = 1, Multiplier = 2, Surcharge = 3 };

// Percent: value in percent (5500 -> 55.0). Multiplier: value as a factor
// (0.85 whether the file wrote it in thousandths or as 85). Surcharge:
// value in percent. Group: group holds the discount group code.
struct Discount {
  DiscountKind kind = DiscountKind::Percent;
  double value = 0;
  std::string group;
};

struct PriceBlock {
  std::string number;             // folded
  int price_kind = 0;             // 1, 2, 3; 0 none
  std::optional<double> price;    // per price unit, in currency
  std::vector<Discount> discounts;  // the present ones, in record order (at most 3)
};

struct PriceChangeRecord {
  Action action = Action::None;
  std::vector<PriceBlock> blocks;  // 1 to 3; empty blocks of the record left out
};

struct ProductGroupRecord {
  Action action = Action::None;
  std::string code;  // main group
  std::optional<std::string> name;
  std::optional<std::string> sub_code;  // DATANORM 4 subgroup
  std::optional<std::string> sub_name;
};

struct DiscountGroupRecord {
  Action action = Action::None;
  std::string code;
  std::optional<double> percent;     // discount in percent
  std::optional<double> multiplier;  // factor
  std::optional<double> surcharge;   // percent
  std::optional<std::string> name;
};

struct LabourTime {
  std::string number;  // folded
  double minutes = 0;
};

struct LabourTimesRecord {
  std::vector<LabourTime> entries;  // up to six per line
};

struct ZvehArticleRecord {
  std::string number;  // folded; the first seven characters (see the reader)
  std::optional<double> minutes;
  std::optional<double> price;  // net price
  std::optional<double> value;
};

// One record as read. Only the member of `kind` is filled; the others are
// left empty. line: 1-based line number in the file.
struct Record {
  RecordKind kind = RecordKind::Skipped;
  uint64_t line = 0;
  char letter = ' ';  // the record letter as found (for Skipped: which one)
  bool cut = false;   // the line was longer than the layout allows and was cut
  HeaderRecord header;
  ArticleRecord article;
  SupplementRecord supplement;
  WithdrawalRecord withdrawal;
  TextRecord text;  // TextModule, ArticleText, ZvehText
  PriceChangeRecord price_change;
  ProductGroupRecord product_group;
  DiscountGroupRecord discount_group;
  LabourTimesRecord labour_times;
  ZvehArticleRecord zveh_article;
};

}  // namespace importer
