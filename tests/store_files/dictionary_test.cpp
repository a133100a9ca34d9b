// Record dictionaries: the binary format, the checks that keep a bad file
// from reaching the working record, and the typed access through slots.
#include <gtest/gtest.h>

#include <cstring>

#include "../support/test_env.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/record_access.h"

namespace {

using store::FieldDescriptor;

// A dictionary image as the form compiler writes it.
struct Image {
  // Lies outside the int16_t range, so it cannot be mistaken for a count that a test wants stored,
  // such as the -3 of the negative count case.
  static constexpr int DEFAULT_COUNT = -99999;  // the number of fields
  // Word 2 is the descriptor count. bytes() overwrites it in its copy, so a value set here for
  // that word has no effect; pass a count to bytes() instead.
  int16_t header[13] = {};
  std::vector<FieldDescriptor> fields;

  // Returns the image itself so that calls can be chained; the calling order becomes the
  // descriptor order in the file, whatever the slots are.
  Image& field(int16_t slot, int16_t type, int16_t length, int16_t offset, int16_t key_slot = 0) {
    FieldDescriptor f;
    f.slot = slot, f.type = type, f.length = length, f.offset = offset, f.key_slot = key_slot;
    fields.push_back(f);
    return *this;
  }
  // Writes 13 header words and then 13 words per descriptor, 26 bytes each. The count changes just
  // the number stored in the header, not what follows: bytes(8) on seven fields claims eight
  // descriptors but holds seven.
  std::string bytes(int count = DEFAULT_COUNT) const {
    std::string out;
    // Low byte first. The cast to unsigned comes before the shift so that negative values split
    // cleanly: -2 becomes 0xFE, 0xFF.
    auto word = [&](int16_t v) {
      out.push_back(char(uint16_t(v) & 0xFF));
      out.push_back(char(uint16_t(v) >> 8));
    };
    int16_t h[13];
    std::memcpy(h, header, sizeof h);
    h[2] = int16_t(count == DEFAULT_COUNT ? int(fields.size()) : count);
    for (int16_t v : h) word(v);
    // The word order is the file's, not that of the arguments of field(): type is third, length
    // fifth, and offset and slot come last.
    for (const auto& f : fields)
      for (int16_t v : {f.row, f.col, f.type, f.mode, f.length, f.decimals, f.page, f.role, f.lookup, f.key_slot,
                        f.reserved, f.offset, f.slot})
        word(v);
    return out;
  }
};

// The working records are shared by the whole process, so they are reset on both sides of each
// test; otherwise a dictionary bound by one test would still answer in the next.
struct Dictionaries : ::testing::Test {
  void SetUp() override { store::reset_working_records(); }
  void TearDown() override { store::reset_working_records(); }
};

// Slots are out of order and offsets leave gaps on purpose. The two text fields fill bytes 0 to 14
// without a gap; after each number free bytes follow, where a write that is too wide shows up. For
// numbers the length is a width in characters, not the storage size: the int16 has length 3 but
// takes two bytes.
Image customer_like() {
  Image im;
  im.header[0] = 2;   // pages
  im.header[1] = 40;  // first screen
  im.header[3] = 5;   // start slot
  im.header[5] = 2;   // key fields
  im.field(0, store::FT_UPPER, 5, 0, 1)
      .field(5, store::FT_TEXT, 10, 5, 2)
      .field(1, store::FT_INT16, 3, 100)
      .field(14, store::FT_DOUBLE, 12, 200)
      .field(19, store::FT_FLOAT, 8, 300)
      .field(42, store::FT_INT32, 10, 400)
      .field(4, store::FT_DATE, 8, 500);
  return im;
}

}  // namespace

TEST_F(Dictionaries, MalformedImagesAreRefused) {
  Image past_end = customer_like();
  // 1020 + 10 = 1030, beyond the 1024 bytes of the working record. The seven fields before it are
  // valid, so one bad descriptor must refuse the whole image.
  past_end.field(7, store::FT_TEXT, 10, 1020);
  Image double_past_end;
  // A double takes 8 bytes: 1017 + 8 = 1025, one byte too many.
  double_past_end.field(3, store::FT_DOUBLE, 10, 1017);
  Image empty_at_end;
  // Its end, 1024 + 0, is not past the record, so a check of the end alone would accept it; the
  // offset itself has to lie inside.
  empty_at_end.field(3, store::FT_TEXT, 0, 1024);
  Image negative_offset;
  negative_offset.field(3, store::FT_TEXT, 4, -2);
  Image unknown_type;
  unknown_type.field(3, 12, 4, 0);
  Image bad_key_slot;
  bad_key_slot.field(3, store::FT_TEXT, 4, 0, 6);
  Image huge_slot;
  huge_slot.field(30000, store::FT_TEXT, 4, 0);
  Image negative_pages = customer_like();
  negative_pages.header[0] = -1;

  // The cut images are one byte short of a boundary: 25 of the 26 header bytes, and 207 of the 208
  // bytes that a header and seven descriptors need.
  struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"shorter than the header", customer_like().bytes().substr(0, 25)},
      {"a descriptor cut short", customer_like().bytes().substr(0, 26 + 7 * 26 - 1)},
      {"more descriptors counted than present", customer_like().bytes(8)},
      {"negative count", customer_like().bytes(-3)},
      {"negative page count", negative_pages.bytes()},
      {"text past the working record", past_end.bytes()},
      {"double past the working record", double_past_end.bytes()},
      {"empty field behind the record", empty_at_end.bytes()},
      {"negative offset", negative_offset.bytes()},
      {"unknown field type", unknown_type.bytes()},
      {"key slot 6", bad_key_slot.bytes()},
      {"absurd field slot", huge_slot.bytes()},
  };
  for (const auto& c : cases) {
    store::DictionaryHeader h;
    std::vector<FieldDescriptor> f;
    EXPECT_EQ(store::parse_dictionary(c.bytes, h, f), -1) << c.what;
    // Binding has to refuse whatever parsing refuses, and must leave the file unloaded with no
    // slot reachable rather than half bound.
    EXPECT_EQ(store::bind_dictionary(0, c.bytes), -1) << c.what;
    EXPECT_FALSE(store::working_records().dict[0].loaded) << c.what;
    EXPECT_EQ(store::field_ptr(0, 0), nullptr) << c.what;
  }
}

TEST_F(Dictionaries, HeaderAndDescriptorsAreReadAsStored) {
  store::DictionaryHeader h;
  std::vector<FieldDescriptor> f;
  Image im = customer_like();
  // Descriptor 1 is the text field of slot 5 and descriptor 3 the double of slot 14; these members
  // are not set by field(), so they are filled in directly.
  im.fields[1].row = 7, im.fields[1].col = 12, im.fields[1].mode = 8, im.fields[1].page = 1;
  im.fields[1].role = 5, im.fields[1].lookup = 9, im.fields[3].decimals = 2;
  ASSERT_EQ(store::parse_dictionary(im.bytes(), h, f), 0);
  EXPECT_EQ(h.pages, 2);
  EXPECT_EQ(h.first_screen, 40);
  EXPECT_EQ(h.descriptor_count, 7);
  EXPECT_EQ(h.start_slot, 5);
  EXPECT_EQ(h.key_field_count, 2);
  ASSERT_EQ(f.size(), 7u);
  EXPECT_EQ(f[1].row, 7);
  EXPECT_EQ(f[1].col, 12);
  EXPECT_EQ(f[1].mode, 8);
  EXPECT_EQ(f[1].page, 1);
  EXPECT_EQ(f[1].role, 5);
  EXPECT_EQ(f[1].lookup, 9);
  EXPECT_EQ(f[1].key_slot, 2);
  EXPECT_EQ(f[1].offset, 5);
  EXPECT_EQ(f[1].slot, 5);
  EXPECT_EQ(f[3].decimals, 2);
}

TEST_F(Dictionaries, OnlyTheFirst300DescriptorsAreTaken) {
  Image im;
  // The fields lie side by side, the last one at 698 to 699, so offsets give no reason for a
  // refusal and the number of descriptors is the sole thing tested.
  for (int i = 0; i < 350; ++i) im.field(int16_t(i), store::FT_TEXT, 2, int16_t(2 * i % 1000));
  // The second image still counts 350 in its header but ends after descriptor 300. It must load
  // too, so the size check has to use the capped count, not the stored one.
  for (std::string bytes : {im.bytes(), im.bytes().substr(0, 26 + 300 * 26)}) {
    ASSERT_EQ(store::bind_dictionary(3, bytes), 0);
    EXPECT_EQ(store::working_records().dict[3].fields.size(), 300u);
    EXPECT_EQ(store::working_records().dict[3].header.descriptor_count, 300);
    // Slot numbers equal the descriptor index here: 299 belongs to the last descriptor taken, 300
    // to the first one dropped.
    EXPECT_NE(store::field_ptr(3, 299), nullptr);
    EXPECT_EQ(store::field_ptr(3, 300), nullptr);
  }
}

TEST_F(Dictionaries, AccessorsWriteAtTheFieldsOffsetsLittleEndian) {
  ASSERT_EQ(store::bind_dictionary(0, customer_like().bytes()), 0);
  uint8_t* rec = store::record_of(0);
  // A filler that none of the values below produces at the bytes checked for stray writes, so an
  // unchanged 0xEE proves that the setter stopped in time.
  std::memset(rec, 0xEE, store::WORK_RECORD_SIZE);

  store::set_text(0, 5, "Schneider-Hausen");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(rec + 5), 10), "Schneider-") << "cut to the width";
  store::set_text(0, 0, "12");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(rec), 5), "12   ") << "blank padded";
  EXPECT_EQ(rec[10 + 5], 0xEE) << "nothing written past the field";
  EXPECT_EQ(store::get_text(0, 0), "12   ");
  EXPECT_EQ(store::get_trimmed(0, 0), "12");

  // -2 is 0xFFFE, stored as FE FF. Byte 102 must survive although the field's length is 3, because
  // the type decides how many bytes are written.
  store::set_int16(0, 1, -2);
  EXPECT_EQ(rec[100], 0xFE);
  EXPECT_EQ(rec[101], 0xFF);
  EXPECT_EQ(rec[102], 0xEE);
  EXPECT_EQ(store::get_int16(0, 1), -2);

  store::set_int32(0, 42, 0x01020304);
  EXPECT_EQ(rec[400], 0x04);
  EXPECT_EQ(rec[403], 0x01);
  EXPECT_EQ(store::get_int32(0, 42), 0x01020304);

  // The two highest bytes of the value come last, at 200 + 6 and 200 + 7; byte 208 is the first
  // one behind the field.
  store::set_double(0, 14, 1.5);  // 0x3FF8000000000000
  EXPECT_EQ(rec[206], 0xF8);
  EXPECT_EQ(rec[207], 0x3F);
  EXPECT_EQ(rec[208], 0xEE);
  EXPECT_DOUBLE_EQ(store::get_double(0, 14), 1.5);

  store::set_float(0, 19, -2.0f);  // 0xC0000000
  EXPECT_EQ(rec[303], 0xC0);
  EXPECT_EQ(rec[304], 0xEE);
  EXPECT_FLOAT_EQ(store::get_float(0, 19), -2.0f);

  store::set_text(0, 4, "01.02.99xyz");
  EXPECT_EQ(store::get_text(0, 4), "01.02.99") << "a date is 8 characters";
}

TEST_F(Dictionaries, EmptyTextAndUndefinedSlots) {
  ASSERT_EQ(store::bind_dictionary(0, customer_like().bytes()), 0);
  uint8_t* rec = store::record_of(0);
  std::memset(rec, 0, store::WORK_RECORD_SIZE);
  EXPECT_TRUE(store::text_empty(0, 5)) << "a zero byte counts as empty";
  // The other nine bytes of the field stay zero throughout, so the changes to this first byte
  // alone turn the answer.
  rec[5] = ' ';
  EXPECT_TRUE(store::text_empty(0, 5));
  rec[5] = '!';
  EXPECT_FALSE(store::text_empty(0, 5));
  EXPECT_EQ(store::get_trimmed(0, 0), "") << "zero bytes are trimmed like blanks";

  // Undefined slots, files and unloaded dictionaries: nothing happens.
  for (auto [file, slot] : {std::pair{0, 2}, {0, 99}, {0, -1}, {1, 0}, {30, 0}, {-1, 0}}) {
    // The pairs cover three slots missing from a loaded dictionary, a file with no dictionary
    // bound, and file numbers above and below the valid range. Getters must fall back to null,
    // zero or an empty string, and the setters must return without harm.
    EXPECT_EQ(store::field_ptr(file, slot), nullptr);
    EXPECT_EQ(store::field_descriptor(file, slot), nullptr);
    EXPECT_EQ(store::field_length(file, slot), 0);
    EXPECT_EQ(store::get_double(file, slot), 0.0);
    EXPECT_EQ(store::get_text(file, slot), "");
    EXPECT_TRUE(store::text_empty(file, slot));
    store::set_text(file, slot, "x");
    store::set_double(file, slot, 1.0);
  }
  EXPECT_EQ(store::record_of(30), nullptr);
  // A number accessor on a field too small for it writes nothing.
  store::set_double(0, 1, 3.0);
  EXPECT_EQ(rec[102], 0);
}

// Clearing blanks text fields and zeroes numbers; where fields lie over
// each other the later one decides, and bytes of no field keep what they
// held (the first byte, the deletion mark, is always blank).
TEST_F(Dictionaries, ClearingWritesEveryFieldAndNothingElse) {
  Image im = customer_like();
  // Slot 20 covers the upper half of the double at 200 to 207, and slot 21 lies inside the date at
  // 500 to 507. Both are added last, so their clearing value must win.
  im.field(20, store::FT_TEXT, 4, 204).field(21, store::FT_INT16, 2, 503);
  ASSERT_EQ(store::bind_dictionary(0, im.bytes()), 0);
  uint8_t* rec = store::record_of(0);
  std::memset(rec, 0xEE, store::WORK_RECORD_SIZE);
  store::clear_record(0);
  std::string expected(store::WORK_RECORD_SIZE, '\xEE');
  // Replaces n bytes in place, so the length of the expected record stays the same. The calls
  // below overwrite each other in descriptor order, as clearing does: the date is blanked first,
  // then bytes 503 and 504 become zero.
  auto put = [&](int at, int n, char c) { expected.replace(size_t(at), size_t(n), size_t(n), c); };
  put(0, 15, ' ');
  put(100, 2, 0);
  put(200, 4, 0);
  put(204, 4, ' ');
  put(300, 4, 0);
  put(400, 4, 0);
  put(500, 8, ' ');
  put(503, 2, 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(rec), store::WORK_RECORD_SIZE), expected);

  // Without a dictionary only the first byte is written.
  store::reset_working_records();
  // The pointer was taken before the reset and is used again, so this relies on the reset leaving
  // the record's memory where it was.
  std::memset(rec, 0xEE, store::WORK_RECORD_SIZE);
  store::clear_record(0);
  EXPECT_EQ(rec[0], ' ');
  EXPECT_EQ(rec[1], 0xEE);
}

TEST_F(Dictionaries, KeyFieldsAreNotedPerKeySlot) {
  Image im = customer_like();
  // Two fields share key slot 3, which makes a key of two parts; their order in the list is the
  // order of the descriptors.
  im.field(17, store::FT_UPPER, 10, 600, 3).field(18, store::FT_TEXT, 4, 610, 3);
  ASSERT_EQ(store::bind_dictionary(2, im.bytes()), 0);
  const store::FileDictionary& d = store::working_records().dict[2];
  uint8_t* rec = store::record_of(2);
  // The lists are indexed by the key slot itself, starting at 1. Each entry points straight into
  // the working record, so a key built from it sees the record's current content.
  ASSERT_EQ(d.key_fields[1].size(), 1u);
  EXPECT_EQ(d.key_fields[1][0].data, rec);
  EXPECT_EQ(d.key_fields[1][0].length, 5);
  EXPECT_EQ(d.key_fields[1][0].type, store::FT_UPPER);
  ASSERT_EQ(d.key_fields[2].size(), 1u);
  EXPECT_EQ(d.key_fields[2][0].data, rec + 5);
  ASSERT_EQ(d.key_fields[3].size(), 2u);
  EXPECT_EQ(d.key_fields[3][1].data, rec + 610);
  EXPECT_EQ(d.key_fields[3][1].length, 4);
  EXPECT_TRUE(d.key_fields[4].empty());
  EXPECT_EQ(store::field_ptr(2, 17), rec + 600);
}

TEST_F(Dictionaries, LoadReadsTheFileNamedAfterTheDataFile) {
  testenv::CompanyDir dir(false);
  EXPECT_EQ(store::load_dictionary(0), -1) << "akunden.par missing";
  dir.write_file("akunden.par", customer_like().bytes());
  ASSERT_EQ(store::load_dictionary(0), 0);
  EXPECT_TRUE(store::working_records().dict[0].loaded);
  EXPECT_EQ(store::field_ptr(0, 5), store::record_of(0) + 5);
  EXPECT_EQ(store::load_dictionary(23), -1) << "the empty entries have no file";

  // 40 bytes hold the full header and 14 bytes of the first descriptor. File 0 is still bound from
  // the load above, so the failure also has to undo that binding.
  dir.write_file("akunden.par", customer_like().bytes().substr(0, 40));
  EXPECT_EQ(store::load_dictionary(0), -1) << "short";
  EXPECT_FALSE(store::working_records().dict[0].loaded) << "a failed load leaves no stale binding";

  // Loaded once more so that the release below has a binding to drop.
  dir.write_file("akunden.par", customer_like().bytes());
  ASSERT_EQ(store::load_dictionary(0), 0);
  store::release_dictionaries();
  EXPECT_FALSE(store::working_records().dict[0].loaded);
  EXPECT_EQ(store::field_ptr(0, 5), nullptr);
}
