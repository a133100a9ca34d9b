#pragma once
// Chains of fixed 152-byte records: the lines of every order and quotation.
// Each document's lines form one forward-linked chain; the order record
// remembers its first and last record number. Freed chains go onto a free
// list that is used up before the store grows.
//
// The slots live in the company database beside the keyed files (a table
// of 152-byte slot images by slot number, slot 0 holding the header), so a
// chain, the order record and the counter can be written in one store
// batch, and two workstations are kept apart by the database's write lock.
// The images are those of the old record file, byte for byte.
//
// Transactions: what one chain writes (from its first record to its last,
// more = 0, which also writes the header) and what one free writes are
// undone together: in a store batch of their own, or, inside the caller's
// batch, in a savepoint of it, so that a failure undoes only the chain or
// the free and the caller decides about its batch (a failure that rolled
// the whole batch back is reported by the caller's end_batch). The header
// is read afresh when a chain or a free begins, so another workstation's
// chains are never overwritten. To learn a chain's first record number
// with next_link_position and have it hold, call it inside the caller's
// begin_batch/end_batch. A document save is then one batch: the new chain,
// the order record, the free of the old chain. (Take a new document's
// number before the batch, with take_free_running_number: the single-record
// reads and writes commit whatever batch is open, and a commit in the
// middle of a chain ends the chain: its next write fails.)
#include <cstdint>
#include <string>

namespace store {

constexpr int ORDER_LINE_STORE = 0;  // the program's one store: order and quotation lines
constexpr int LINK_STORE_COUNT = 1;

constexpr int LINK_RECORD_SIZE = 152;
constexpr int LINK_HEADER_SIZE = 20;
constexpr int LINK_PAYLOAD_OFFSET = 8;
constexpr int LINK_PAYLOAD_SIZE = LINK_RECORD_SIZE - LINK_PAYLOAD_OFFSET;  // 144
constexpr int32_t LINK_NEW_CAPACITY = 200000;  // capacity of a new store

// Little-endian 32-bit numbers of the images.
[[nodiscard]] int32_t get_le32(const uint8_t* p);
void put_le32(uint8_t* p, int32_t v);

// One 152-byte record image: link (next record of the chain, 0 ends it) at
// 0, owner tag (for order lines the order number as an integer) at 4,
// payload from 8.
struct LinkRecord {
  uint8_t image[LINK_RECORD_SIZE] = {};

  [[nodiscard]] int32_t link() const { return get_le32(image); }
  void set_link(int32_t v) { put_le32(image, v); }
  [[nodiscard]] int32_t tag() const { return get_le32(image + 4); }
  void set_tag(int32_t v) { put_le32(image + 4, v); }
  [[nodiscard]] uint8_t* payload() { return image + LINK_PAYLOAD_OFFSET; }
  [[nodiscard]] const uint8_t* payload() const { return image + LINK_PAYLOAD_OFFSET; }
};
static_assert(sizeof(LinkRecord) == LINK_RECORD_SIZE);

// The first 20 bytes of slot 0; the other 132 bytes of slot 0 are reserved
// (kept as stored, zeros in a new store).
struct LinkStoreHeader {
  int32_t record_length = LINK_RECORD_SIZE;  // not used: records are always 152 bytes
  int32_t first_free = 0;                    // 0: free list empty
  int32_t last_free = 0;
  int32_t capacity = LINK_NEW_CAPACITY;      // record numbers stay below it
  int32_t next_at_end = 1;                   // the record number the store grows by next
};
void encode_link_header(const LinkStoreHeader& h, uint8_t* image);  // 20 bytes
[[nodiscard]] LinkStoreHeader decode_link_header(const uint8_t* image);

// Opens the store (creating its table and the header of a new store when
// missing) and reads the header. A store already open is not opened
// again. 0 or -1 (the keyed store's last_error tells why).
[[nodiscard]] int open_link_store(int store);
// Closes the store. The header on file is current already (it is written
// with every chain and every free); a chain still being written is
// abandoned (undone) and the close returns -1.
[[nodiscard]] int close_link_store(int store);
[[nodiscard]] bool link_store_open(int store);

// The record number the next record written will get: the first free
// record, else the next record number at the end; -1 when the store is
// not open or its header cannot be read.
[[nodiscard]] long next_link_position(int store);

// Reads slot `record_number` into `buffer`. Record number 0 reads nothing,
// clears the buffer and returns 0. -1 on a short read (with its message),
// or without a message for a negative number.
[[nodiscard]] int read_link_record(int store, LinkRecord& buffer, long record_number);

// Writes `buffer` as the next record of the chain being written: into the
// first free record, else at the end. Its link is set to the position the
// following record will get, or 0 when `more` is 0 (the chain's last
// record; the header is then written and the chain is done). -1 on
// failure, the whole chain undone: a short read of a free record or a
// short write (with their messages), a damaged free list, or a store that
// is full ("Link-Datei voll !!!!"; the end counter never wraps over live
// chains).
[[nodiscard]] int write_link_record(int store, LinkRecord& buffer, int more);
// Undoes the chain being written, if any (a caller that gives up half way).
void abandon_link_chain(int store);
[[nodiscard]] bool link_chain_in_progress(int store);

// Appends the chain first..last of owner `tag` to the free list. Both
// numbers must lie in 1 .. end-1, neither may already head or end the free
// list, and the chain from `first` must carry `tag` in every record, reach
// `last` and not loop; else -1 and nothing changes. The last record's link
// becomes 0, the header is written. 0 or -1.
[[nodiscard]] int free_link_chain(int store, long first, long last, int32_t tag);

// The header as the store holds it now (read from the database; the one
// kept in memory while a chain is being written). 0 or -1.
[[nodiscard]] int read_link_header(int store, LinkStoreHeader& header);

// How the store's messages reach the user. The store itself never draws:
// the shell sets these (src/shell/process_wiring.cpp). Without them a
// message is only kept as last_link_message.
struct LinkStoreMessages {
  // "Link-Datei voll !!!!" in the error box.
  void (*store_full)() = nullptr;
  // A status report of one or two lines (`second` may be null) at the top
  // left of the screen, followed by a wait for a key.
  void (*status)(const char* first, const char* second) = nullptr;
};
void set_link_store_messages(const LinkStoreMessages& messages);
[[nodiscard]] const LinkStoreMessages& link_store_messages();
// The last message the store gave ("" none; two lines joined by '\n').
[[nodiscard]] const std::string& last_link_message();

// Forgets everything of the store in this process (chain in progress,
// header, messages). Part of the process reset.
void reset_link_store();

}  // namespace store
