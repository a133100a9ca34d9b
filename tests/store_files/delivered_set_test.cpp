// The delivered file set: AUFTRAG.CTP and the 23 dictionaries as the build
// produces them hold every field slot and key the program relies on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../../formc/fileset_layout.h"
#include "../support/test_env.h"
#include "store/dictionary.h"
#include "store/file_set.h"
#include "store/file_table.h"

namespace {

using namespace store;

// Expected field kinds: text of a width (type 0 or 1), or a type whose width
// the screen decides.
enum Kind { TEXT, DOUBLE, FLOAT, INT16, INT32, DATE, TIME };

// One expectation: this slot of this file has this kind. The width is compared exactly for TEXT;
// for the other kinds it stays 0 and is not looked at, because the type fixes the size.
struct Slot {
  int file, slot;
  Kind kind;
  int width = 0;  // text only
};

// Irregular slots are listed one by one, and runs of like slots are added by the loops at the end.
// A slot that is missing here is simply not checked, so a field the program starts to use needs an
// entry.
std::vector<Slot> expected_slots() {
  std::vector<Slot> s = {
      // akunden
      {F_AKUNDEN, 0, TEXT, 5}, {F_AKUNDEN, 2, TEXT, 15}, {F_AKUNDEN, 3, TEXT, 40}, {F_AKUNDEN, 4, TEXT, 20},
      {F_AKUNDEN, 5, TEXT, 40}, {F_AKUNDEN, 6, TEXT, 40}, {F_AKUNDEN, 7, TEXT, 40}, {F_AKUNDEN, 8, TEXT, 40},
      {F_AKUNDEN, 9, TEXT, 20}, {F_AKUNDEN, 10, TEXT, 38}, {F_AKUNDEN, 13, TEXT, 38}, {F_AKUNDEN, 14, DOUBLE},
      {F_AKUNDEN, 15, DOUBLE}, {F_AKUNDEN, 17, TEXT, 10}, {F_AKUNDEN, 19, TEXT, 40}, {F_AKUNDEN, 20, TEXT, 20},
      {F_AKUNDEN, 21, TEXT, 5},
      // aartikel
      {F_AARTIKEL, 0, TEXT, 15}, {F_AARTIKEL, 1, TEXT, 50}, {F_AARTIKEL, 2, TEXT, 4}, {F_AARTIKEL, 3, TEXT, 4},
      {F_AARTIKEL, 4, DOUBLE}, {F_AARTIKEL, 5, DOUBLE}, {F_AARTIKEL, 6, DOUBLE}, {F_AARTIKEL, 9, DOUBLE},
      {F_AARTIKEL, 10, DOUBLE}, {F_AARTIKEL, 11, DOUBLE}, {F_AARTIKEL, 12, DOUBLE}, {F_AARTIKEL, 15, DOUBLE},
      {F_AARTIKEL, 16, TEXT, 15}, {F_AARTIKEL, 17, DOUBLE}, {F_AARTIKEL, 18, TEXT, 50}, {F_AARTIKEL, 19, TEXT, 8},
      {F_AARTIKEL, 20, INT16}, {F_AARTIKEL, 21, TEXT, 4}, {F_AARTIKEL, 22, DOUBLE}, {F_AARTIKEL, 23, DOUBLE},
      {F_AARTIKEL, 24, DOUBLE}, {F_AARTIKEL, 27, DOUBLE}, {F_AARTIKEL, 29, TEXT, 3}, {F_AARTIKEL, 30, TEXT, 5},
      {F_AARTIKEL, 31, DOUBLE}, {F_AARTIKEL, 32, DOUBLE}, {F_AARTIKEL, 35, DOUBLE}, {F_AARTIKEL, 36, TEXT, 1},
      // ajumbo
      {F_AJUMBO, 0, TEXT, 15}, {F_AJUMBO, 1, TEXT, 50}, {F_AJUMBO, 2, TEXT, 15},
      // apers
      {F_APERS, 0, TEXT, 3}, {F_APERS, 1, TEXT, 30}, {F_APERS, 2, DOUBLE},
      // arebu
      {F_AREBU, 0, TEXT, 6}, {F_AREBU, 1, TEXT, 6}, {F_AREBU, 2, TEXT, 5}, {F_AREBU, 3, TEXT, 40},
      {F_AREBU, 4, DATE}, {F_AREBU, 14, DATE}, {F_AREBU, 16, TEXT, 1}, {F_AREBU, 17, TEXT, 1},
      {F_AREBU, 18, TEXT, 20}, {F_AREBU, 19, DATE}, {F_AREBU, 20, TEXT, 1}, {F_AREBU, 21, TEXT, 7},
      // aufdat
      {F_AUFDAT, 0, TEXT, 6}, {F_AUFDAT, 1, TEXT, 6}, {F_AUFDAT, 2, TEXT, 5}, {F_AUFDAT, 3, TEXT, 15},
      {F_AUFDAT, 4, TEXT, 40}, {F_AUFDAT, 5, TEXT, 20}, {F_AUFDAT, 6, TEXT, 40}, {F_AUFDAT, 7, TEXT, 40},
      {F_AUFDAT, 8, TEXT, 40}, {F_AUFDAT, 9, TEXT, 40}, {F_AUFDAT, 10, TEXT, 40}, {F_AUFDAT, 11, TEXT, 40},
      {F_AUFDAT, 12, TEXT, 40}, {F_AUFDAT, 13, TEXT, 40}, {F_AUFDAT, 14, TEXT, 20}, {F_AUFDAT, 16, TEXT, 20},
      {F_AUFDAT, 15, TEXT, 8}, {F_AUFDAT, 17, TEXT, 8}, {F_AUFDAT, 18, INT16}, {F_AUFDAT, 19, FLOAT},
      {F_AUFDAT, 20, FLOAT}, {F_AUFDAT, 21, FLOAT}, {F_AUFDAT, 22, FLOAT}, {F_AUFDAT, 23, FLOAT},
      {F_AUFDAT, 24, FLOAT}, {F_AUFDAT, 26, FLOAT}, {F_AUFDAT, 55, FLOAT}, {F_AUFDAT, 25, TEXT, 20},
      {F_AUFDAT, 27, TEXT, 5}, {F_AUFDAT, 28, TEXT, 5}, {F_AUFDAT, 29, TEXT, 5}, {F_AUFDAT, 32, TEXT, 5},
      {F_AUFDAT, 33, TEXT, 5}, {F_AUFDAT, 30, DOUBLE}, {F_AUFDAT, 40, TEXT, 1}, {F_AUFDAT, 41, TEXT, 1},
      {F_AUFDAT, 42, INT32}, {F_AUFDAT, 43, INT32}, {F_AUFDAT, 44, INT32}, {F_AUFDAT, 45, TEXT, 1},
      {F_AUFDAT, 46, TEXT, 1}, {F_AUFDAT, 47, DOUBLE}, {F_AUFDAT, 48, INT16}, {F_AUFDAT, 49, FLOAT},
      {F_AUFDAT, 50, FLOAT}, {F_AUFDAT, 51, FLOAT}, {F_AUFDAT, 52, FLOAT}, {F_AUFDAT, 53, INT16},
      {F_AUFDAT, 54, DOUBLE}, {F_AUFDAT, 56, DOUBLE}, {F_AUFDAT, 57, DOUBLE}, {F_AUFDAT, 59, TEXT, 1},
      {F_AUFDAT, 60, INT16}, {F_AUFDAT, 61, INT16}, {F_AUFDAT, 62, FLOAT}, {F_AUFDAT, 63, FLOAT},
      {F_AUFDAT, 64, FLOAT}, {F_AUFDAT, 65, FLOAT},
      // aparams
      {F_APARAMS, 0, TEXT, 40}, {F_APARAMS, 1, TEXT, 40}, {F_APARAMS, 2, TEXT, 35}, {F_APARAMS, 3, TEXT, 35},
      {F_APARAMS, 4, TEXT, 60}, {F_APARAMS, 6, DOUBLE}, {F_APARAMS, 7, DOUBLE}, {F_APARAMS, 8, TEXT, 6},
      {F_APARAMS, 9, TEXT, 6}, {F_APARAMS, 14, DOUBLE}, {F_APARAMS, 15, DOUBLE}, {F_APARAMS, 16, DOUBLE},
      {F_APARAMS, 17, DOUBLE}, {F_APARAMS, 18, DOUBLE}, {F_APARAMS, 19, INT16}, {F_APARAMS, 31, TEXT, 5},
      {F_APARAMS, 34, INT16}, {F_APARAMS, 35, INT16}, {F_APARAMS, 36, INT16}, {F_APARAMS, 38, DOUBLE},
      {F_APARAMS, 39, TEXT, 1}, {F_APARAMS, 40, TEXT, 1}, {F_APARAMS, 47, INT16}, {F_APARAMS, 48, INT16},
      {F_APARAMS, 52, INT16}, {F_APARAMS, 54, INT16}, {F_APARAMS, 55, TEXT, 1}, {F_APARAMS, 61, TEXT, 50},
      {F_APARAMS, 64, TEXT, 50}, {F_APARAMS, 66, TEXT, 1},
      // rabatt, wgruppe, aliefer
      {F_RABATT, 0, TEXT, 4}, {F_RABATT, 1, DOUBLE}, {F_RABATT, 2, DOUBLE}, {F_RABATT, 3, DOUBLE},
      {F_RABATT, 4, TEXT, 1}, {F_RABATT, 5, TEXT, 40}, {F_RABATT, 10, TEXT, 5}, {F_RABATT, 11, DOUBLE},
      {F_WGRUPPE, 0, TEXT, 3}, {F_WGRUPPE, 1, TEXT, 40}, {F_WGRUPPE, 2, TEXT, 5},
      {F_ALIEFER, 0, TEXT, 5}, {F_ALIEFER, 2, TEXT, 10}, {F_ALIEFER, 3, TEXT, 20}, {F_ALIEFER, 4, TEXT, 40},
      {F_ALIEFER, 5, TEXT, 40}, {F_ALIEFER, 7, TEXT, 40},
      // termine
      {F_TERMINE, 0, DATE}, {F_TERMINE, 1, TIME}, {F_TERMINE, 2, TEXT, 5}, {F_TERMINE, 3, TEXT, 40},
      // aufjum, kunpreis, aufmat
      {F_AUFJUM, 0, TEXT, 6}, {F_AUFJUM, 1, TEXT, 14}, {F_AUFJUM, 2, INT16}, {F_AUFJUM, 3, TEXT, 640},
      {F_KUNPREIS, 0, TEXT, 5}, {F_KUNPREIS, 1, TEXT, 15}, {F_KUNPREIS, 2, TEXT, 5}, {F_KUNPREIS, 3, DOUBLE},
      {F_KUNPREIS, 4, DOUBLE}, {F_KUNPREIS, 6, DATE}, {F_KUNPREIS, 7, TEXT, 50},
      {F_AUFMAT, 0, TEXT, 6}, {F_AUFMAT, 1, TEXT, 5}, {F_AUFMAT, 2, TEXT, 15}, {F_AUFMAT, 4, DOUBLE},
      {F_AUFMAT, 5, DOUBLE}, {F_AUFMAT, 7, TEXT, 50}, {F_AUFMAT, 8, DOUBLE},
      // wartung
      {F_WARTUNG, 0, TEXT, 11}, {F_WARTUNG, 1, TEXT, 6}, {F_WARTUNG, 2, TEXT, 10}, {F_WARTUNG, 3, TEXT, 40},
      {F_WARTUNG, 5, TEXT, 40}, {F_WARTUNG, 6, TEXT, 38}, {F_WARTUNG, 7, TEXT, 20}, {F_WARTUNG, 8, TEXT, 40},
      {F_WARTUNG, 15, TEXT, 40}, {F_WARTUNG, 16, TEXT, 4}, {F_WARTUNG, 17, INT16}, {F_WARTUNG, 18, DATE},
      {F_WARTUNG, 19, INT16}, {F_WARTUNG, 20, DOUBLE}, {F_WARTUNG, 22, TEXT, 3}, {F_WARTUNG, 25, TEXT, 6},
      {F_WARTUNG, 26, TEXT, 40},
  };
  // Number and quantity fields alternate from slot 3 to 38, and the third field of each component
  // follows as a block from 39 to 56. For the last one, k = 17, the slots are 37, 38 and 56.
  for (int k = 0; k < 18; ++k) {  // Jumbo components
    s.push_back({F_AJUMBO, 3 + 2 * k, TEXT, 15});
    s.push_back({F_AJUMBO, 4 + 2 * k, DOUBLE});
    s.push_back({F_AJUMBO, 39 + k, TEXT, 5});
  }
  // Slots 10 to 13 and 23 to 25 are DOUBLE, 20 to 22 are INT16.
  for (int i : {10, 11, 12, 13, 20, 21, 22, 23, 24, 25}) s.push_back({F_APARAMS, i, i < 20 ? DOUBLE : i < 23 ? INT16 : DOUBLE});
  for (int i = 26; i <= 30; ++i) s.push_back({F_APARAMS, i, TEXT, 1});
  // The numbers left out of this run do not fit it: 47 is INT16 and 61 is a text of 50, both
  // listed in the table above.
  for (int i : {41, 42, 43, 44, 45, 46, 50, 51, 53, 56, 57, 58, 59, 60, 62, 63, 65}) s.push_back({F_APARAMS, i, TEXT, 1});
  // 90 slots; the last, 156, is why the descriptor test below asks for at least 157 descriptors.
  for (int i = 67; i <= 156; ++i) s.push_back({F_APARAMS, i, INT16});
  for (int i = 12; i <= 17; ++i) s.push_back({F_TEXTPARM, i, TEXT, 8});
  for (int i = 9; i <= 26; ++i) s.push_back({F_AUFKALK, i, FLOAT});
  // Slot 4 is a DATE and already in the table, so the first round stands for slot 15 instead; the
  // slots added are 15 and 5 to 13.
  for (int i = 4; i <= 13; ++i) s.push_back({F_AREBU, i == 4 ? 15 : i, DOUBLE});
  return s;
}

// Loads every dictionary into the working records and parses AUFTRAG.CTP beside them, so that a
// test can hold the fields the program addresses against the records and keys the store is given.
// The two are read separately, and the tests compare them by byte offset.
struct Delivered : ::testing::Test {
  testenv::CompanyDir dir;
  FileSetDecl set;
  void SetUp() override {
    // The working records are shared by the whole process. They are cleared before loading and
    // again in TearDown, so that no test sees dictionaries left by another.
    reset_working_records();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the
    // dictionaries and the set without checking them again.
    for (int f = 0; f < FILE_COUNT; ++f) ASSERT_EQ(load_dictionary(f), 0) << file_name(f) << ".par";
    int file = 0;
    ASSERT_EQ(read_file_set("AUFTRAG.CTP", set, file), 0) << "error file " << file;
  }
  void TearDown() override { reset_working_records(); }

  // Both pointers lie in the file's working record, so their difference is the field's position in
  // the record, in the same terms as a segment's position.
  static int offset(int file, int slot) { return int(field_ptr(file, slot) - record_of(file)); }
  const DataFileDecl& decl(int file) const { return set.files.at(size_t(file)); }
  // Key slots count from 1 and the list from 0: slot 5 is keys[4]. at() throws for a key that is
  // not declared, which fails the test instead of reading past the list.
  const KeyDecl& key(int file, int key_slot) const { return decl(file).keys.at(size_t(key_slot - 1)); }
  // The segment takes `length` bytes of the field from `from`.
  static void expect_segment(const KeySegment& seg, int file, int slot, int from, int length, const char* what) {
    // Failures are reported at these lines whoever called, so `what` has to name the segment.
    // `from` picks a part of a field: the year of a date that starts at 2 is taken from 6 and so
    // lies at 8.
    EXPECT_EQ(seg.position, offset(file, slot) + from) << what;
    EXPECT_EQ(seg.length, length) << what;
  }
};

}  // namespace

// The program finds files and keys by number, so the order of the declarations matters as much as
// their content. File numbers must equal the position in the list, and key numbers must run on
// from file to file.
TEST_F(Delivered, EveryFileIsDeclaredInSlotOrderWithItsKeyNumbers) {
  ASSERT_EQ(set.data_file_count, FILE_COUNT);
  ASSERT_EQ(set.files.size(), size_t(FILE_COUNT));
  // The first key number. Each key found advances it by one, so the 65 at the end means 41 keys,
  // numbered 24 to 64.
  int expected_key = 24;
  for (int f = 0; f < FILE_COUNT; ++f) {
    const DataFileDecl& d = decl(f);
    EXPECT_EQ(d.file_number, f);
    EXPECT_EQ(d.name, file_name(f));
    for (int ks = 1; ks <= 5; ++ks) {
      int number = key_number(f, ks);
      if (number == 0) {
        // Number 0 means that the program knows no key in this slot, so the declaration may not
        // have one either: if slot 4 is unused, at most 3 keys are allowed.
        EXPECT_LE(d.keys.size(), size_t(ks - 1)) << d.name << " key slot " << ks;
        continue;
      }
      // Fatal, because the next line indexes the list.
      ASSERT_GE(d.keys.size(), size_t(ks)) << d.name << " key slot " << ks;
      EXPECT_EQ(d.keys[size_t(ks - 1)].key_number, number) << d.name << " key slot " << ks;
      EXPECT_EQ(number, expected_key++) << "key numbers follow the files without gaps";
    }
    // Bit 4 marks a variable-length file; its records are not held to the size of the working
    // record.
    if (d.file_mode & 4) continue;
    EXPECT_LE(d.record_length, WORK_RECORD_SIZE) << d.name << " fits the working record";
  }
  EXPECT_EQ(expected_key, 65);
}

TEST_F(Delivered, EverySlotTheProgramAddressesHasItsTypeAndWidth) {
  // Indexed by Kind, so the order must follow the enum. The first entry only keeps the place of
  // TEXT, which is compared in its own branch because two types are allowed for it.
  const int type_of[] = {FT_TEXT, FT_DOUBLE, FT_FLOAT, FT_INT16, FT_INT32, FT_DATE, FT_TIME};
  for (const Slot& s : expected_slots()) {
    // Fatal, since the descriptor is used at once and one missing slot would end the whole
    // program.
    const FieldDescriptor* f = field_descriptor(s.file, s.slot);
    ASSERT_NE(f, nullptr) << file_name(s.file) << " slot " << s.slot;
    if (s.kind == TEXT) {
      EXPECT_TRUE(f->type == FT_TEXT || f->type == FT_UPPER) << file_name(s.file) << " slot " << s.slot;
      EXPECT_EQ(f->length, s.width) << file_name(s.file) << " slot " << s.slot;
    } else {
      EXPECT_EQ(f->type, type_of[s.kind]) << file_name(s.file) << " slot " << s.slot;
    }
    // The size is that of the stored value, which for numbers need not be the length on the
    // screen. The field's last byte must still lie inside the record that the store reads and
    // writes.
    int size = field_storage_size(f->type, f->length);
    EXPECT_LE(offset(s.file, s.slot) + size, decl(s.file).record_length) << file_name(s.file) << " slot " << s.slot;
  }
}

TEST_F(Delivered, PrimaryAndSearchKeysTakeTheirFields) {
  // Articles belong to a supplier: supplier number, then article number.
  const KeyDecl& art = key(F_AARTIKEL, 1);
  // The number of segments is checked before they are indexed. The order of the segments is part
  // of the check, as it decides the order of the records: all articles of one supplier lie
  // together.
  ASSERT_EQ(art.segments.size(), 2u);
  expect_segment(art.segments[0], F_AARTIKEL, 30, 0, 5, "article key: supplier");
  expect_segment(art.segments[1], F_AARTIKEL, 0, 0, 15, "article key: number");
  EXPECT_EQ(art.key_length, 20);
  const KeyDecl& group = key(F_AARTIKEL, 5);
  expect_segment(group.segments[0], F_AARTIKEL, 30, 0, 5, "article key 5: supplier");
  expect_segment(group.segments[1], F_AARTIKEL, 29, 0, 3, "article key 5: product group");

  const KeyDecl& price = key(F_KUNPREIS, 1);
  ASSERT_GE(price.segments.size(), 3u);
  expect_segment(price.segments[0], F_KUNPREIS, 0, 0, 5, "customer price: customer");
  expect_segment(price.segments[1], F_KUNPREIS, 1, 0, 15, "customer price: article");
  expect_segment(price.segments[2], F_KUNPREIS, 2, 0, 5, "customer price: supplier");
  // 5 + 15 + 5 bytes. This leaves no room for a further segment or for the 4 bytes of a duplicates
  // key, so a customer can have only one price for an article of a supplier.
  EXPECT_EQ(price.key_length, 25);

  const KeyDecl& mat = key(F_AUFMAT, 1);
  // With the order number in front, the materials of one order are neighbours in the key and can
  // be read in one run.
  expect_segment(mat.segments[0], F_AUFMAT, 0, 0, 6, "material: order");
  expect_segment(mat.segments[1], F_AUFMAT, 1, 0, 5, "material: supplier");
  expect_segment(mat.segments[2], F_AUFMAT, 2, 0, 15, "material: article");

  // Search keys begin with the field searched, folded where a name is typed.
  struct {
    // In `mode`, 2 stands for the folded text keys and 0 for numbers compared as they are stored.
    int file, key_slot, slot, mode;
  } starts[] = {
      {F_AKUNDEN, 1, 0, 0},  {F_AKUNDEN, 2, 5, 2},  {F_AKUNDEN, 3, 17, 2}, {F_AARTIKEL, 2, 1, 2},
      {F_AARTIKEL, 3, 16, 2}, {F_AJUMBO, 1, 0, 0},   {F_AJUMBO, 2, 1, 2},   {F_AJUMBO, 3, 2, 2},
      {F_AREBU, 1, 0, 0},    {F_AREBU, 2, 3, 2},    {F_AREBU, 3, 2, 0},    {F_AUFDAT, 1, 0, 0},
      {F_AUFDAT, 2, 4, 2},   {F_AUFDAT, 3, 1, 0},   {F_ALIEFER, 1, 0, 0},  {F_ALIEFER, 2, 4, 2},
      {F_APERS, 1, 0, 0},    {F_WGRUPPE, 1, 2, 0},  {F_RABATT, 1, 10, 0},  {F_TERMINE, 2, 2, 0},
  };
  for (const auto& s : starts) {
    // Only the first segment is checked, because a search by the beginning of a value works only
    // if that field leads the key.
    const KeySegment& seg = key(s.file, s.key_slot).segments[0];
    EXPECT_EQ(seg.position, offset(s.file, s.slot)) << file_name(s.file) << " key slot " << s.key_slot;
    EXPECT_EQ(seg.mode, s.mode) << file_name(s.file) << " key slot " << s.key_slot;
  }
  // The key must be at least 61 bytes long: 20 are set aside and 41 have to remain for the
  // description.
  EXPECT_GE(key(F_AARTIKEL, 2).key_length - 20, 41) << "the description search takes 41 characters";
  // The first segment, slot 10, is checked in the table above; slot 0 has to follow it.
  EXPECT_EQ(key(F_RABATT, 1).segments[1].position, offset(F_RABATT, 0));
}

// The date is stored as text with the day first, which would not sort by time. The key therefore
// takes its parts in reverse, so 05.03.98 becomes 980305 and comparing bytes gives the order of
// the days, with the time after it.
TEST_F(Delivered, AppointmentKeysTakeTheDateAsYearMonthDay) {
  for (int ks : {1, 2}) {
    const KeyDecl& k = key(F_TERMINE, ks);
    size_t first = ks == 2 ? 1 : 0;  // the owner index starts with the owner
    // Exactly four segments for date and time, and one more in front for the owner index. Fatal,
    // because they are indexed next.
    ASSERT_EQ(k.segments.size(), first + 4);
    expect_segment(k.segments[first], F_TERMINE, 0, 6, 2, "year");
    expect_segment(k.segments[first + 1], F_TERMINE, 0, 3, 2, "month");
    expect_segment(k.segments[first + 2], F_TERMINE, 0, 0, 2, "day");
    expect_segment(k.segments[first + 3], F_TERMINE, 1, 0, 5, "time");
  }
  // 5 bytes of owner, 6 of date and 5 of time.
  EXPECT_EQ(key(F_TERMINE, 2).key_length, 16) << "owner, jjmmtt and hh:mm: the reminder's key";
  EXPECT_EQ(offset(F_TERMINE, 0), 2);
  EXPECT_EQ(offset(F_TERMINE, 3), 20) << "the text lines follow the 20-byte fixed part";
  EXPECT_TRUE(decl(F_TERMINE).file_mode & 4);
}

// These files share one form: the key at the start of the record and lines of a fixed width after
// it. The dictionary and the store declaration each state both numbers, and they must agree.
TEST_F(Delivered, TextFilesAreTheirKeyAndLines) {
  struct {
    int file, key_length, line;
  } texts[] = {{F_ARTTEXT, 13, 50}, {F_LANGTEXT, 8, 70}, {F_AUFTEXT, 8, 70},
               {F_DIMTEXT, 20, 50}, {F_WARTEXT, 11, 60}, {F_HILFTEXT, 2, 60}};
  for (const auto& t : texts) {
    const FileDictionary& d = working_records().dict[t.file];
    const DataFileDecl& f = decl(t.file);
    ASSERT_GE(d.fields.size(), 2u) << f.name;
    EXPECT_EQ(d.fields[1].length, t.line) << f.name << ": descriptor 1 gives the line width";
    // The text starts directly behind the key, with no gap.
    EXPECT_EQ(d.fields[1].offset, t.key_length) << f.name;
    EXPECT_TRUE(f.file_mode & 4) << f.name << " is variable-length";
    ASSERT_EQ(f.keys.size(), 1u) << f.name;
    EXPECT_EQ(f.keys[0].key_length, t.key_length) << f.name;
    EXPECT_EQ(f.keys[0].segments[0].position, 0) << f.name;
    // The declared length covers the key and one line, such as 13 + 50 = 63 for the first file;
    // being variable-length, a record may hold more lines.
    EXPECT_EQ(f.record_length, t.key_length + t.line) << f.name;
  }
  // The help number is the key as stored: the viewer copies its key buffer
  // into the record.
  EXPECT_EQ(key(F_HILFTEXT, 1).segments[0].mode, 0);
}

TEST_F(Delivered, SingleRecordFilesAndDescriptorOrder) {
  // Without a key these files can only be read by position, so the declared length is all that the
  // store knows of their layout.
  for (int f : {F_APARAMS, F_TEXTPARM}) {
    EXPECT_EQ(decl(f).record_length, 1024) << file_name(f);
    EXPECT_TRUE(decl(f).keys.empty()) << file_name(f);
  }
  // The shell addresses company parameters by descriptor number.
  const FileDictionary& p = working_records().dict[F_APARAMS];
  // Slots 0 to 156. The loop then asks that each descriptor stands at the index of its own slot,
  // since a single one inserted or left out would shift all that follow.
  ASSERT_GE(p.fields.size(), 157u);
  for (size_t i = 0; i < p.fields.size(); ++i) EXPECT_EQ(p.fields[i].slot, int(i));
  // Columns of the selection lists read across neighbouring fields.
  EXPECT_EQ(offset(F_AREBU, 3), offset(F_AREBU, 2) + 5) << "customer number and name as one column of 45";
  EXPECT_EQ(offset(F_AUFMAT, 2), offset(F_AUFMAT, 1) + 5) << "the article number from the supplier field on";
  // A Jumbo's components are the 640 bytes that an order copies.
  EXPECT_EQ(offset(F_AJUMBO, 3), 80);
  // Slot 56 is the last of the component fields and 5 bytes wide. It must end by byte 720, or the
  // copy would cut it off.
  EXPECT_LE(offset(F_AJUMBO, 56) + 5, 80 + 640);
  // The field that receives the copy has to be just as long as the block.
  EXPECT_EQ(field_length(F_AUFJUM, 3), 640);
}

// key_fields is indexed by key slot and lists the form fields that belong to that key. Each entry
// points into the working record, so comparing it with field_ptr shows that the form and the
// program mean the same bytes.
TEST_F(Delivered, KeyFieldsOfTheFormsCarryTheirKeySlots) {
  const FileDictionary& k = working_records().dict[F_AKUNDEN];
  ASSERT_EQ(k.key_fields[1].size(), 1u);
  EXPECT_EQ(k.key_fields[1][0].data, field_ptr(F_AKUNDEN, 0));
  ASSERT_EQ(k.key_fields[2].size(), 1u);
  EXPECT_EQ(k.key_fields[2][0].data, field_ptr(F_AKUNDEN, 5));
  ASSERT_EQ(k.key_fields[3].size(), 1u);
  EXPECT_EQ(k.key_fields[3][0].data, field_ptr(F_AKUNDEN, 17));
  EXPECT_EQ(k.header.key_field_count, 3);
  const FileDictionary& a = working_records().dict[F_AARTIKEL];
  ASSERT_EQ(a.key_fields[5].size(), 1u);
  // Key 5 itself begins with the supplier, slot 30, but the field that carries it on the form is
  // the product group, slot 29.
  EXPECT_EQ(a.key_fields[5][0].data, field_ptr(F_AARTIKEL, 29));
}

// Builds the table anew from the form sources and compares it with the committed copy, so a form
// cannot change without its documented layout changing too.
TEST(DeliveredTable, LayoutsTableIsCurrent) {
  formc::Diagnostics diag;
  auto layouts = formc::parse_layouts(testenv::source_dir() / "forms", diag);
  // Reports every parse error, not just the first, and still goes on to the comparison.
  for (const auto& e : diag.errors) ADD_FAILURE() << e;
  // Binary, so that line ends are compared as they are stored. If the file cannot be opened, the
  // committed text stays empty and the comparison shows the difference.
  std::ifstream f(testenv::source_dir() / "forms" / "files" / "LAYOUTS.md", std::ios::binary);
  std::stringstream committed;
  committed << f.rdbuf();
  EXPECT_EQ(committed.str(), formc::layouts_markdown(layouts))
      << "forms/files/LAYOUTS.md is out of date: copy build/delivered/.LAYOUTS.md over it";
}
