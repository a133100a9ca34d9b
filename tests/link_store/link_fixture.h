#pragma once
// A company database with the linked-record store open, chains written and
// freed through the store, and the slots as the database holds them read
// (and, for damaged stores, written) through a connection of their own.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../store_engine/store_fixture.h"
#include "store/keyed_store.h"
#include "store/linked_records.h"

namespace lx {

using fx::Bytes;
constexpr int S = store::ORDER_LINE_STORE;
constexpr int KUNDEN = 0;

inline store::FileSetDecl company() { return fx::set_of({fx::file(KUNDEN, "kunden", 20, {fx::key(1, {{0, 5, 0}})})}); }

// The slots as stored: slot number -> 152-byte image.
using Slots = std::map<long, Bytes>;

inline Slots stored_slots() {
  Slots out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2("auftrag.db", &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    ADD_FAILURE() << "database";
    return out;
  }
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT slot, rec FROM auftrag_links ORDER BY slot", -1, &s, nullptr);
  while (s && sqlite3_step(s) == SQLITE_ROW) {
    auto* b = static_cast<const uint8_t*>(sqlite3_column_blob(s, 1));
    out[long(sqlite3_column_int64(s, 0))] = Bytes(b, b + sqlite3_column_bytes(s, 1));
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

// Overwrites a slot as a damaged or hand-made store would hold it.
inline void poke_slot(long n, const Bytes& image) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open("auftrag.db", &db), SQLITE_OK);
  sqlite3_busy_timeout(db, 5000);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO auftrag_links(slot, rec) VALUES (?1, ?2)", -1, &s, nullptr),
            SQLITE_OK);
  sqlite3_bind_int64(s, 1, n);
  sqlite3_bind_blob(s, 2, image.data(), int(image.size()), SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
  sqlite3_finalize(s);
  sqlite3_close(db);
}

inline Bytes le32(int32_t v) {
  auto u = uint32_t(v);
  return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}

// A 152-byte image from its pieces, the rest zero.
inline Bytes image(std::initializer_list<std::pair<int, Bytes>> parts) {
  Bytes b(store::LINK_RECORD_SIZE, 0);
  for (const auto& [at, bytes] : parts) std::memcpy(b.data() + at, bytes.data(), bytes.size());
  return b;
}

inline Bytes header_image(int32_t first_free, int32_t last_free, int32_t capacity, int32_t end) {
  return image({{0, le32(152)}, {4, le32(first_free)}, {8, le32(last_free)}, {12, le32(capacity)}, {16, le32(end)}});
}

// The header as stored in slot 0 (not as the process keeps it).
inline store::LinkStoreHeader stored_header() {
  Slots s = stored_slots();
  if (!s.count(0) || s[0].size() < 20) {
    ADD_FAILURE() << "no header";
    return {};
  }
  return store::decode_link_header(s[0].data());
}

// A record whose payload says which chain and which record it is.
inline store::LinkRecord line(int32_t tag, int index) {
  store::LinkRecord r;
  r.set_tag(tag);
  for (int i = 0; i < store::LINK_PAYLOAD_SIZE; ++i) r.payload()[i] = uint8_t(tag * 7 + index * 13 + i);
  return r;
}

struct Chain {
  int32_t tag = 0;
  std::vector<long> records;
  long first() const { return records.front(); }
  long last() const { return records.back(); }
};

// Writes a chain of `n` records, each record's number learned with
// next_link_position before it is written: in a batch of the caller's, or
// (`alone`) in the one the store makes for the chain. Empty records on
// failure.
inline Chain write_chain(int32_t tag, int n, bool alone = false) {
  Chain c{tag, {}};
  if (!alone && store::begin_batch() != 0) return c;
  for (int i = 0; i < n; ++i) {
    long pos = store::next_link_position(S);
    store::LinkRecord r = line(tag, i);
    if (store::write_link_record(S, r, i + 1 < n) != 0) {
      if (!alone) (void)store::cancel_batch();
      return Chain{tag, {}};
    }
    c.records.push_back(pos);
  }
  if (!alone && store::end_batch() != 0) return Chain{tag, {}};
  return c;
}

// Follows a chain as the store holds it: whether it has its records in
// order, carries its tag and payloads and ends with link 0.
inline ::testing::AssertionResult chain_intact(const Chain& c) {
  for (size_t i = 0; i < c.records.size(); ++i) {
    store::LinkRecord r;
    if (store::read_link_record(S, r, c.records[i]) != 0) return ::testing::AssertionFailure() << "read " << c.records[i];
    store::LinkRecord want = line(c.tag, int(i));
    if (r.tag() != c.tag || std::memcmp(r.payload(), want.payload(), store::LINK_PAYLOAD_SIZE) != 0)
      return ::testing::AssertionFailure() << "record " << c.records[i] << " of tag " << c.tag;
    long link = i + 1 < c.records.size() ? c.records[i + 1] : 0;
    if (r.link() != link) return ::testing::AssertionFailure() << "link of " << c.records[i] << ": " << r.link();
  }
  return ::testing::AssertionSuccess();
}

// The free list as stored, followed from the header (bounded by the end).
inline std::vector<long> free_list(const Slots& slots) {
  std::vector<long> out;
  auto h = store::decode_link_header(slots.at(0).data());
  long n = h.first_free;
  while (n != 0 && long(out.size()) < h.next_at_end) {
    if (!slots.count(n)) {
      ADD_FAILURE() << "free record " << n << " missing";
      break;
    }
    out.push_back(n);
    n = store::get_le32(slots.at(n).data());
  }
  return out;
}

class LinkStoreTest : public fx::StoreTest {
 protected:
  void SetUp() override {
    store::reset_link_store();
    ASSERT_EQ(store::open_file_set_decl(company()), 0);
    ASSERT_EQ(store::open_link_store(S), 0);
  }
  void TearDown() override {
    (void)store::close_link_store(S);
    store::reset_link_store();
    fx::StoreTest::TearDown();
  }
  static void reopen() {
    ASSERT_EQ(store::close_link_store(S), 0);
    ASSERT_EQ(store::close_file_set(), 0);
    ASSERT_EQ(store::open_file_set_decl(company()), 0);
    ASSERT_EQ(store::open_link_store(S), 0);
  }
};

}  // namespace lx
