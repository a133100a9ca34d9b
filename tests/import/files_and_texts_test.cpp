// Finding the supplier files in a folder, collecting text lines, reading
// a file from disk with its progress.
#include <gtest/gtest.h>

#include <fstream>

#include "import/import_files.h"
#include "import/record_reader.h"
#include "import/text_lines.h"
#include "import_fixture.h"
#include "support/test_env.h"

using namespace importer;

namespace {

// Covers the way from a folder to its records: the finders choose files by name, add_text_lines
// merges lines by their number, and RecordReader reads a file from disk. The finder test leaves
// its files empty, as only names matter there. Bytes are written in binary mode so that CR LF
// stays as given and the size comparisons hold.
void touch(const testenv::fs::path& p, const std::string& bytes = "") {
  std::ofstream(p, std::ios::binary) << bytes;
}

TEST(ImportFiles, EveryFileInAnyCase) {
  testenv::CompanyDir dir(false);
  for (const char* name : {"datanorm.001", "DATANORM.002", "DatPreis.001", "datanorm.wrg", "DATANORM.RAB",
                           "MINUTEN", "datatext.001", "DATANORM", "datanorm.txt", "readme", "ZVEHKFE.003",
                           "zvehkfe.007", "ZVEHKFE.099", "DATANORM.1234"})
    touch(dir.path() / name);
  testenv::fs::create_directory(dir.path() / "DATANORM.003");  // a folder, not a file

  auto files = find_datanorm_files(dir.path().string());
  std::vector<std::string> names;
  for (const auto& f : files) names.push_back(f.name);
  // The order is that of the expected import, not of the alphabet or of creation: DATANORM.002
  // comes before DatPreis.001 and MINUTEN is last. Names keep their case from disk. The txt file,
  // the four-digit extension, the folder and the ZVEH files are left out.
  EXPECT_EQ(names, (std::vector<std::string>{"datanorm.wrg", "DATANORM.RAB", "datatext.001", "DATANORM",
                                             "datanorm.001", "DATANORM.002", "DatPreis.001", "MINUTEN"}));
  EXPECT_EQ(files[0].role, FileRole::ProductGroups);
  EXPECT_EQ(files[5].role, FileRole::Articles);
  EXPECT_EQ(files[5].number, 2);
  EXPECT_EQ(files[6].role, FileRole::Prices);
  EXPECT_EQ(files[7].role, FileRole::LabourTimes);
  EXPECT_EQ(files[4].path, (dir.path() / "datanorm.001").string());

  auto chapters = find_zveh_files(dir.path().string());
  // ZVEHKFE.099 has the right name but is not taken as a chapter.
  ASSERT_EQ(chapters.size(), 2u);
  EXPECT_EQ(chapters[0].number, 3);
  EXPECT_EQ(chapters[1].number, 7);
  EXPECT_TRUE(find_datanorm_files((dir.path() / "missing").string()).empty());
}

TEST(TextLines, OrderedReplacedAndUnbounded) {
  std::vector<TextLine> text;
  add_text_lines(text, {{5, "fuenf", {}}, {1, "eins", {}}});
  add_text_lines(text, {{3, "drei", {}}, {5, "fuenf neu", {}}});
  // Three lines, not four: the second line with number 5 replaces the first, and number 3 is
  // sorted in between.
  ASSERT_EQ(text.size(), 3u);
  EXPECT_EQ(text[0].text, "eins");
  EXPECT_EQ(text[1].text, "drei");
  EXPECT_EQ(text[2].text, "fuenf neu");
  // Lines without numbers (fixed records) keep file order, any number of them.
  std::vector<TextLine> plain;
  // Number 0 means no number. If it counted as a key, each call would replace the line before and
  // only one would be left.
  for (int i = 0; i < 500; ++i) add_text_lines(plain, {{0, std::to_string(i), {}}});
  ASSERT_EQ(plain.size(), 500u);
  EXPECT_EQ(plain[499].text, "499");
}

TEST(RecordReaderFile, ProgressAndMissingFile) {
  testenv::CompanyDir dir(false);
  std::string file;
  for (int i = 0; i < 5000; ++i) file += "A;N;" + std::to_string(i) + ";00;Rohr;;1;0;Stk;100;;;;\r\n";
  touch(dir.path() / "DATANORM.001", file);
  RecordReader reader;
  ASSERT_EQ(reader.open((dir.path() / "DATANORM.001").string()), 0);
  EXPECT_EQ(reader.file_size(), file.size());
  Record r;
  uint64_t last = 0, count = 0;
  // The loop also ends on an error, so the count of 5000 below is what shows that every line was
  // read.
  while (reader.next(r) == ReadStatus::Record) {
    // Progress may stand still between two records but must not go back; at the end it has to
    // reach the file size exactly.
    EXPECT_GE(reader.bytes_read(), last);
    last = reader.bytes_read();
    ++count;
  }
  EXPECT_EQ(count, 5000u);
  EXPECT_EQ(reader.bytes_read(), file.size());
  // open() returns 0 for success and another value when the file cannot be opened.
  EXPECT_NE(reader.open((dir.path() / "fehlt").string()), 0);
}

}  // namespace
