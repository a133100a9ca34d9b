// The parameter-file reader: a good file read field by field, and every
// error number from a small malformed file.
#include <gtest/gtest.h>

#include "../support/test_env.h"
#include "store/file_set.h"

namespace {

// Two data files; the customer file has an index file with one member and a
// duplicates key; the text file is variable-length without keys.
const char* const GOOD =
    "10 4 8 2\n"
    "0 kunden 100 4096 0 2\n"
    "  2 kunden.idx 5 0 0 1 4096 0 0 32 1\n"
    "    0 5 0\n"
    "  3 44 0 1 1 32 1\n"
    "    5 40 2\n"
    "1 texte 20 1024 4 0\n";

// One malformed text with the error number that parse_file_set must return and the number it must
// leave in its file argument. For faults in index-file and member records that is the key number,
// such as 2 or 3, not the number of the data file they belong to.
struct Case {
  const char* what;
  const char* text;
  int error;
  int file;
};

// Several texts sit just past a limit. 60 index numbers and 21 data files make 81, one over 80. A
// segment at 96 of length 5 ends at 101 in a record of 100. The 65-byte key matches its segment,
// so only the limit of 64 is broken. A duplicates key over 5 bytes would have to declare 9. File
// and key numbers share one range, from 0 to the sum of both counts less one: 4 and 1 allow 0 to
// 4, so 5 is refused, and 1 and 1 allow 0 to 1, so key 2 is refused.
const Case CASES[] = {
    {"empty file", "", 103, 0},
    {"initialisation short of a number", "10 4 8", 103, 0},
    {"initialisation not a number", "10 x 8 1", 103, 0},
    {"fewer than 3 index buffers", "2 4 8 1", 103, 0},
    {"node size 0", "10 4 0 1", 103, 0},
    {"more than 80 files", "10 60 8 21", 104, 0},
    {"data-file record incomplete", "10 4 8 1\n0 kunden 100 4096", 106, 0},
    {"data-file record missing", "10 4 8 1\n", 106, 0},
    {"record length 0", "10 4 8 1\n0 kunden 0 4096 0 0", 106, 0},
    {"file name with a path", "10 4 8 1\n0 ../kunden 100 4096 0 0", 106, 0},
    {"more than 5 keys", "10 8 8 1\n0 kunden 100 4096 0 6", 107, 0},
    {"index-file record incomplete", "10 4 8 1\n0 kunden 100 4096 0 1\n2 kunden.idx 5 0 0", 111, 2},
    {"duplicates flag 2", "10 4 8 1\n0 kunden 100 4096 0 1\n2 kunden.idx 5 0 2 0 4096 0 0 32 1\n0 5 0", 111, 2},
    {"members beyond the key count", "10 4 8 1\n0 kunden 100 4096 0 1\n2 kunden.idx 5 0 0 1 4096 0 0 32 1\n0 5 0",
     111, 2},
    {"more than 5 segments", "10 4 8 1\n0 kunden 100 4096 0 1\n2 kunden.idx 6 0 0 0 4096 0 0 32 6\n", 109, 2},
    {"segment record incomplete", "10 4 8 1\n0 kunden 100 4096 0 1\n2 kunden.idx 5 0 0 0 4096 0 0 32 1\n0 5", 110, 2},
    {"segment beyond the record", "10 4 8 1\n0 kunden 100 4096 0 1\n2 kunden.idx 5 0 0 0 4096 0 0 32 1\n96 5 0", 110,
     2},
    {"unknown segment mode", "10 4 8 1\n0 kunden 100 4096 0 1\n2 kunden.idx 5 0 0 0 4096 0 0 32 1\n0 5 7", 110, 2},
    {"key length differs from the segments", "10 4 8 1\n0 kunden 100 4096 0 1\n2 kunden.idx 6 0 0 0 4096 0 0 32 1\n0 5 0",
     115, 2},
    {"duplicates key without the 4 position bytes",
     "10 4 8 1\n0 kunden 100 4096 0 1\n2 kunden.idx 5 0 1 0 4096 0 0 32 1\n0 5 0", 115, 2},
    {"key longer than 64", "10 4 8 1\n0 kunden 100 4096 0 1\n2 kunden.idx 65 0 0 0 4096 0 0 32 1\n0 65 0", 115, 2},
    {"member record incomplete", "10 4 8 1\n0 kunden 100 4096 0 2\n2 kunden.idx 5 0 0 1 4096 0 0 32 1\n0 5 0\n3 5 0",
     117, 3},
    {"member key number out of sequence",
     "10 4 8 1\n0 kunden 100 4096 0 2\n2 kunden.idx 5 0 0 1 4096 0 0 32 1\n0 5 0\n4 5 0 0 0 32 1\n0 5 0", 108, 4},
    {"data file number twice", "10 4 8 2\n0 kunden 100 4096 0 0\n0 texte 100 4096 0 0", 46, 0},
    {"key number of a data file", "10 4 8 1\n0 kunden 100 4096 0 1\n0 kunden.idx 5 0 0 0 4096 0 0 32 1\n0 5 0", 46, 0},
    {"file number beyond the declared count", "10 4 8 1\n5 kunden 100 4096 0 0", 22, 5},
    {"key number beyond the declared count",
     "10 1 8 1\n0 kunden 100 4096 0 1\n2 kunden.idx 5 0 0 0 4096 0 0 32 1\n0 5 0", 22, 2},
    {"negative file number", "10 4 8 1\n-1 kunden 100 4096 0 0", 22, -1},
};

}  // namespace

// Checks that each value lands in its own member, with the index file's own key first in the list
// and its member key after it.
TEST(FileSetReader, GoodFileIsReadCompletely) {
  store::FileSetDecl d;
  int file = -1;
  ASSERT_EQ(store::parse_file_set(GOOD, d, file), 0);
  // Started at -1, so the 0 shows that the reader sets the number on success too.
  EXPECT_EQ(file, 0);
  EXPECT_EQ(d.index_buffers, 10);
  EXPECT_EQ(d.index_file_numbers, 4);
  EXPECT_EQ(d.node_size, 8);
  ASSERT_EQ(d.files.size(), 2u);
  const store::DataFileDecl& k = d.files[0];
  EXPECT_EQ(k.name, "kunden");
  EXPECT_EQ(k.record_length, 100);
  EXPECT_EQ(k.extension_step, 4096);
  ASSERT_EQ(k.keys.size(), 2u);
  EXPECT_EQ(k.keys[0].key_number, 2);
  EXPECT_EQ(k.keys[0].file_name, "kunden.idx");
  EXPECT_EQ(k.keys[1].key_number, 3);
  EXPECT_EQ(k.keys[1].file_name, "kunden.idx") << "a member shares its index file's name";
  // 40 bytes of segment and the 4 position bytes that a duplicates key carries at its end.
  EXPECT_EQ(k.keys[1].key_length, 44);
  EXPECT_EQ(k.keys[1].duplicates, 1);
  EXPECT_EQ(k.keys[1].null_key, 1);
  EXPECT_EQ(k.keys[1].empty_char, 32);
  ASSERT_EQ(k.keys[1].segments.size(), 1u);
  EXPECT_EQ(k.keys[1].segments[0].position, 5);
  EXPECT_EQ(k.keys[1].segments[0].length, 40);
  EXPECT_EQ(k.keys[1].segments[0].mode, 2);
  EXPECT_EQ(d.files[1].file_mode, 4);
  EXPECT_TRUE(d.files[1].keys.empty());
}

TEST(FileSetReader, EveryMalformedRecordGivesItsError) {
  for (const Case& c : CASES) {
    store::FileSetDecl d;
    // No case expects 12345, so a number left untouched shows up. -1 would not do, as the negative
    // file number is handed back as -1.
    int file = 12345;
    EXPECT_EQ(store::parse_file_set(c.text, d, file), c.error) << c.what;
    EXPECT_EQ(file, c.file) << c.what;
    // This holds even where a complete data-file record came before the faulty one, as in the
    // cases with a bad key.
    EXPECT_TRUE(d.files.empty()) << c.what << ": nothing half-read is handed on";
  }
}

// The key length has to add up here as well: segments of 2, 8 and 4 bytes make 14, and the
// duplicates flag adds 4, which gives the declared 18. The return code 0 covers all three modes,
// 24, 9 and 17; only the first is also compared.
TEST(FileSetReader, DescendingAndNumberSegmentModesAreAccepted) {
  const char* text =
      "10 4 8 1\n0 kunden 100 4096 0 1\n"
      "2 kunden.idx 18 0 1 0 4096 0 0 32 3\n0 2 24\n2 8 9\n10 4 17\n";
  store::FileSetDecl d;
  int file;
  ASSERT_EQ(store::parse_file_set(text, d, file), 0);
  ASSERT_EQ(d.files[0].keys[0].segments.size(), 3u);
  EXPECT_EQ(d.files[0].keys[0].segments[0].mode, 24);
}

// Goes from no file, through a folder of another name, to a readable file in the same directory,
// so the last step shows that the earlier 102 came from the missing file and not from the place
// searched.
TEST(FileSetReader, MissingFileGives102) {
  testenv::CompanyDir dir(false);
  store::FileSetDecl d;
  // A number other than 0, to show that the reader resets it although no record was read.
  int file = 7;
  EXPECT_EQ(store::read_file_set("AUFTRAG.CTP", d, file), 102);
  EXPECT_EQ(file, 0);
  // On Linux a directory can be opened for reading and fails only when it is read, so a successful
  // open is not proof of a file.
  std::filesystem::create_directory(dir.path() / "LEER.CTP");
  EXPECT_EQ(store::read_file_set("LEER.CTP", d, file), 102) << "a folder is no parameter file";
  dir.write_file("AUFTRAG.CTP", GOOD);
  EXPECT_EQ(store::read_file_set("AUFTRAG.CTP", d, file), 0);
  EXPECT_EQ(d.files.size(), 2u);
}
