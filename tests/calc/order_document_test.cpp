// The order document's pure rules: kinds, numbering, owner tags, group
// lines, the line record image and the walk over a stored chain.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "calc/order_calculation.h"
#include "calc/order_document.h"

namespace {

using namespace calc;

// Sets just the kind, quantity and two prices; the other fields keep what OrderLine's own
// construction gives them, so a test that needs minutes or a title number sets them afterwards.
OrderLine line_of(int16_t kind, float q = 0, float m = 0, float l = 0) {
  OrderLine x;
  x.kind = kind;
  x.quantity = q;
  x.material_price = m;
  x.labour_price = l;
  return x;
}
// Takes exactly seven characters, without looking for a terminator. The blanks that pad a number
// are therefore part of each expected text.
std::string pos(const OrderLine& l) { return std::string(l.position_text, 7); }

// The whole four-character code decides, blanks and letter case included: "ALT " is 21, but "ALTX"
// falls back to 1, the same kind as four blanks, and so does lower-case "zu  ".
TEST(LineKind, EveryCodeOverExactlyFourCharacters) {
  const std::pair<const char*, int> cases[] = {
      {"ALT ", 21}, {"ATIT", 31}, {"BA  ", 40}, {"BE  ", 41}, {"BAZ ", 42}, {"BZU ", 71}, {"BZM ", 72},
      {"BZW ", 73}, {"GBA ", 43}, {"GBE ", 44}, {"IZA ", 75}, {"IZE ", 45}, {"LEIS", 2},  {"LOHN", 3},
      {"SEIT", 60}, {"SENR", 61}, {"SOND", 4},  {"TIT ", 30}, {"TEXT", 20}, {"ZWN ", 50}, {"ZWB ", 51},
      {"ZU  ", 70}, {"    ", 1},  {"ALTX", 1},  {"TIT_", 1},  {"zu  ", 1},  {"MAT ", 1},
  };
  for (auto [code, kind] : cases) EXPECT_EQ(line_kind_of(code), kind) << code;
}

// A title raises the first part and restarts the second, so 01.004 is followed by 02 and then
// 02.001. Inside the group the first item takes 01.003 and the second stays blank, yet the count
// goes on with 01.004 after the group. Text lines and kind 14 use up no number, while a surcharge
// and kind 13 do.
TEST(Numbering, ModeOneTitlesPositionsAndAGroupNumbersOnlyItsFirstPosition) {
  OrderDocument doc;
  doc.header.numbering_mode = '1';
  for (int16_t k : {KIND_TITLE, KIND_ITEM, KIND_LABOUR, KIND_GROUP_START, KIND_ITEM, KIND_ITEM, KIND_GROUP_END,
                    KIND_TEXT, KIND_ITEM, KIND_TITLE, KIND_SURCHARGE, int16_t(13), int16_t(14)})
    doc.lines.push_back(line_of(k));
  EXPECT_EQ(renumber_lines(doc), 0);
  const char* want[] = {"01     ", "01.001 ", "01.002 ", "       ", "01.003 ", "       ", "       ",
                        "       ", "01.004 ", "02     ", "02.001 ", "02.002 ", "       "};
  for (size_t i = 0; i < doc.lines.size(); ++i) EXPECT_EQ(pos(doc.lines[i]), want[i]) << i;
  EXPECT_EQ(doc.lines[8].title_number, 1);
  EXPECT_EQ(doc.lines[10].title_number, 2);
}

TEST(Numbering, ModeTwoRunsAcrossTitlesAndOtherModesKeepTypedNumbers) {
  // No mode is set here, so this half also relies on a new document starting in mode '2'.
  OrderDocument doc;
  for (int16_t k : {KIND_ITEM, KIND_TITLE, KIND_ITEM, KIND_SERVICE}) doc.lines.push_back(line_of(k));
  // A typed number put in beforehand shows the difference between the modes: running numbering
  // overwrites it with 0002, mode '3' leaves it standing.
  std::memcpy(doc.lines[2].position_text, "A-7    ", 7);
  (void)renumber_lines(doc);
  EXPECT_EQ(pos(doc.lines[0]), "0001   ");
  EXPECT_EQ(pos(doc.lines[1]), "       ");
  EXPECT_EQ(pos(doc.lines[2]), "0002   ");
  EXPECT_EQ(pos(doc.lines[3]), "0003   ");

  doc.header.numbering_mode = '3';
  std::memcpy(doc.lines[2].position_text, "A-7    ", 7);
  (void)renumber_lines(doc);
  EXPECT_EQ(pos(doc.lines[2]), "A-7    ");
  // The title a line belongs to is worked out even when its number is left alone, because the sums
  // per title are kept by title_number.
  EXPECT_EQ(doc.lines[2].title_number, 1);
}

// The result counts the refused titles, here one. The refused title line keeps title_number 29,
// and the item below it carries on as the second position of title 29, which gives 29.002.
TEST(Numbering, TheThirtiethTitleIsRefusedAndStaysInsideTheTitleArrays) {
  OrderDocument doc;
  doc.header.numbering_mode = '1';
  for (int i = 0; i < MAX_TITLES; ++i) {
    doc.lines.push_back(line_of(KIND_TITLE));
    doc.lines.push_back(line_of(KIND_ITEM));
  }
  EXPECT_EQ(renumber_lines(doc), 1);
  // Each title is followed by one item, so title n lies at index 2 * (n - 1): index 56 is the 29th
  // and index 58 the 30th.
  EXPECT_EQ(doc.lines[2 * 28].title_number, 29);
  EXPECT_EQ(doc.lines[2 * 29].title_number, 29);
  EXPECT_EQ(doc.lines[2 * 29 + 1].title_number, 29);
  EXPECT_EQ(pos(doc.lines[2 * 29 + 1]), "29.002 ");
  // title_slot clamps any number into 0 to 29, so a title number read from a damaged line cannot
  // index past the arrays.
  EXPECT_EQ(title_slot(30), 29);
  EXPECT_EQ(title_slot(-4), 0);
}

// Leading zeros and leading blanks make no difference to a number's tag. Real numbers give
// positive tags and other texts negative ones, which keeps the two ranges apart; an entirely blank
// number counts as text.
TEST(OwnerTag, NumbersStandAloneInvoicesAndOtherTexts) {
  EXPECT_EQ(owner_tag_of("004711", "      "), 4711);
  EXPECT_EQ(owner_tag_of("  4711", "      "), 4711);
  EXPECT_EQ(owner_tag_of("999999", "      "), 999999);
  EXPECT_EQ(owner_tag_of("R23456", "123456"), 123456);  // by its invoice number
  EXPECT_EQ(owner_tag_of("R23456", "      "), 23456);   // before it has one
  // Texts that are no number never share the tag of a number, nor of
  // each other (the old reading gave all of them 0).
  int32_t a = owner_tag_of("AB0001", "      "), b = owner_tag_of("AB0002", "      ");
  EXPECT_LT(a, 0);
  EXPECT_LT(b, 0);
  EXPECT_NE(a, b);
  EXPECT_LT(owner_tag_of("      ", "      "), 0);
}

TEST(Groups, TheEndLineGetsTheSumsPerRememberedQuantity) {
  struct Case {
    std::vector<OrderLine> lines;
    float m, l, q;
  };
  // In the first case material is 2 * 10 + 4 * 3 = 32 and labour 2 * 5 + 4 * 1 = 14. Divided by
  // the first item's quantity of 2 this gives 16 and 7, and that 2 becomes the end line's
  // quantity.
  const Case cases[] = {
      {{line_of(KIND_GROUP_START), line_of(KIND_ITEM, 2, 10, 5), line_of(KIND_ITEM, 4, 3, 1), line_of(KIND_GROUP_END)},
       16, 7, 2},
      // A first quantity of 0 divides by nothing: 0, never inf or NaN.
      {{line_of(KIND_GROUP_START), line_of(KIND_ITEM, 0, 10, 5), line_of(KIND_ITEM, 4, 3, 1), line_of(KIND_GROUP_END)},
       0, 0, 0},
      // No recalculated line in the group.
      {{line_of(KIND_GROUP_START), line_of(KIND_TEXT, 3, 9, 9), line_of(KIND_GROUP_END)}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    GroupSums g;
    std::vector<OrderLine> lines = c.lines;
    // Each line has to pass through in order with the same GroupSums, the start and end lines too:
    // the end line is changed in place when it is taken, which is why the loop works on a copy of
    // the case.
    for (OrderLine& x : lines) group_take_line(g, x);
    const OrderLine& end = lines.back();
    EXPECT_FLOAT_EQ(end.material_price, c.m);
    EXPECT_FLOAT_EQ(end.labour_price, c.l);
    EXPECT_FLOAT_EQ(end.quantity, c.q);
    EXPECT_TRUE(std::isfinite(end.material_price) && std::isfinite(end.labour_price));
  }
}

TEST(Header, NewDocumentDefaultsClampThePriceBasisAndDeriveTheMinuteRate) {
  OrderDefaults d;
  std::memcpy(d.next_order_number, "000042", 6);
  d.base_minute_rate = 1.0;
  d.overhead1 = 10;
  d.overhead2 = 5.5;
  d.labour_surcharge = 12;
  d.material_surcharge = 20;
  d.material_cost = 3;
  d.vat_percent = 15;
  for (auto [in, out] : {std::pair{7, 4}, {-1, 0}, {2, 2}}) {
    d.price_basis = in;
    OrderHeader h;
    // A leftover sum from an earlier document, put in to show that the initialisation clears the
    // header and does not merely fill in the defaults.
    h.sums.material_sales = 99;
    init_order_header(h, d);
    EXPECT_EQ(h.price_basis, out);
    EXPECT_EQ(std::string(h.order_number, 6), "000042");
    EXPECT_EQ(h.sums.material_sales, 0);
    EXPECT_EQ(h.numbering_mode, '2');
    EXPECT_EQ(h.lump_sum_flag, 'N');
    EXPECT_EQ(h.calculation_level, 1);
    for (const TitleParams& t : h.titles) {
      // The base rate of 1.0 is raised by the overheads of 10 and 5.5 percent and rounded to two
      // decimals.
      EXPECT_DOUBLE_EQ(t.minute_rate, 1.16);
      EXPECT_EQ(t.labour_surcharge, 12);
      EXPECT_EQ(t.material_surcharge, 20);
      EXPECT_EQ(t.material_cost, 3);
    }
  }
}

TEST(LineRecord, FieldsLieAtTheirOffsetsAndComeBackWhole) {
  OrderLine l;
  std::memcpy(l.article_number, "ART-4711       ", 15);
  fill_text(l.texts[0].text, TEXT_BLOCK_WIDTH, "Kupferrohr 15 mm");
  std::memcpy(l.unit, "m   ", 4);
  std::memcpy(l.position_text, "0001   ", 7);
  std::memcpy(l.supplier_number, "00012", 5);
  l.quantity = 2.5f;
  l.minutes = 12;
  // All the fractions used here are exact in binary, so the floats can be compared with EXPECT_EQ
  // after the trip through the record.
  for (int i = 0; i < 5; ++i) l.prices[i] = float(i) + 0.25f;
  l.measured_total = 1.5f;
  l.measured_current = 0.5f;
  l.kind = KIND_LABOUR;
  l.price_index = 3;
  l.title_number = 2;
  l.jumbo_record = 7;
  l.article_discount_percent = 8;
  l.list_price = 19.5f;
  l.labour_price = 4.5f;
  l.material_price = 6.75f;
  l.price_mode = 'Z';
  uint8_t rec[LINE_RECORD_SIZE];
  // A filler other than zero makes bytes the encoder leaves alone visible; offsets 141 and 151
  // must still hold it at the end.
  std::memset(rec, 0xEE, sizeof rec);
  encode_line_record(l, 4711, rec);
  auto f32 = [&](int at) {
    float f;
    std::memcpy(&f, rec + at, 4);
    return f;
  };
  EXPECT_EQ(record_tag(rec), 4711);
  // 4711 is 0x1267, stored with its low byte first. The four bytes before it are the link to the
  // next record.
  EXPECT_EQ(std::memcmp(rec + 4, "\x67\x12\x00\x00", 4), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(rec + 8), 15), "ART-4711       ");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(rec + 23), 16), "Kupferrohr 15 mm");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(rec + 73), 4), "m   ");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(rec + 77), 7), "0001   ");
  EXPECT_EQ(f32(84), 2.5f);
  EXPECT_EQ(f32(88), 12.0f);
  // Five prices of four bytes start at 92, so the last one lies 16 bytes further on.
  EXPECT_EQ(f32(92 + 16), 4.25f);
  EXPECT_EQ(f32(112), 1.5f);
  EXPECT_EQ(f32(116), 0.5f);
  EXPECT_EQ(rec[120], 3);
  EXPECT_EQ(rec[122], 3);
  EXPECT_EQ(rec[124], 2);
  EXPECT_EQ(rec[126], 7);
  EXPECT_EQ(f32(128), 8.0f);
  EXPECT_EQ(f32(132), 19.5f);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(rec + 136), 5), "00012");
  EXPECT_EQ(rec[141], 0xEE);  // not written
  EXPECT_EQ(f32(142), 4.5f);
  EXPECT_EQ(f32(146), 6.75f);
  EXPECT_EQ(rec[150], 'Z');
  EXPECT_EQ(rec[151], 0xEE);

  OrderLine back;
  decode_line_record(rec, back);
  uint8_t again[LINE_RECORD_SIZE];
  // Starting from a copy of the first record gives the unwritten bytes the same content; otherwise
  // comparing the whole record would fail on them.
  std::memcpy(again, rec, sizeof again);
  encode_line_record(back, 4711, again);
  EXPECT_EQ(std::memcmp(rec, again, sizeof rec), 0);
}

// A chain in memory: record number -> image.
struct Chain {
  std::map<int32_t, std::array<uint8_t, LINE_RECORD_SIZE>> records;
  void put(int32_t n, int32_t link, int32_t tag, int16_t kind, const char* text = "") {
    OrderLine l;
    l.kind = kind;
    fill_text(l.texts[0].text, TEXT_BLOCK_WIDTH, text);
    std::array<uint8_t, LINE_RECORD_SIZE> r{};
    if (kind == KIND_CONTINUATION) encode_continuation_record(l, l.texts[0], r.data());
    else encode_line_record(l, tag, r.data());
    // Link and tag go in after the encoding, so they hold whatever the encoder wrote there; the
    // continuation encoder is not even given a tag.
    std::memcpy(r.data() + 4, &tag, 4);
    std::memcpy(r.data(), &link, 4);
    records[n] = r;
  }
  // Walks as owner 7 and gives up after bound records. A number that is not in the map makes the
  // reader fail, which stands for a failed read from disk.
  std::pair<ChainEnd, std::vector<std::string>> walk(int32_t first, int32_t last, long bound = 100) const {
    std::vector<std::string> texts;
    ChainEnd e = read_order_chain(
        first, last, 7, bound,
        [&](int32_t n, uint8_t* rec) {
          auto it = records.find(n);
          if (it == records.end()) return -1;
          std::memcpy(rec, it->second.data(), LINE_RECORD_SIZE);
          return 0;
        },
        [&](OrderLine&& l) {
          std::string s;
          // Three characters of each text block are joined, so a line that picked up its
          // continuation shows as "onectd".
          for (const TextBlock& b : l.texts) s += std::string(b.text, 3);
          texts.push_back(s);
        });
    return {e, texts};
  }
};

TEST(ChainWalk, EveryStopHandsOverTheLinesBeforeIt) {
  using V = std::vector<std::string>;
  Chain c;
  c.put(3, 5, 7, KIND_ITEM, "one");
  c.put(5, 6, 7, KIND_CONTINUATION, "ctd");
  c.put(6, 9, 7, KIND_TEXT, "two");
  c.put(9, 0, 7, KIND_EMPTY);
  EXPECT_EQ(c.walk(3, 9), std::pair(ChainEnd::END_RECORD, V{"onectd", "two"}));
  EXPECT_EQ(c.walk(3, 6), std::pair(ChainEnd::LAST_RECORD, V{"onectd", "two"}));
  // Two records are read, 3 and its continuation 5; the line they form is handed over although the
  // walk then counts as broken.
  EXPECT_EQ(c.walk(3, 9, 2), std::pair(ChainEnd::BROKEN, V{"onectd"}));

  Chain foreign = c;
  foreign.put(6, 9, 8, KIND_TEXT, "xxx");
  EXPECT_EQ(foreign.walk(3, 9), std::pair(ChainEnd::FOREIGN_OWNER, V{"onectd"}));

  Chain loop = c;
  // Record 6 now points back to 3, so neither the last record nor an end record is ever reached
  // and the walk has to stop by itself.
  loop.put(6, 3, 7, KIND_TEXT, "two");
  EXPECT_EQ(loop.walk(3, 9).first, ChainEnd::BROKEN);

  Chain missing = c;
  missing.records.erase(6);
  EXPECT_EQ(missing.walk(3, 9), std::pair(ChainEnd::READ_ERROR, V{"onectd"}));

  EXPECT_EQ(c.walk(5, 9), std::pair(ChainEnd::BROKEN, V{}));  // a continuation where a line belongs
  // Record 0 is not in the map, yet the result is BROKEN and not READ_ERROR: a zero start is
  // turned down before anything is read.
  EXPECT_EQ(c.walk(0, 0), std::pair(ChainEnd::BROKEN, V{}));
}

TEST(Totals, SumsResetAndTotalsFollowFromThem) {
  OrderHeader h;
  h.vat_percent = 15;
  h.travel_minutes = 30;
  h.titles[1].minute_rate = 1;
  OrderLine a = line_of(KIND_ITEM, 2, 10.01f, 5);
  a.title_number = 1;
  a.minutes = 60;
  sum_kept_line(h, a);
  // 10.01f is not exactly 10.01, so the exact 20.02 shows that the amount is rounded to cents when
  // it is summed. Labour cost is 2 * 60 minutes at a rate of 1, taken from title 1.
  EXPECT_DOUBLE_EQ(h.sums.material_sales, 20.02);
  EXPECT_DOUBLE_EQ(h.title_sums[1].labour_sales, 10);
  EXPECT_DOUBLE_EQ(h.sums.labour_cost, 120);
  store_totals(h, calculation_figures(h, travel_of(h, {a})));
  EXPECT_DOUBLE_EQ(h.net_total, 30.02);
  // 15 percent of 30.02 is 4.503, rounded to 4.50 before it is added to the net total.
  EXPECT_DOUBLE_EQ(h.vat_total, 4.5);
  EXPECT_DOUBLE_EQ(h.gross_total, 34.52);
  EXPECT_DOUBLE_EQ(h.total_minutes, 120 + 60);  // one day: two trips of 30
  h.surcharge_lines = 2;
  h.inclusive_percent = 2.5;
  reset_order_sums(h);
  EXPECT_EQ(h.sums.material_sales, 0);
  EXPECT_EQ(h.surcharge_lines, 0);
  EXPECT_EQ(h.inclusive_percent, 0);
  EXPECT_EQ(h.title_sums[1].labour_sales, 0);
  EXPECT_EQ(h.running_material, 0);
  // The reset clears the sums and counters that a new pass builds up; the stored totals stay until
  // store_totals writes them again.
  EXPECT_DOUBLE_EQ(h.gross_total, 34.52);
}

}  // namespace
