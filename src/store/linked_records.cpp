// The linked-record store: chains of 152-byte records with a free list,
// kept as slot images in the company database (keyed_store_links.cpp).
// The header is read afresh whenever a chain or a free begins, inside the
// batch that holds the database's write lock, and written back with the
// chain's last record and with every free.
#include "store/linked_records.h"

#include <cstdio>
#include <cstring>

#include "store/keyed_store.h"
#include "store/keyed_store_internal.h"

namespace store {

int32_t get_le32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void put_le32(uint8_t* p, int32_t v) {
  auto u = uint32_t(v);
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(u >> (8 * i));
}

void encode_link_header(const LinkStoreHeader& h, uint8_t* image) {
  put_le32(image, h.record_length);
  put_le32(image + 4, h.first_free);
  put_le32(image + 8, h.last_free);
  put_le32(image + 12, h.capacity);
  put_le32(image + 16, h.next_at_end);
}

LinkStoreHeader decode_link_header(const uint8_t* image) {
  LinkStoreHeader h;
  h.record_length = get_le32(image);
  h.first_free = get_le32(image + 4);
  h.last_free = get_le32(image + 8);
  h.capacity = get_le32(image + 12);
  h.next_at_end = get_le32(image + 16);
  return h;
}

namespace {

struct LinkStoreState {
  bool open = false;
  uint64_t database = 0;  // open_count() of the database it was opened on
  // Slot 0 as read last: the header and the reserved bytes kept with it.
  uint8_t slot0[LINK_RECORD_SIZE] = {};
  LinkStoreHeader header;
  bool chain = false;        // a chain is being written
  bool chain_own_batch = false;  // in a batch of its own, else in a savepoint of the caller's
  uint64_t chain_batch = 0;  // batch_ends when it began
  LinkStoreMessages messages;
  std::string last_message;
};

LinkStoreState& link_state() {
  static LinkStoreState s;
  return s;
}

bool usable(int store) {
  const LinkStoreState& S = link_state();
  return store == ORDER_LINE_STORE && S.open && S.database == ks::open_count() && file_set_open();
}

// The batch a chain was begun in is still the one we are in: nothing has
// committed or rolled back under it.
bool chain_alive() {
  const LinkStoreState& S = link_state();
  return S.chain && ks::in_batch() && ks::state().batch_ends == S.chain_batch;
}

// A chain whose batch ended under it is gone with that batch.
void forget_dead_chain() {
  if (link_state().chain && !chain_alive()) link_state().chain = false;
}

void say(const char* first, const char* second = nullptr) {
  LinkStoreState& S = link_state();
  S.last_message = first;
  if (second) S.last_message += ks::cat({"\n", second});
  if (S.messages.status) S.messages.status(first, second);
}

void short_read(int got) {
  char text[64];
  std::snprintf(text, sizeof text, "status bei read link %d reclen %d", got, LINK_RECORD_SIZE);
  say(text);
}

void short_write(int written) {
  char text[64];
  std::snprintf(text, sizeof text, "status bei write-link %d reclen %d", written, LINK_RECORD_SIZE);
  say(text);
}

void short_free_read(int got, long record_number, const LinkStoreHeader& h) {
  char first[80], second[80];
  std::snprintf(first, sizeof first, "status bei write link %d reclen %d, record# %ld", got, LINK_RECORD_SIZE,
                record_number * LINK_RECORD_SIZE);
  std::snprintf(second, sizeof second, "last %ld  first-free %ld  last-free %ld", long(h.next_at_end),
                long(h.first_free), long(h.last_free));
  say(first, second);
}

void store_full() {
  LinkStoreState& S = link_state();
  S.last_message = "Link-Datei voll !!!!";
  if (S.messages.store_full) S.messages.store_full();
}

int read_slot(long n, LinkRecord& r) {
  int got = 0;
  if (ks::read_link_slot(n, r.image, got) != 0 || got != LINK_RECORD_SIZE) {
    short_read(got);
    return -1;
  }
  return 0;
}

int write_slot(long n, const uint8_t* image) {
  if (ks::write_link_slot(n, image) != 0) {
    short_write(0);
    return -1;
  }
  return 0;
}

int load_header() {
  LinkStoreState& S = link_state();
  LinkRecord r;
  if (read_slot(0, r) != 0) return -1;
  std::memcpy(S.slot0, r.image, LINK_RECORD_SIZE);
  S.header = decode_link_header(S.slot0);
  return 0;
}

int store_header(const LinkStoreHeader& h) {
  LinkStoreState& S = link_state();
  uint8_t image[LINK_RECORD_SIZE];
  std::memcpy(image, S.slot0, LINK_RECORD_SIZE);
  encode_link_header(h, image);
  if (write_slot(0, image) != 0) return -1;
  std::memcpy(S.slot0, image, LINK_RECORD_SIZE);
  S.header = h;
  return 0;
}

// Undoes the chain being written and forgets it; the header is read
// again next time.
int fail_chain() {
  LinkStoreState& S = link_state();
  if (chain_alive()) ks::undo_link_unit(S.chain_own_batch);
  S.chain = false;
  return -1;
}

int begin_chain() {
  LinkStoreState& S = link_state();
  if (ks::begin_link_unit(S.chain_own_batch) != 0) {
    short_write(0);
    return -1;
  }
  S.chain = true;
  S.chain_batch = ks::state().batch_ends;
  if (load_header() != 0) return fail_chain();
  return 0;
}

// The record the chain's next record goes to, with the header advanced
// past it in `h`; -1 (message shown) when there is none.
long take_position(LinkStoreHeader& h) {
  if (h.first_free == 0) {
    long pos = h.next_at_end;
    // The end counter never wraps: record 1 and on belong to live chains.
    if (pos < 1 || pos >= h.capacity) {
      store_full();
      return -1;
    }
    h.next_at_end = int32_t(pos + 1);
    return pos;
  }
  long pos = h.first_free;
  LinkRecord old;
  int got = 0;
  bool read = pos >= 1 && pos < h.next_at_end && ks::read_link_slot(pos, old.image, got) == 0 &&
              got == LINK_RECORD_SIZE;
  if (!read) {
    short_free_read(got, pos, h);
    return -1;
  }
  long next = old.link();
  // The list's last record ends it; any other link must lead to a record
  // that exists. Else the list is damaged and nothing is taken from it.
  bool sound = next == 0 ? true : next >= 1 && next < h.next_at_end && next != pos && pos != h.last_free;
  if (!sound) {
    short_free_read(got, pos, h);
    return -1;
  }
  if (next == 0) {
    h.first_free = 0;
    h.last_free = 0;
  } else {
    h.first_free = int32_t(next);
  }
  return pos;
}

}  // namespace

int open_link_store(int store) {
  LinkStoreState& S = link_state();
  if (store != ORDER_LINE_STORE || !file_set_open()) return -1;
  if (usable(store)) return 0;
  uint8_t fresh[LINK_RECORD_SIZE] = {};
  encode_link_header(LinkStoreHeader{}, fresh);
  if (ks::ensure_link_table(fresh) != 0) return -1;
  S.open = true;
  S.database = ks::open_count();
  S.chain = false;
  if (load_header() != 0) {
    S.open = false;
    return -1;
  }
  return 0;
}

int close_link_store(int store) {
  LinkStoreState& S = link_state();
  if (store != ORDER_LINE_STORE) return -1;
  forget_dead_chain();
  int rc = 0;
  if (S.chain) rc = fail_chain();  // a chain left half written is undone
  S.open = false;
  return rc;
}

bool link_store_open(int store) { return usable(store); }

long next_link_position(int store) {
  if (!usable(store)) return -1;
  forget_dead_chain();
  LinkStoreState& S = link_state();
  if (!S.chain && load_header() != 0) return -1;
  return S.header.first_free != 0 ? S.header.first_free : S.header.next_at_end;
}

int read_link_record(int store, LinkRecord& buffer, long record_number) {
  if (record_number == 0) {
    // Nothing to read: the caller must not go on with what it held.
    buffer = LinkRecord{};
    return 0;
  }
  if (record_number < 0 || !usable(store)) return -1;
  return read_slot(record_number, buffer);
}

int write_link_record(int store, LinkRecord& buffer, int more) {
  if (!usable(store)) return -1;
  LinkStoreState& S = link_state();
  if (S.chain && !chain_alive()) {
    // The batch it was written in ended (committed half, or undone): the
    // records before this one are not ours to link on from.
    S.chain = false;
    return -1;
  }
  if (!S.chain && begin_chain() != 0) return -1;
  LinkStoreHeader h = S.header;
  long pos = take_position(h);
  if (pos < 0) return fail_chain();
  long following = h.first_free != 0 ? h.first_free : h.next_at_end;
  buffer.set_link(more ? int32_t(following) : 0);
  if (write_slot(pos, buffer.image) != 0) return fail_chain();
  S.header = h;
  if (more) return 0;
  if (store_header(h) != 0) return fail_chain();
  S.chain = false;
  if (ks::end_link_unit(S.chain_own_batch) != 0) {
    short_write(0);
    (void)load_header();  // what the database holds after the loss; a failure says so itself
    return -1;
  }
  return 0;
}

void abandon_link_chain(int store) {
  if (store != ORDER_LINE_STORE) return;
  forget_dead_chain();
  if (link_state().chain) (void)fail_chain();  // -1 says only that the chain is gone
}

bool link_chain_in_progress(int store) { return store == ORDER_LINE_STORE && chain_alive(); }

int free_link_chain(int store, long first, long last, int32_t tag) {
  if (!usable(store)) return -1;
  forget_dead_chain();
  LinkStoreState& S = link_state();
  bool own = false;
  if (ks::begin_link_unit(own) != 0) return -1;
  const bool in_chain = S.chain;
  if (!in_chain && load_header() != 0) {
    ks::undo_link_unit(own);  // nothing written
    return -1;
  }
  LinkStoreHeader h = S.header;
  const long end = h.next_at_end;
  // Records at the ends of the free list are not part of a live chain.
  bool valid = first >= 1 && last >= 1 && first < end && last < end && first != h.first_free &&
               first != h.last_free && last != h.first_free && last != h.last_free;
  LinkRecord r;
  for (long n = first, seen = 1; valid; ++seen) {
    if (read_slot(n, r) != 0 || r.tag() != tag) {
      valid = false;
      break;
    }
    if (n == last) break;
    long next = r.link();
    // A chain ends with its last record; one that ends before, leaves the
    // store or is longer than the store (a loop) is not freed.
    if (next < 1 || next >= end || seen >= end - 1) valid = false;
    n = next;
  }
  if (!valid) {
    ks::undo_link_unit(own);  // nothing written
    return -1;
  }
  r.set_link(0);
  bool written = write_slot(last, r.image) == 0;
  if (written && h.first_free == 0) {
    h.first_free = int32_t(first);
  } else if (written) {
    LinkRecord tail;
    written = read_slot(h.last_free, tail) == 0;
    if (written) {
      tail.set_link(int32_t(first));
      written = write_slot(h.last_free, tail.image) == 0;
    }
  }
  if (written) {
    h.last_free = int32_t(last);
    written = store_header(h) == 0;
  }
  if (!written) {
    ks::undo_link_unit(own);  // undoes the free
    forget_dead_chain();
    return -1;
  }
  if (ks::end_link_unit(own) != 0) {
    forget_dead_chain();
    return -1;
  }
  return 0;
}

int read_link_header(int store, LinkStoreHeader& header) {
  if (!usable(store)) return -1;
  forget_dead_chain();
  LinkStoreState& S = link_state();
  if (!S.chain && load_header() != 0) return -1;
  header = S.header;
  return 0;
}

void set_link_store_messages(const LinkStoreMessages& messages) { link_state().messages = messages; }

const LinkStoreMessages& link_store_messages() { return link_state().messages; }

const std::string& last_link_message() { return link_state().last_message; }

void reset_link_store() { link_state() = LinkStoreState{}; }

}  // namespace store
