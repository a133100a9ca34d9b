// Records read by the values of their fields: whole keys, prefixes of one
// or more leading fields, text given in part, fields named in any order,
// keys with duplicate values, and what determines no key at all.
#include "records_fixture.h"
#include "store/field_keys.h"
#include "store/file_set.h"

namespace records_test {

namespace {

std::string padded(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

class ReadByFields : public RecordsTest {
 protected:
  uint8_t out[WORK_RECORD_SIZE] = {};
  std::string text_in_out(int file, int slot) const {
    const FieldDescriptor* d = field_descriptor(file, slot);
    std::string s(reinterpret_cast<const char*>(out + d->offset), size_t(d->length));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
  }
};

TEST_F(ReadByFields, WholeKeysAndLeadingFieldsInAnyOrder) {
  add_article("00002", "B-200", "Rohr");
  add_article("00001", "Z-900", "Muffe");
  add_article("00001", "A-100", "Bogen");
  add_price("   10", "00001", "Z-900");
  add_price("   11", "00001", "A-100");
  add_price("   10", "00001", "A-100");
  const std::string s1 = "00001", s2 = "00002", z900 = padded("Z-900", 15), a100 = padded("A-100", 15);
  const std::string c10 = "   10";
  struct Case {
    const char* what;
    int file, key_slot;
    std::vector<FieldValue> values;
    int expected;
    int slot;            // checked in the record read
    const char* value;
  } cases[] = {
      {"whole key", F_AARTIKEL, 1, {{30, s1.data()}, {0, z900.data()}}, 0, 1, "Muffe"},
      {"fields in another order", F_AARTIKEL, 1, {{0, z900.data()}, {30, s1.data()}}, 0, 1, "Muffe"},
      {"leading field: first in key order", F_AARTIKEL, 1, {{30, s1.data()}}, 0, 0, "A-100"},
      {"other supplier", F_AARTIKEL, 1, {{30, s2.data()}}, 0, 1, "Rohr"},
      {"article number only: no leading segment", F_AARTIKEL, 1, {{0, z900.data()}}, ERR_BAD_FILE, 0, nullptr},
      {"two of three fields", F_KUNPREIS, 2, {{2, s1.data()}, {1, a100.data()}}, 0, 0, "10"},
      {"three of three", F_KUNPREIS, 2, {{2, s1.data()}, {1, a100.data()}, {0, "   11"}}, 0, 0, "11"},
      {"first and third: the prefix ends after the first", F_KUNPREIS, 2, {{2, s1.data()}, {0, c10.data()}}, 0, 1,
       "A-100"},
      {"no such supplier", F_AARTIKEL, 1, {{30, "00003"}}, ERR_NOT_FOUND, 0, nullptr},
      {"whole key not on file", F_AARTIKEL, 1, {{30, s2.data()}, {0, z900.data()}}, ERR_NOT_FOUND, 0, nullptr},
      {"unknown slot", F_AARTIKEL, 1, {{99, s1.data()}}, ERR_BAD_FILE, 0, nullptr},
  };
  for (const Case& c : cases) {
    std::memset(out, '#', sizeof out);
    int rc = -1;
    switch (c.values.size()) {
      case 1: rc = read_by_fields(c.file, c.key_slot, {c.values[0]}, out); break;
      case 2: rc = read_by_fields(c.file, c.key_slot, {c.values[0], c.values[1]}, out); break;
      default: rc = read_by_fields(c.file, c.key_slot, {c.values[0], c.values[1], c.values[2]}, out); break;
    }
    EXPECT_EQ(rc, c.expected) << c.what;
    if (c.expected == 0) {
      EXPECT_EQ(text_in_out(c.file, c.slot), c.value) << c.what;
    } else {
      EXPECT_EQ(out[0], '#') << c.what << ": the buffer is left as it was";
    }
  }
}

TEST_F(ReadByFields, TextGivenInPartIsAPrefixOfAFoldedKey) {
  add_customer(3, "Meyer");
  add_customer(1, "Meiser");
  add_customer(2, "meier");
  add_customer(4, "Mai");
  const std::string mei = "mei";
  uint8_t key[KEY_BUFFER_SIZE];
  EXPECT_EQ(key_of_fields(F_AKUNDEN, 2, {{5, mei.data(), 3}}, key), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key), 3), "MEI");
  ASSERT_EQ(read_by_fields(F_AKUNDEN, 2, {{5, mei.data(), 3}}, out), 0);
  EXPECT_EQ(text_in_out(F_AKUNDEN, 5), "meier");  // MEIER before MEISER
  EXPECT_EQ(read_by_fields(F_AKUNDEN, 2, {{5, "Mex", 3}}, out), ERR_NOT_FOUND);  // MEYER is greater, not a match
  // The whole name field as given: blanks after "Mai" are part of it.
  std::string mai = padded("Mai", 40);
  ASSERT_EQ(read_by_fields(F_AKUNDEN, 2, {{5, mai.data()}}, out), 0);
  EXPECT_EQ(text_in_out(F_AKUNDEN, 0), "4");
  mai = padded("Ma", 40);
  EXPECT_EQ(read_by_fields(F_AKUNDEN, 2, {{5, mai.data()}}, out), ERR_NOT_FOUND);
}

// The customer name key made one with duplicates (the name alone): equal
// names come in the order they were stored, and the first of them is read.
TEST_F(ReadByFields, KeyWithDuplicatesGivesTheFirstOfTheEqualValues) {
  ASSERT_EQ(close_file_set(), 0);
  FileSetDecl decl;
  int error_file = 0;
  ASSERT_EQ(read_file_set("AUFTRAG.CTP", decl, error_file), 0);
  bool changed = false;
  for (DataFileDecl& f : decl.files)
    if (f.name == "akunden" && f.keys.size() > 1) {
      KeyDecl& k = f.keys[1];
      k.segments.resize(1);  // the name only
      k.duplicates = 1;
      k.key_length = k.segments[0].length + 4;
      changed = true;
    }
  ASSERT_TRUE(changed);
  ASSERT_EQ(open_file_set_decl(decl, "duplicates.db"), 0);
  add_customer(7, "Zeller");
  add_customer(5, "Meier");
  add_customer(3, "Meier");
  add_customer(9, "Meier");
  const std::string meier = padded("Meier", 40);
  ASSERT_EQ(read_by_fields(F_AKUNDEN, 2, {{5, meier.data()}}, out), 0);
  EXPECT_EQ(text_in_out(F_AKUNDEN, 0), "5") << "the Meier stored first";
  ASSERT_EQ(read_by_fields(F_AKUNDEN, 2, {{5, "ME", 2}}, out), 0);
  EXPECT_EQ(text_in_out(F_AKUNDEN, 0), "5");
  // Removing the first leaves the next of the same name.
  ASSERT_EQ(find(F_AKUNDEN, {{0, customer_no(5)}}), 0);
  ASSERT_EQ(delete_record(F_AKUNDEN), 0);
  ASSERT_EQ(read_by_fields(F_AKUNDEN, 2, {{5, meier.data()}}, out), 0);
  EXPECT_EQ(text_in_out(F_AKUNDEN, 0), "3");
  EXPECT_EQ(read_by_fields(F_AKUNDEN, 2, {{5, "Mo", 2}}, out), ERR_NOT_FOUND);
}

}  // namespace

}  // namespace records_test
