// Reads, changes, scans, scan sets, index-only and positional access.
#include <algorithm>
#include <tuple>

#include "platform/cp437.h"
#include "store_fixture.h"

namespace {

using fx::Bytes;
using Names = std::vector<std::string>;

// Articles: number at 0 (unique), group at 6 + number (key 2, prefix
// scans), description at 12 folded with duplicates (key 3).
class Operations : public fx::StoreTest {
 protected:
  static constexpr int LEN = 60;
  void SetUp() override {
    auto decl = fx::set_of({fx::file(3, "artikel", LEN,
                                     {fx::key(30, {{0, 6, 0}}), fx::key(31, {{6, 6, 0}, {0, 6, 0}}),
                                      fx::key(32, {{12, 20, 2}}, true)}),
                            fx::file(7, "params", 1024, {})});
    ASSERT_EQ(store::open_file_set_decl(decl), 0);
    for (auto [no, group, text] : {std::tuple{"A00010", "B", "Schraube"}, {"A00020", "A", "Mutter"},
                                   {"A00030", "B", "Dübel"_cp}, {"A00040", "C", "Nagel"},
                                   {"A00050", "B", "Bolzen"}, {"A00060", "A", "Scheibe"}}) {
      Bytes rec = fx::rec(LEN, {{0, no}, {6, group}, {12, text}});
      ASSERT_EQ(store::add_record(3, rec.data()), 0);
    }
  }
  Bytes number(const char* no) { return fx::padded(no, 6); }
  Bytes group_key(const char* group) { return fx::padded(group, 12); }
  Bytes r = Bytes(1024);
  std::string no() const { return fx::text(r, 0, 6); }
};

TEST_F(Operations, PointReadsAroundAKey) {
  struct { int (*read)(int, const void*, void*); const char* key; int rc; const char* found; } cases[] = {
      {store::read_equal, "A00030", 0, "A00030"},
      {store::read_equal, "A00035", store::ERR_NOT_FOUND, ""},
      {store::read_greater_or_equal, "A00030", 0, "A00030"},
      {store::read_greater_or_equal, "A00035", 0, "A00040"},
      {store::read_greater, "A00030", 0, "A00040"},
      {store::read_greater, "A00060", store::ERR_NOT_FOUND, ""},
      {store::read_less_or_equal, "A00035", 0, "A00030"},
      {store::read_less, "A00030", 0, "A00020"},
      {store::read_less, "A00010", store::ERR_NOT_FOUND, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.key);
    std::fill(r.begin(), r.end(), 0);
    EXPECT_EQ(c.read(30, number(c.key).data(), r.data()), c.rc);
    EXPECT_EQ(store::last_error(), c.rc);
    if (c.rc == 0) {
      EXPECT_EQ(no(), c.found);
    }
  }
  EXPECT_EQ(store::read_equal(99, number("A").data(), r.data()), store::ERR_BAD_FILE);
}

TEST_F(Operations, NextAndPreviousGoOnFromTheCurrentRecordInAnyKey) {
  ASSERT_EQ(store::read_equal(30, number("A00030").data(), r.data()), 0);
  // In key 31 A00030 is group B, after A00060 (group A) and before A00050.
  ASSERT_EQ(store::read_next(31, r.data()), 0);
  EXPECT_EQ(no(), "A00050");
  ASSERT_EQ(store::read_next(30, r.data()), 0);
  EXPECT_EQ(no(), "A00060");
  ASSERT_EQ(store::read_previous(31, r.data()), 0);
  EXPECT_EQ(no(), "A00020");
  // Changing direction in the middle of a scan.
  EXPECT_EQ(fx::walk(32, 0, 6), (Names{"A00050", "A00030", "A00020", "A00040", "A00060", "A00010"}));
  ASSERT_EQ(store::read_first(30, r.data()), 0);
  ASSERT_EQ(store::read_next(30, r.data()), 0);
  ASSERT_EQ(store::read_next(30, r.data()), 0);
  ASSERT_EQ(store::read_previous(30, r.data()), 0);
  EXPECT_EQ(no(), "A00020");
  ASSERT_EQ(store::read_previous(30, r.data()), 0);
  EXPECT_EQ(store::read_previous(30, r.data()), store::ERR_NOT_FOUND);
}

TEST_F(Operations, ChangesDuringAScanAreSeenByIt) {
  // Rewriting each record met (outside its keys) neither loses nor repeats
  // one, and the next read goes on after the record just written.
  Names seen;
  int rc = store::read_first(32, r.data());
  while (rc == 0) {
    seen.push_back(no());
    r[40] = 'x';
    ASSERT_EQ(store::rewrite_record(3, r.data()), 0);
    rc = store::read_next(32, r.data());
  }
  EXPECT_EQ(seen, (Names{"A00050", "A00030", "A00020", "A00040", "A00060", "A00010"}));
  ASSERT_EQ(store::read_equal(30, number("A00020").data(), r.data()), 0);
  EXPECT_EQ(r[40], 'x');
  // A key changed in the scan: it goes on from the record's new place.
  ASSERT_EQ(store::read_first(32, r.data()), 0);
  std::memcpy(r.data() + 12, "Riegel", 6);
  ASSERT_EQ(store::rewrite_record(3, r.data()), 0);
  ASSERT_EQ(store::read_next(32, r.data()), 0);
  EXPECT_EQ(no(), "A00060");  // SCHEIBE follows RIEGEL
  // Deleting while walking: every record once, none left.
  seen.clear();
  rc = store::read_first(30, r.data());
  while (rc == 0) {
    seen.push_back(no());
    ASSERT_EQ(store::delete_record(3), 0);
    rc = store::read_next(30, r.data());
  }
  EXPECT_EQ(seen, (Names{"A00010", "A00020", "A00030", "A00040", "A00050", "A00060"}));
  EXPECT_EQ(store::read_first(30, r.data()), store::ERR_NOT_FOUND);
}

TEST_F(Operations, AddRewriteDeleteKeepEveryKeyRight) {
  Bytes dup = fx::rec(LEN, {{0, "A00030"}, {6, "X"}, {12, "Neu"}});
  EXPECT_EQ(store::add_record(3, dup.data()), store::ERR_DUPLICATE_KEY);
  EXPECT_EQ(store::last_error_file(), 30);
  // Nothing of it came in: not under its group or its text either.
  EXPECT_EQ(store::set_first(31, group_key("X").data(), r.data(), 1), store::ERR_NOT_FOUND);

  ASSERT_EQ(store::read_equal(30, number("A00040").data(), r.data()), 0);
  std::memcpy(r.data(), "A00045", 6);
  std::memcpy(r.data() + 6, "A", 1);
  ASSERT_EQ(store::rewrite_record(3, r.data()), 0);
  EXPECT_EQ(store::read_equal(30, number("A00040").data(), r.data()), store::ERR_NOT_FOUND);
  ASSERT_EQ(store::read_equal(30, number("A00045").data(), r.data()), 0);
  EXPECT_EQ(fx::walk(31, 0, 6), (Names{"A00020", "A00045", "A00060", "A00010", "A00030", "A00050"}));

  // A rewrite onto another record's key is refused and changes nothing.
  std::memcpy(r.data(), "A00010", 6);
  EXPECT_EQ(store::rewrite_record(3, r.data()), store::ERR_DUPLICATE_KEY);
  ASSERT_EQ(store::read_equal(30, number("A00045").data(), r.data()), 0);
  EXPECT_EQ(fx::text(r, 12, 5), "Nagel");

  ASSERT_EQ(store::delete_record(3), 0);
  EXPECT_EQ(store::delete_record(3), store::ERR_NO_CURRENT);
  EXPECT_EQ(store::rewrite_record(3, r.data()), store::ERR_NO_CURRENT);
  EXPECT_EQ(fx::walk(32, 0, 6).size(), 5u);
  EXPECT_EQ(store::add_record(42, r.data()), store::ERR_BAD_FILE);
}

// Inside a batch a rewrite sets only the keys that change: each change,
// alone or together, must still move the record in exactly its indexes.
TEST_F(Operations, RewritesInABatchMoveTheRecordInTheKeysThatChange) {
  struct Change {
    const char* no;
    const char* group;
    const char* text;
  };
  ASSERT_EQ(store::read_equal(30, number("A00040").data(), r.data()), 0);  // read before the batch
  ASSERT_EQ(store::begin_batch(), 0);
  const char* at = "A00040";
  for (Change c : {Change{"A00040", "C", "Nagel"}, {"A00040", "C", "Anker"}, {"A00040", "A", "Anker"},
                   {"A00041", "A", "Anker"}, {"A00042", "D", "Zwinge"}}) {
    ASSERT_EQ(store::read_equal(30, number(at).data(), r.data()), 0) << at;
    Bytes changed = fx::rec(LEN, {{0, c.no}, {6, c.group}, {12, c.text}});
    ASSERT_EQ(store::rewrite_record(3, changed.data()), 0) << c.no;
    at = c.no;
    EXPECT_EQ(fx::walk(30, 0, 6).size(), 6u);
    ASSERT_EQ(store::set_first(31, group_key(c.group).data(), r.data(), 1), 0) << c.no;
    bool in_group = false;
    for (int n = 0; n < 6 && !in_group; ++n) {
      in_group = fx::text(r, 0, 6) == c.no;
      if (store::set_next(31, r.data()) != 0) break;
    }
    EXPECT_TRUE(in_group) << c.no;
    Names texts = fx::walk(32, 12, 6);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), fx::text(changed, 12, 6)), 1) << c.no;
    EXPECT_EQ(texts.size(), 6u);
  }
  // A refused rewrite leaves the record as it was, and the next one is whole.
  Bytes onto = fx::rec(LEN, {{0, "A00010"}, {6, "D"}, {12, "Zwinge"}});
  EXPECT_EQ(store::rewrite_record(3, onto.data()), store::ERR_DUPLICATE_KEY);
  Bytes back = fx::rec(LEN, {{0, "A00042"}, {6, "C"}, {12, "Nagel"}});
  ASSERT_EQ(store::rewrite_record(3, back.data()), 0);
  ASSERT_EQ(store::end_batch(), 0);
  EXPECT_EQ(fx::walk(31, 0, 6), (Names{"A00020", "A00060", "A00010", "A00030", "A00050", "A00042"}));
  EXPECT_EQ(fx::walk(32, 12, 4), (Names{"Bolz", "Dübe"_cp, "Mutt", "Nage", "Sche", "Schr"}));
}

TEST_F(Operations, PrefixScansStopAtBothEndsOfThePrefix) {
  auto forward = [&](const char* prefix, int n) {
    Names got;
    int rc = store::set_first(31, group_key(prefix).data(), r.data(), n);
    while (rc == 0) {
      got.push_back(no());
      rc = store::set_next(31, r.data());
    }
    EXPECT_EQ(rc, store::ERR_NOT_FOUND);
    return got;
  };
  auto backward = [&](const char* prefix, int n) {
    Names got;
    int rc = store::set_last(31, group_key(prefix).data(), r.data(), n);
    while (rc == 0) {
      got.push_back(no());
      rc = store::set_previous(31, r.data());
    }
    EXPECT_EQ(rc, store::ERR_NOT_FOUND);
    return got;
  };
  EXPECT_EQ(forward("B", 1), (Names{"A00010", "A00030", "A00050"}));
  EXPECT_EQ(backward("B", 1), (Names{"A00050", "A00030", "A00010"}));
  // The first and the last group: the scan ends at the ends of the index.
  EXPECT_EQ(forward("A", 1), (Names{"A00020", "A00060"}));
  EXPECT_EQ(backward("A", 1), (Names{"A00060", "A00020"}));
  EXPECT_EQ(forward("C", 1), (Names{"A00040"}));
  EXPECT_EQ(backward("C", 1), (Names{"A00040"}));
  EXPECT_EQ(forward("D", 1), Names{});
  EXPECT_EQ(backward("0", 1), Names{});
  EXPECT_EQ(forward("", 0).size(), 6u);
  EXPECT_EQ(backward("", 0).size(), 6u);
  // A prefix of the whole key, and on a duplicates key the last of equals.
  EXPECT_EQ(forward("B     A00030", 12), (Names{"A00030"}));
  Bytes s = fx::rec(LEN, {{12, "DÜBEL"_cp}});
  EXPECT_EQ(store::set_last(32, fx::key_of(32, s).data(), r.data(), 20), 0);
  EXPECT_EQ(no(), "A00030");
  EXPECT_EQ(store::set_first(31, group_key("B").data(), r.data(), 13), store::ERR_BAD_LENGTH);
}

TEST_F(Operations, SetFromCurrentAndIndependentSets) {
  ASSERT_EQ(store::read_equal(30, number("A00030").data(), r.data()), 0);
  std::fill(r.begin(), r.end(), 0);
  ASSERT_EQ(store::set_from_current(31, r.data(), 1), 0);
  EXPECT_EQ(no(), "A00030");
  ASSERT_EQ(store::set_next(31, r.data()), 0);
  EXPECT_EQ(no(), "A00050");
  EXPECT_EQ(store::set_next(31, r.data()), store::ERR_NOT_FOUND);

  ASSERT_EQ(store::allocate_sets(2), 0);
  ASSERT_EQ(store::select_set(0), 0);
  ASSERT_EQ(store::set_first(31, group_key("A").data(), r.data(), 1), 0);
  ASSERT_EQ(store::select_set(1), 0);
  ASSERT_EQ(store::set_first(31, group_key("B").data(), r.data(), 1), 0);
  Names got;
  for (int i = 0; i < 2; ++i)
    for (int slot : {0, 1}) {
      ASSERT_EQ(store::select_set(slot), 0);
      int rc = store::set_next(31, r.data());
      got.push_back(rc == 0 ? no() : "end");
    }
  EXPECT_EQ(got, (Names{"A00060", "A00030", "end", "A00050"}));
  EXPECT_EQ(store::select_set(2), store::ERR_BAD_SET);
  ASSERT_EQ(store::free_sets(), 0);
  EXPECT_EQ(store::select_set(1), store::ERR_BAD_SET);
  EXPECT_EQ(store::set_next(31, r.data()), store::ERR_NO_CURRENT);
}

TEST_F(Operations, IndexOnlyOperationsLeaveTheCurrentRecord) {
  ASSERT_EQ(store::read_equal(30, number("A00050").data(), r.data()), 0);
  long current = store::current_position(3);
  Bytes k(80);
  long first = store::first_key(30, k.data());
  EXPECT_GT(first, 0);
  EXPECT_EQ(fx::text(k, 0, 6), "A00010");
  Names keys{fx::text(k, 0, 6)};
  while (store::next_key(30, k.data()) > 0) keys.push_back(fx::text(k, 0, 6));
  EXPECT_EQ(store::last_error(), store::ERR_NOT_FOUND);
  EXPECT_EQ(keys.size(), 6u);
  EXPECT_EQ(store::find_key(30, number("A00040").data(), k.data()), first + 3);
  EXPECT_EQ(store::find_key(30, number("A00041").data(), k.data()), 0);
  EXPECT_EQ(store::greater_key(30, number("A00041").data(), k.data()), first + 4);
  EXPECT_EQ(fx::text(k, 0, 6), "A00050");
  EXPECT_EQ(store::less_key(30, number("A00041").data(), k.data()), first + 3);
  EXPECT_EQ(store::less_key(30, number("A00010").data(), k.data()), 0);
  // next_key goes on from the last key found; a failed search keeps it.
  EXPECT_EQ(store::next_key(30, k.data()), first + 4);
  ASSERT_EQ(store::greater_key(30, number("A00041").data(), k.data()), first + 4);
  EXPECT_EQ(store::next_key(30, k.data()), first + 5);
  EXPECT_EQ(store::current_position(3), current);
  ASSERT_EQ(store::read_next(30, r.data()), 0);
  EXPECT_EQ(no(), "A00060");
}

TEST_F(Operations, PositionalAccessAndTheSingleRecordFile) {
  Bytes p(1024, 'p');
  EXPECT_EQ(store::read_at(7, 1024, r.data()), store::ERR_NOT_FOUND);
  ASSERT_EQ(store::write_at(7, 1024, p.data()), 0);
  ASSERT_EQ(store::read_at(7, 1024, r.data()), 0);
  EXPECT_EQ(r, p);
  p[500] = 'q';
  ASSERT_EQ(store::write_at(7, 1024, p.data()), 0);
  ASSERT_EQ(store::read_at(7, 1024, r.data()), 0);
  EXPECT_EQ(r[500], 'q');
  long fresh = store::new_record(7);
  EXPECT_GT(fresh, 1024);
  EXPECT_NE(store::new_record(7), fresh);
  // Taken but not written: nothing to read yet.
  EXPECT_EQ(store::read_at(7, fresh, r.data()), store::ERR_NOT_FOUND);
  ASSERT_EQ(store::write_at(7, fresh, p.data()), 0);
  EXPECT_EQ(store::read_at(7, fresh, r.data()), 0);
  EXPECT_EQ(store::read_at(7, 0, r.data()), store::ERR_NOT_FOUND);

  // In a keyed file a record written by position has its keys.
  long pos = store::new_record(3);
  Bytes a = fx::rec(LEN, {{0, "A00070"}, {6, "D"}, {12, "Haken"}});
  ASSERT_EQ(store::write_at(3, pos, a.data()), 0);
  ASSERT_EQ(store::read_equal(30, number("A00070").data(), r.data()), 0);
  EXPECT_EQ(store::current_position(3), pos);
  EXPECT_EQ(fx::walk(32, 0, 6).size(), 7u);
  Bytes clash = fx::rec(LEN, {{0, "A00010"}});
  EXPECT_EQ(store::write_at(3, pos, clash.data()), store::ERR_DUPLICATE_KEY);
}

// Several records share a value of a duplicates key: B1 B2 B3, D1 D2 and
// F1 (the name's letter is the value at 4, its digit counts within the
// value). They are added out of order, so the record positions (the order
// within a value) interleave across the values.
class DuplicateKeys : public fx::StoreTest {
 protected:
  static constexpr int LEN = 10;
  static constexpr int ID = 40, VALUE = 41;  // unique name at 0, value at 4 with duplicates
  void SetUp() override {
    auto decl = fx::set_of({fx::file(4, "gruppen", LEN, {fx::key(ID, {{0, 2, 0}}), fx::key(VALUE, {{4, 3, 0}}, true)})});
    ASSERT_EQ(store::open_file_set_decl(decl), 0);
    for (const char* name : {"B1", "D1", "B2", "F1", "D2", "B3"}) {
      Bytes rec = fx::rec(LEN, {{0, name}, {4, std::string(1, name[0])}});
      ASSERT_EQ(store::add_record(4, rec.data()), 0);
    }
  }
  // The search key of a value, as build_key makes it for a record image.
  static Bytes value_key(char value) { return fx::key_of(VALUE, fx::rec(LEN, {{4, std::string(1, value)}})); }
  Bytes r = Bytes(1024);
  std::string name() const { return fx::text(r, 0, 2); }
};

TEST_F(DuplicateKeys, ReadsBeforeAtAndAfterEachValueKeepKeyThenPositionOrder) {
  const Names order{"B1", "B2", "B3", "D1", "D2", "F1"};
  auto neighbour = [&](const std::string& of, int by) {
    auto at = std::find(order.begin(), order.end(), of) - order.begin() + by;
    return at < 0 || at >= long(order.size()) ? std::string("end") : order[size_t(at)];
  };
  // Expected record per probe value for equal, >=, >, <=, < ("" none):
  // at a value, equal and >= give its first record, <= its last one, and
  // > and < pass over all of it.
  struct { char value; const char *eq, *ge, *gt, *le, *lt; } cases[] = {
      {'A', "", "B1", "B1", "", ""},       {'B', "B1", "B1", "D1", "B3", ""},
      {'C', "", "D1", "D1", "B3", "B3"},   {'D', "D1", "D1", "F1", "D2", "B3"},
      {'E', "", "F1", "F1", "D2", "D2"},   {'F', "F1", "F1", "", "F1", "D2"},
      {'G', "", "", "", "F1", "F1"},
  };
  using Read = int (*)(int, const void*, void*);
  using Index = long (*)(int, const void*, void*);
  for (const auto& c : cases) {
    const Bytes key = value_key(c.value);
    struct { const char* what; Read read; Index index; const char* want; } reads[] = {
        {"equal", store::read_equal, store::find_key, c.eq},
        {"greater or equal", store::read_greater_or_equal, nullptr, c.ge},
        {"greater", store::read_greater, store::greater_key, c.gt},
        {"less or equal", store::read_less_or_equal, nullptr, c.le},
        {"less", store::read_less, store::less_key, c.lt},
    };
    for (const auto& rd : reads) {
      SCOPED_TRACE(std::string(1, c.value) + " " + rd.what);
      std::string want = rd.want;
      int rc = rd.read(VALUE, key.data(), r.data());
      ASSERT_EQ(rc, want.empty() ? store::ERR_NOT_FOUND : 0);
      if (!want.empty()) {
        EXPECT_EQ(name(), want);
        long pos = store::current_position(4);
        // From the record found the scan goes on in the same order.
        int next = store::read_next(VALUE, r.data());
        EXPECT_EQ(next == 0 ? name() : "end", neighbour(want, 1));
        ASSERT_EQ(rd.read(VALUE, key.data(), r.data()), 0);
        int previous = store::read_previous(VALUE, r.data());
        EXPECT_EQ(previous == 0 ? name() : "end", neighbour(want, -1));
        if (rd.index) {
          Bytes found(80);
          EXPECT_EQ(rd.index(VALUE, key.data(), found.data()), pos);
          long next_pos = store::next_key(VALUE, found.data());
          EXPECT_EQ(next_pos > 0 && store::read_at(4, next_pos, r.data()) == 0 ? name() : "end", neighbour(want, 1));
        }
      } else if (rd.index) {
        Bytes found(80);
        EXPECT_EQ(rd.index(VALUE, key.data(), found.data()), 0);
      }
    }
  }
}

TEST_F(DuplicateKeys, KeysFoundInTheIndexStepEntryByEntry) {
  // A key as the index holds it carries its record's position: greater
  // and less go to the very next entry, also within one value.
  Bytes k(80), next(80);
  Names seen;
  for (long pos = store::first_key(VALUE, k.data()); pos > 0; k = next) {
    ASSERT_EQ(store::read_at(4, pos, r.data()), 0);
    seen.push_back(name());
    pos = store::greater_key(VALUE, k.data(), next.data());
  }
  EXPECT_EQ(seen, (Names{"B1", "B2", "B3", "D1", "D2", "F1"}));
  ASSERT_EQ(store::read_equal(ID, fx::padded("D2", 2).data(), r.data()), 0);
  Bytes d2 = fx::key_of(VALUE, r);
  long d2_pos = store::current_position(4);
  for (int i = 0; i < 4; ++i) d2[size_t(3 + i)] = uint8_t(uint32_t(d2_pos) >> (24 - 8 * i));
  EXPECT_GT(store::less_key(VALUE, d2.data(), k.data()), 0);
  ASSERT_EQ(store::read_less(VALUE, d2.data(), r.data()), 0);
  EXPECT_EQ(name(), "D1");
  ASSERT_EQ(store::read_less_or_equal(VALUE, d2.data(), r.data()), 0);
  EXPECT_EQ(name(), "D2");
  ASSERT_EQ(store::read_greater(VALUE, d2.data(), r.data()), 0);
  EXPECT_EQ(name(), "F1");
}

TEST_F(DuplicateKeys, PrefixScansOverOneValue) {
  auto scan = [&](int prefix_len, bool backwards) {
    Names got;
    const Bytes key = value_key('B');
    int rc = backwards ? store::set_last(VALUE, key.data(), r.data(), prefix_len)
                       : store::set_first(VALUE, key.data(), r.data(), prefix_len);
    while (rc == 0) {
      got.push_back(name());
      rc = backwards ? store::set_previous(VALUE, r.data()) : store::set_next(VALUE, r.data());
    }
    EXPECT_EQ(rc, store::ERR_NOT_FOUND);
    return got;
  };
  // The value alone, or the whole search key (its position part 0).
  for (int len : {3, 7}) {
    SCOPED_TRACE(len);
    EXPECT_EQ(scan(len, false), (Names{"B1", "B2", "B3"}));
    EXPECT_EQ(scan(len, true), (Names{"B3", "B2", "B1"}));
  }
  // From a record in the middle of its value: the whole key's prefix is
  // the value, not that record alone.
  ASSERT_EQ(store::read_equal(ID, fx::padded("B2", 2).data(), r.data()), 0);
  ASSERT_EQ(store::set_from_current(VALUE, r.data(), 7), 0);
  ASSERT_EQ(store::set_next(VALUE, r.data()), 0);
  EXPECT_EQ(name(), "B3");
  EXPECT_EQ(store::set_next(VALUE, r.data()), store::ERR_NOT_FOUND);
  ASSERT_EQ(store::read_equal(ID, fx::padded("B2", 2).data(), r.data()), 0);
  ASSERT_EQ(store::set_from_current(VALUE, r.data(), 7), 0);
  ASSERT_EQ(store::set_previous(VALUE, r.data()), 0);
  EXPECT_EQ(name(), "B1");
}

TEST_F(DuplicateKeys, AnIndexWalkGoesOnAcrossReadsAndWrites) {
  auto names = [&](store::IndexWalk& w, int limit = 100) {
    Names got;
    Bytes k(80);
    for (long pos; got.size() < size_t(limit) && (pos = w.step(k.data())) > 0;) {
      EXPECT_EQ(store::read_at(4, pos, r.data()), 0);  // closes the walk's statement
      got.push_back(name());
    }
    return got;
  };
  store::IndexWalk walk(VALUE);
  walk.start(nullptr, true);
  EXPECT_EQ(names(walk), (Names{"B1", "B2", "B3", "D1", "D2", "F1"}));
  Bytes k(80);
  EXPECT_EQ(walk.step(k.data()), 0);
  EXPECT_EQ(store::last_error(), store::ERR_NOT_FOUND);
  walk.start(nullptr, false);
  EXPECT_EQ(names(walk), (Names{"F1", "D2", "D1", "B3", "B2", "B1"}));
  // From a value: after all of it, or from its first (last) record on.
  struct { bool forward, inclusive; Names want; } from_d[] = {
      {true, false, {"F1"}}, {true, true, {"D1", "D2", "F1"}},
      {false, false, {"B3", "B2", "B1"}}, {false, true, {"D2", "D1", "B3", "B2", "B1"}},
  };
  for (const auto& c : from_d) {
    SCOPED_TRACE(std::to_string(c.forward) + std::to_string(c.inclusive));
    walk.start(value_key('D').data(), c.forward, c.inclusive);
    EXPECT_EQ(names(walk), c.want);
  }
  // A record added after the place reached is met on the way.
  walk.start(nullptr, true);
  EXPECT_EQ(names(walk, 2), (Names{"B1", "B2"}));
  Bytes c1 = fx::rec(LEN, {{0, "C1"}, {4, "C"}});
  ASSERT_EQ(store::add_record(4, c1.data()), 0);
  EXPECT_EQ(names(walk), (Names{"B3", "C1", "D1", "D2", "F1"}));
}

TEST_F(DuplicateKeys, AWalkOverRecordsDeliversEachWithItsEntryAndLeavesTheCurrentRecord) {
  ASSERT_EQ(store::read_equal(ID, fx::padded("D1", 2).data(), r.data()), 0);
  store::IndexWalk walk(VALUE);
  walk.start(nullptr, true);
  Names got;
  Bytes k(80), w(1024), at(1024);
  for (long pos; (pos = walk.step(k.data(), w.data())) > 0;) {
    got.push_back(fx::text(w, 0, 2));
    if (got.back() == "B3") {
      EXPECT_EQ(w[2], 'x');
    }
    // An index read closes the statement; the walk goes on after the entry.
    EXPECT_EQ(store::find_key(ID, fx::key_of(ID, w).data(), at.data()), pos);
    EXPECT_EQ(fx::key_of(VALUE, w).size(), size_t(store::key_length(VALUE)));
    EXPECT_EQ(std::memcmp(k.data(), fx::key_of(VALUE, w).data(), 3), 0);  // the value part of the entry
    if (got.size() == 2) {
      // A record changed ahead of the walk is delivered as it is now.
      ASSERT_EQ(store::read_equal(ID, fx::padded("B3", 2).data(), r.data()), 0);
      r[2] = 'x';
      ASSERT_EQ(store::rewrite_record(4, r.data()), 0);
      ASSERT_EQ(store::read_equal(ID, fx::padded("D1", 2).data(), r.data()), 0);
    }
    if (got.size() == 4) {
      EXPECT_EQ(walk.step(k.data()), 5);  // steps without the record go on from the same entry
      got.push_back("--");
    }
  }
  EXPECT_EQ(got, (Names{"B1", "B2", "B3", "D1", "--", "F1"}));
  EXPECT_EQ(store::last_error(), store::ERR_NOT_FOUND);
  // The record read before the walk is still the current one.
  ASSERT_EQ(store::read_next(ID, r.data()), 0);
  EXPECT_EQ(name(), "D2");
}

class VariableRecords : public fx::StoreTest {
 protected:
  void SetUp() override {
    // Fixed part of 20 bytes (the key in its first 8), text lines behind.
    auto decl = fx::set_of({fx::file(5, "texte", 20, {fx::key(50, {{0, 8, 0}})}, 4)});
    ASSERT_EQ(store::open_file_set_decl(decl), 0);
  }
};

TEST_F(VariableRecords, WholeRecordsOfTheirOwnLength) {
  Bytes t = fx::rec(300, {{0, "TEXT0001"}, {20, "erste Zeile"}, {290, "letzte"}});
  ASSERT_EQ(store::add_variable_record(5, t.data(), 300), 0);
  Bytes small = fx::rec(20, {{0, "TEXT0002"}});
  ASSERT_EQ(store::add_variable_record(5, small.data(), 20), 0);
  EXPECT_EQ(store::add_variable_record(5, t.data(), 19), store::ERR_BAD_LENGTH);
  EXPECT_EQ(store::add_variable_record(5, t.data(), store::MAX_VARIABLE_RECORD + 1), store::ERR_BAD_LENGTH);

  Bytes fixed(20);
  ASSERT_EQ(store::read_equal(50, fx::padded("TEXT0001", 8).data(), fixed.data()), 0);
  EXPECT_EQ(store::variable_record_length(5), 300);
  Bytes all(400, 0);
  ASSERT_EQ(store::read_variable_record(5, all.data(), 400), 0);
  EXPECT_TRUE(std::equal(t.begin(), t.end(), all.begin()));
  Bytes part(100, 0);
  EXPECT_EQ(store::read_variable_record(5, part.data(), 100), store::ERR_BAD_LENGTH);
  EXPECT_TRUE(std::equal(part.begin(), part.end(), t.begin()));

  // A rewrite of the fixed part keeps the text; a variable rewrite sets
  // the new length.
  std::memcpy(fixed.data() + 10, "geändert"_cp, 8);
  ASSERT_EQ(store::rewrite_record(5, fixed.data()), 0);
  ASSERT_EQ(store::read_equal(50, fx::padded("TEXT0001", 8).data(), fixed.data()), 0);
  EXPECT_EQ(store::variable_record_length(5), 300);
  ASSERT_EQ(store::read_variable_record(5, all.data(), 400), 0);
  EXPECT_EQ(fx::text(all, 290, 6), "letzte");
  EXPECT_EQ(fx::text(all, 10, 8), std::string("geändert"_cp));
  Bytes shorter = fx::rec(50, {{0, "TEXT0001"}, {20, "kurz"}});
  ASSERT_EQ(store::rewrite_variable_record(5, shorter.data(), 50), 0);
  ASSERT_EQ(store::read_equal(50, fx::padded("TEXT0001", 8).data(), fixed.data()), 0);
  EXPECT_EQ(store::variable_record_length(5), 50);

  ASSERT_EQ(store::delete_variable_record(5), 0);
  EXPECT_EQ(store::variable_record_length(5), -1);
  EXPECT_EQ(store::read_equal(50, fx::padded("TEXT0001", 8).data(), fixed.data()), store::ERR_NOT_FOUND);
  ASSERT_EQ(store::read_first(50, fixed.data()), 0);
  EXPECT_EQ(store::variable_record_length(5), 20);
}

class Declarations : public fx::StoreTest {};

TEST_F(Declarations, InconsistentDeclarationsAreRefused) {
  auto k = [](int no, std::vector<store::KeySegment> s) { return fx::key(no, std::move(s)); };
  auto bad_length = k(20, {{0, 4, 0}});
  bad_length.key_length = 5;
  auto dup_without_position = fx::key(20, {{0, 4, 0}}, true);
  dup_without_position.key_length = 4;
  std::vector<store::KeyDecl> six;
  for (int i = 0; i < 6; ++i) six.push_back(k(20 + i, {{i, 1, 0}}));
  struct { const char* what; store::FileSetDecl decl; int error; int where; } cases[] = {
      {"key length", fx::set_of({fx::file(0, "a", 10, {bad_length})}), store::ERR_KEY_LENGTH, 20},
      {"duplicates without position", fx::set_of({fx::file(0, "a", 10, {dup_without_position})}), store::ERR_KEY_LENGTH, 20},
      {"segment past the record", fx::set_of({fx::file(0, "a", 10, {k(20, {{8, 4, 0}})})}), store::ERR_BAD_SEGMENT, 20},
      {"unknown mode", fx::set_of({fx::file(0, "a", 10, {k(20, {{0, 4, 7}})})}), store::ERR_BAD_SEGMENT, 20},
      {"year digits of other than two bytes", fx::set_of({fx::file(0, "a", 10, {k(20, {{0, 4, 6}})})}),
       store::ERR_BAD_SEGMENT, 20},
      {"file number twice", fx::set_of({fx::file(0, "a", 10, {}), fx::file(0, "b", 10, {})}), store::ERR_DUPLICATE_NUMBER, 0},
      {"key number of a file", fx::set_of({fx::file(0, "a", 10, {}), fx::file(1, "b", 10, {k(0, {{0, 1, 0}})})}), store::ERR_DUPLICATE_NUMBER, 0},
      {"six keys", fx::set_of({fx::file(0, "a", 10, six)}), store::ERR_TOO_MANY_KEYS, 0},
      {"six segments", fx::set_of({fx::file(0, "a", 10, {k(20, {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {5, 1, 0}})})}), store::ERR_TOO_MANY_SEGMENTS, 20},
      {"key over 64 bytes", fx::set_of({fx::file(0, "a", 100, {k(20, {{0, 40, 0}, {40, 30, 0}})})}), store::ERR_KEY_LENGTH, 20},
      {"empty record", fx::set_of({fx::file(0, "a", 0, {})}), store::ERR_BAD_LENGTH, 0},
      {"file name not a name", fx::set_of({fx::file(0, "a b", 10, {})}), store::ERR_BAD_FILE, 0},
      {"one name twice", fx::set_of({fx::file(0, "Kunden.dat", 10, {}), fx::file(1, "kunden", 10, {})}), store::ERR_BAD_FILE, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(store::open_file_set_decl(c.decl), c.error);
    EXPECT_EQ(store::last_error_file(), c.where);
    EXPECT_FALSE(store::file_set_open());
  }
  Bytes r(10);
  EXPECT_EQ(store::read_first(20, r.data()), store::ERR_NOT_OPEN);
  EXPECT_EQ(store::add_record(0, r.data()), store::ERR_NOT_OPEN);
}

}  // namespace
