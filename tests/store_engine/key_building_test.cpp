// Built keys: every segment mode sorts right, folding, null keys,
// duplicates with the record position, descending segments.
#include <algorithm>
#include <random>

#include "platform/cp437.h"
#include "store_fixture.h"

namespace {

using fx::Bytes;

// Adds records under small declarations and walks or searches their keys to see that order, lookup
// and uniqueness follow the segment modes. A segment is given as offset, length and mode, with 16
// added to the mode for descending; the flags after the segments allow duplicates and leave blank
// keys out. fx::key_of builds the search key from a record filled only where the key looks, and
// fx::walk returns a piece of each record in key order. Folding and NullAndDuplicateKeys open
// their store in SetUp, while tests on SegmentModes open their own.
template <typename T>
Bytes le(T v) {
  Bytes b(sizeof v);
  std::memcpy(b.data(), &v, sizeof v);  // the machine is little-endian, as the records are
  return b;
}

// Stops at the first zero byte, so contents with a zero inside are made with raw instead.
Bytes str(const char* s) { return Bytes(s, s + std::strlen(s)); }
Bytes raw(std::initializer_list<int> v) {
  Bytes b;
  for (int x : v) b.push_back(uint8_t(x));
  return b;
}

// A case may have at most ten values, because the test reads back a one-digit id, and no two may
// build the same key, because the key is unique.
struct ModeCase {
  const char* what;
  int mode;
  int length;
  std::vector<Bytes> ascending;  // field contents in key order
};

// The values are picked so that plain byte order would get them wrong. In mode 1, 256 is stored as
// 00 01 and 1 as 01 00, so unconverted bytes would put 256 first. In mode 6 blanks come first,
// then 80 to 99, then 00 to 79.
std::vector<ModeCase> mode_cases() {
  // The split literals keep the letter A or B from being read as another hex digit. In CP437 0x84
  // is the small form of 0x8E; folded they are equal and the next letter decides, unfolded 0x84
  // would come first.
  return {
      {"bytes as stored", 0, 3, {str("AB "), str("ABC"), str("Abc"), str("a  "), raw({0xE1, 0, 0})}},
      {"unsigned low byte first", 1, 2, {le<uint16_t>(0), le<uint16_t>(1), le<uint16_t>(255), le<uint16_t>(256), le<uint16_t>(65535)}},
      {"folded", 2, 3, {str("ABC"), str("abd"), str("ABE"), str("\x8E""A "), str("\x84""B ")}},
      {"variable", 4, 4, {raw({'A', 0, 'Z', 'Z'}), str("AB  "), str("ABC "), str("B   ")}},
      {"variable folded", 5, 4, {str("ab  "), raw({'A', 'C', 0, 'Q'}), str("ad  ")}},
      {"two-digit year", 6, 2, {str("  "), str("80"), str("99"), str("00"), str("26"), str("79")}},
      {"int16", 8, 2, {le<int16_t>(-32768), le<int16_t>(-300), le<int16_t>(-1), le<int16_t>(0), le<int16_t>(1), le<int16_t>(32767)}},
      {"int32", 8, 4, {le<int32_t>(INT32_MIN), le<int32_t>(-70000), le<int32_t>(-1), le<int32_t>(0), le<int32_t>(65536), le<int32_t>(INT32_MAX)}},
      {"float", 9, 4, {le(-1e30f), le(-2.5f), le(-0.25f), le(0.0f), le(0.25f), le(3.0f), le(1e30f)}},
      {"double", 9, 8, {le(-1e300), le(-1.5), le(-1e-300), le(0.0), le(1e-300), le(2.0), le(1e300)}},
  };
}

class SegmentModes : public fx::StoreTest {};

TEST_F(SegmentModes, EveryModeSortsByValueAndDescendingReverses) {
  int n = 0;
  for (const ModeCase& c : mode_cases()) {
    for (int descending : {0, 16}) {
      SCOPED_TRACE(std::string(c.what) + (descending ? " descending" : ""));
      // Field at 4, an id at 0 so the records can be told apart.
      auto decl = fx::set_of({fx::file(0, "modes", 16, {fx::key(1, {{4, c.length, c.mode + descending}})})});
      // A file of its own for each case and direction, since the declaration changes each time and
      // an old store would be adapted to it.
      std::string db = "modes" + std::to_string(n++) + ".db";
      ASSERT_EQ(store::open_file_set_decl(decl, db.c_str()), 0);
      std::vector<size_t> order(c.ascending.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = i;
      // Added in shuffled order, so a key that merely kept the order of adding would fail; the
      // fixed seed repeats the same shuffle.
      std::shuffle(order.begin(), order.end(), std::mt19937(7));
      for (size_t i : order) {
        // The id is the value's rank in the ascending list, so the expected walk is simply 0, 1, 2
        // and so on, or its reverse.
        Bytes r = fx::rec(16, {{0, std::to_string(i)}});
        std::memcpy(r.data() + 4, c.ascending[i].data(), c.ascending[i].size());
        ASSERT_EQ(store::add_record(0, r.data()), 0) << i;
      }
      std::vector<std::string> want;
      for (size_t i = 0; i < c.ascending.size(); ++i) want.push_back(std::to_string(i));
      if (descending) std::reverse(want.begin(), want.end());
      EXPECT_EQ(fx::walk(1, 0, 1), want);
      // Reading backwards must give the exact reverse, whichever direction the segment has.
      std::reverse(want.begin(), want.end());
      EXPECT_EQ(fx::walk(1, 0, 1, true), want);
      (void)store::close_file_set();
    }
  }
}

TEST_F(SegmentModes, VariableFieldEndsAtZeroByte) {
  auto decl = fx::set_of({fx::file(0, "v", 8, {fx::key(1, {{0, 6, 5}})})});
  ASSERT_EQ(store::open_file_set_decl(decl), 0);
  // The bytes x, y, z after the zero belong to the field but must not reach the key.
  Bytes a = {'a', 'b', 0, 'x', 'y', 'z', 0, 0};
  Bytes k = fx::key_of(1, a);
  EXPECT_EQ(k, (Bytes{'A', 'B', ' ', ' ', ' ', ' '}));  // cut and padded with the empty character
  ASSERT_EQ(store::add_record(0, a.data()), 0);
  Bytes b = {'A', 'B', 0, 'q', 0, 0, 0, 0};
  // Differs from the first record in case and in what follows the zero, and neither counts in mode
  // 5.
  EXPECT_EQ(store::add_record(0, b.data()), store::ERR_DUPLICATE_KEY);  // the same key
}

TEST_F(SegmentModes, SerialNumberIsWrittenOnAddAndNeverReused) {
  // Serial at 8 (4 bytes), also the second key.
  auto decl = fx::set_of({fx::file(0, "ser", 20, {fx::key(1, {{0, 4, 0}}), fx::key(2, {{8, 4, 3}})})});
  ASSERT_EQ(store::open_file_set_decl(decl), 0);
  for (const char* id : {"ccc", "aaa", "bbb"}) {
    Bytes r = fx::rec(20, {{0, id}});
    ASSERT_EQ(store::add_record(0, r.data()), 0);
  }
  // The serials follow the order of adding, not the alphabet: ccc has 1, aaa 2 and bbb 3.
  EXPECT_EQ(fx::walk(2, 0, 3), (std::vector<std::string>{"ccc", "aaa", "bbb"}));
  Bytes r(20);
  ASSERT_EQ(store::read_equal(1, fx::padded("aaa", 4).data(), r.data()), 0);
  int32_t serial;
  std::memcpy(&serial, r.data() + 8, 4);
  EXPECT_EQ(serial, 2);
  // Brings bbb, the highest serial, and makes it the current record, which delete_record then
  // removes.
  ASSERT_EQ(store::read_last(2, r.data()), 0);
  ASSERT_EQ(store::delete_record(0), 0);
  (void)store::close_file_set();
  ASSERT_EQ(store::open_file_set_decl(decl), 0);
  Bytes d = fx::rec(20, {{0, "ddd"}});
  ASSERT_EQ(store::add_record(0, d.data()), 0);
  ASSERT_EQ(store::read_equal(1, fx::padded("ddd", 4).data(), r.data()), 0);
  std::memcpy(&serial, r.data() + 8, 4);
  // With bbb gone the highest serial on file is 2, yet ddd gets 4 and not 3: the count is kept
  // apart from the records and survives closing.
  EXPECT_EQ(serial, 4);
}

class Folding : public fx::StoreTest {
 protected:
  void SetUp() override {
    // Key 1 folds the name, key 2 takes it as stored.
    auto decl = fx::set_of(
        {fx::file(0, "kunden", 40, {fx::key(1, {{0, 10, 2}}), fx::key(2, {{0, 10, 0}}, true)})});
    ASSERT_EQ(store::open_file_set_decl(decl), 0);
    // The _cp texts have one byte for each letter, so "müller" fills 6 bytes of the field, where
    // UTF-8 would need 7.
    for (const char* name : {"müller"_cp, "Straße"_cp, "zoe"}) {
      Bytes r = fx::rec(40, {{0, name}});
      ASSERT_EQ(store::add_record(0, r.data()), 0);
    }
  }
};

TEST_F(Folding, SmallUmlautsAreFoundUnderCapitalsAndSharpSStays) {
  Bytes r(40);
  Bytes search = fx::rec(40, {{0, "MÜLLER"_cp}});
  ASSERT_EQ(store::read_equal(1, fx::key_of(1, search).data(), r.data()), 0);
  EXPECT_EQ(fx::text(r, 0, 6), std::string("müller"_cp));
  // Key 2 does not fold: the capitals are another name there.
  EXPECT_EQ(store::read_equal(2, fx::key_of(2, search).data(), r.data()), store::ERR_NOT_FOUND);

  Bytes strasse = fx::rec(40, {{0, "straße"_cp}});
  // CP437 has no capital for ß, so folding leaves that byte alone and changes the letters around
  // it. "STRASSE" below is therefore a different key, one letter longer.
  EXPECT_EQ(fx::text(fx::key_of(1, strasse), 0, 6), std::string("STRAßE"_cp));
  ASSERT_EQ(store::read_equal(1, fx::key_of(1, strasse).data(), r.data()), 0);
  Bytes ss = fx::rec(40, {{0, "STRASSE"}});
  EXPECT_EQ(store::read_equal(1, fx::key_of(1, ss).data(), r.data()), store::ERR_NOT_FOUND);
  // The stored record keeps its small letters.
  ASSERT_EQ(store::read_equal(1, fx::key_of(1, strasse).data(), r.data()), 0);
  EXPECT_EQ(fx::text(r, 0, 6), std::string("Straße"_cp));
}

class NullAndDuplicateKeys : public fx::StoreTest {
 protected:
  void SetUp() override {
    // 1: number, unique; 2: name with duplicates, blank names not entered;
    // 3: a unique code that may be blank.
    auto decl = fx::set_of({fx::file(0, "kunden", 40,
                                     {fx::key(1, {{0, 5, 0}}), fx::key(2, {{5, 10, 2}}, true, true),
                                      fx::key(3, {{15, 4, 0}}, false, true)})});
    ASSERT_EQ(store::open_file_set_decl(decl), 0);
  }
  // Returns the position of the new record, which adding makes the current one. It checks with
  // EXPECT_ because ASSERT_ cannot be used in a function that returns a value.
  long add(const char* no, const char* name, const char* code = "") {
    Bytes r = fx::rec(40, {{0, no}, {5, name}, {15, code}});
    EXPECT_EQ(store::add_record(0, r.data()), 0) << no;
    return store::current_position(0);
  }
};

TEST_F(NullAndDuplicateKeys, BlankKeysAreNotEnteredAndMayRepeat) {
  add("00001", "Schmidt");
  add("00002", "");
  add("00003", "", "");
  add("00004", "Adam", "X1");
  EXPECT_EQ(fx::walk(1, 0, 5), (std::vector<std::string>{"00001", "00002", "00003", "00004"}));
  EXPECT_EQ(fx::walk(2, 0, 5), (std::vector<std::string>{"00004", "00001"}));
  // Three records have a blank code under this unique key and did not collide, since none of them
  // was entered.
  EXPECT_EQ(fx::walk(3, 0, 5), (std::vector<std::string>{"00004"}));
  Bytes k(80);
  EXPECT_GT(store::first_key(2, k.data()), 0);
  EXPECT_EQ(fx::text(k, 0, 4), "ADAM");
  // A blank name read by number has no place in key 2 to go on from.
  Bytes r(40);
  ASSERT_EQ(store::read_equal(1, fx::padded("00002", 5).data(), r.data()), 0);
  EXPECT_EQ(store::read_next(2, r.data()), store::ERR_NOT_FOUND);
  // A unique key that is not blank still refuses a second record, which is
  // then not added at all.
  Bytes dup = fx::rec(40, {{0, "00005"}, {5, "Zander"}, {15, "X1"}});
  EXPECT_EQ(store::add_record(0, dup.data()), store::ERR_DUPLICATE_KEY);
  // Names key 3, the one that refused.
  EXPECT_EQ(store::last_error_file(), 3);
  EXPECT_EQ(fx::walk(1, 0, 5).size(), 4u);
  // Keys 1 and 2 would both have taken "00005" and "Zander"; the unchanged counts show that
  // nothing of the refused record stayed in them.
  EXPECT_EQ(fx::walk(2, 0, 5).size(), 2u);
}

TEST_F(NullAndDuplicateKeys, DuplicatesCarryTheirPositionAndKeepAddOrder) {
  long p1 = add("00001", "Meyer");
  long p2 = add("00002", "meyer");
  long p3 = add("00003", "Adam");
  Bytes k(80);
  long at = store::first_key(2, k.data());
  EXPECT_EQ(at, p3);
  at = store::next_key(2, k.data());
  EXPECT_EQ(at, p1);
  // 10 bytes of name and 4 of position, which the store appends because the key allows duplicates.
  EXPECT_EQ(store::key_length(2), 14);
  EXPECT_EQ(fx::text(k, 0, 10), "MEYER     ");
  // With the high byte first, comparing bytes also compares positions: 258 is 0, 0, 1, 2 and sorts
  // after 255, which is 0, 0, 0, 255. So equal names stay in the order they were added.
  EXPECT_EQ(k[10] << 24 | k[11] << 16 | k[12] << 8 | k[13], p1);  // big-endian position
  EXPECT_EQ(store::next_key(2, k.data()), p2);
  // Position 0 means there is no further key; last_error tells the plain end from a failure.
  EXPECT_EQ(store::next_key(2, k.data()), 0);
  EXPECT_EQ(store::last_error(), store::ERR_NOT_FOUND);

  // Equal means equal in the name: the first of the two, then the second.
  Bytes r(40);
  Bytes search = fx::rec(40, {{5, "MEYER"}});
  ASSERT_EQ(store::read_equal(2, fx::key_of(2, search).data(), r.data()), 0);
  EXPECT_EQ(fx::text(r, 0, 5), "00001");
  ASSERT_EQ(store::read_next(2, r.data()), 0);
  EXPECT_EQ(fx::text(r, 0, 5), "00002");
  EXPECT_EQ(store::find_key(2, fx::key_of(2, search).data(), k.data()), p1);
  Bytes none = fx::rec(40, {{5, "MEY"}});
  // The search text is padded to the full 10 bytes, so the beginning of a name does not match.
  EXPECT_EQ(store::read_equal(2, fx::key_of(2, none).data(), r.data()), store::ERR_NOT_FOUND);
  // Renaming one moves it; the other stays found.
  ASSERT_EQ(store::read_equal(1, fx::padded("00001", 5).data(), r.data()), 0);
  std::memcpy(r.data() + 5, "Zorn      ", 10);
  // The record was found through key 1, but the rewrite moves its entry in key 2 as well, from
  // before 00002 to the end.
  ASSERT_EQ(store::rewrite_record(0, r.data()), 0);
  EXPECT_EQ(fx::walk(2, 0, 5), (std::vector<std::string>{"00003", "00002", "00001"}));
}

TEST_F(SegmentModes, MixedAscendingAndDescendingSegments) {
  // Group ascending, then amount (int32) descending: the largest first
  // within each group.
  auto decl = fx::set_of({fx::file(0, "m", 16, {fx::key(1, {{0, 2, 0}, {4, 4, 8 + 16}}, true)})});
  ASSERT_EQ(store::open_file_set_decl(decl), 0);
  struct { const char* group; int32_t amount; const char* id; } rows[] = {
      {"B", 5, "b5"}, {"A", -3, "a-"}, {"A", 10, "aX"}, {"B", 7, "b7"}, {"A", 0, "a0"}};
  for (auto& row : rows) {
    Bytes r = fx::rec(16, {{0, row.group}, {10, row.id}});
    // Copied as a binary int32, since mode 8 reads the number and not its digits.
    std::memcpy(r.data() + 4, &row.amount, 4);
    ASSERT_EQ(store::add_record(0, r.data()), 0);
  }
  // Group A gives 10, 0, -3 and then group B 7, 5. Only the second segment is reversed, or B would
  // come before A.
  EXPECT_EQ(fx::walk(1, 10, 2), (std::vector<std::string>{"aX", "a0", "a-", "b7", "b5"}));
}

}  // namespace
