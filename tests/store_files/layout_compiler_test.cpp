// The form compiler's record layouts: a layout compiles into exactly what
// the store reads back, bad layouts are refused with a clear message, and
// screen markers place the fields.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../../formc/fileset_layout.h"
#include "../support/test_env.h"
#include "store/dictionary.h"
#include "store/file_set.h"

namespace {

namespace fs = std::filesystem;

// Puts each message on a line of its own, so a test can search the whole list for one message
// whatever its position.
std::string all_errors(const formc::Diagnostics& d) {
  std::string s;
  for (const auto& e : d.errors) s += e + "\n";
  return s;
}

// Slot 5 is listed before slot 2 so that the order of the lines and the order of placement differ.
// Bytes in the record: nummer 0 to 4, umsatz 5 to 12, name 13 to 52, datum 90 to 97.
const char* const CUSTOMERS =
    "file 0 kunden Kunden\n"
    "record 100\n"
    "fields\n"
    "  0 nummer  upper  5    key 1 mode 7   # number\n"
    "  5 name    text   40   key 2 role 4 lookup 8\n"
    "  2 umsatz  double 12.2\n"
    "  6 datum   date   8    at 90\n"
    "end\n"
    "key 1 number 2\n"
    "  nummer\n"
    "key 2 number 3 duplicates\n"
    "  name fold desc\n";

// The record length is the key plus one line, 8 + 50 = 58. Key number 4 continues after the
// numbers 2 and 3 of CUSTOMERS, so both layouts fit into one set.
const char* const TEXTS =
    "file 1 texte\n"
    "record 58\n"
    "kind text\n"
    "fields\n"
    "  0 schluessel upper 8 key 1\n"
    "  1 zeile      text 50\n"
    "end\n"
    "key 1 number 4\n"
    "  schluessel\n";

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failure the
// caller therefore goes on with whatever was parsed, which is why tests check sizes before they
// index.
formc::FileLayout parse_ok(const char* text) {
  formc::Diagnostics diag;
  formc::FileLayout l;
  EXPECT_TRUE(formc::parse_layout(text, "t.lay", l, diag)) << all_errors(diag);
  return l;
}

}  // namespace

TEST(LayoutCompiler, FieldsArePlacedInSlotOrderUnlessGivenAnOffset) {
  formc::FileLayout l = parse_ok(CUSTOMERS);
  ASSERT_EQ(l.fields.size(), 4u);
  EXPECT_EQ(l.field("nummer")->offset, 0);
  EXPECT_EQ(l.field("umsatz")->offset, 5) << "slot 2 follows slot 0";
  EXPECT_EQ(l.field("name")->offset, 13) << "slot 5 after the 8 bytes of the double";
  EXPECT_EQ(l.field("datum")->offset, 90);
  // The keys are counted from 0 here, so this is the layout's key 2. It allows duplicates, and the
  // record position adds 4 bytes to the 40 of the name.
  EXPECT_EQ(l.keys[1].length(), 44) << "40 and the record position";
  EXPECT_EQ(l.keys[1].segments[0].mode, 18) << "folded, descending";
  // The text behind the # on a field's line is kept as its meaning and not thrown away as a
  // comment.
  EXPECT_EQ(l.field("nummer")->meaning, "number");
}

// Feeds the compiler's output straight into the store's own parsers, so a change of format on one
// side alone fails here.
TEST(LayoutCompiler, CompiledFilesReadBackThroughTheStore) {
  std::vector<formc::FileLayout> set = {parse_ok(CUSTOMERS), parse_ok(TEXTS)};
  store::FileSetDecl d;
  int file = 0;
  ASSERT_EQ(store::parse_file_set(formc::file_set_text(set), d, file), 0) << file;
  ASSERT_EQ(d.files.size(), 2u);
  EXPECT_EQ(d.files[0].record_length, 100);
  ASSERT_EQ(d.files[0].keys.size(), 2u);
  EXPECT_EQ(d.files[0].keys[1].key_number, 3);
  EXPECT_EQ(d.files[0].keys[1].duplicates, 1);
  // The segment position is the offset in the record, the same 13 that the dictionary gives for
  // the field.
  EXPECT_EQ(d.files[0].keys[1].segments[0].position, 13);
  EXPECT_EQ(d.files[1].file_mode, 4);
  // Data files and keys share one run of numbers: files 0 and 1, then keys 2, 3 and 4. Five
  // numbers are needed for the highest to be valid.
  EXPECT_GE(d.index_file_numbers + d.data_file_count, 5) << "key number 4 lies inside the declared range";

  store::DictionaryHeader h;
  std::vector<store::FieldDescriptor> f;
  ASSERT_EQ(store::parse_dictionary(formc::dictionary_image(set[0]), h, f), 0);
  EXPECT_EQ(h.descriptor_count, 4);
  // Counts the fields that carry a key, nummer and name.
  EXPECT_EQ(h.key_field_count, 2);
  EXPECT_EQ(h.start_slot, 0);
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[1].slot, 5) << "descriptors in the order of the layout";
  EXPECT_EQ(f[1].offset, 13);
  EXPECT_EQ(f[1].length, 40);
  EXPECT_EQ(f[1].role, 4);
  EXPECT_EQ(f[1].lookup, 8);
  EXPECT_EQ(f[1].key_slot, 2);
  EXPECT_EQ(f[0].mode, 7);
  EXPECT_EQ(f[2].type, store::FT_DOUBLE);
  // The 12 of "12.2" is the width in characters; the double still takes 8 bytes in the record, as
  // the offset of name shows.
  EXPECT_EQ(f[2].length, 12);
  EXPECT_EQ(f[2].decimals, 2);
}

TEST(LayoutCompiler, BadLayoutsAreRefusedWithTheirReason) {
  // 301 fields of one byte fit easily into 1000 bytes, and slots and names are all different, so
  // the number of fields is the one rule broken.
  std::string many_fields = "file 0 x\nrecord 1000\nfields\n";
  for (int i = 0; i < 301; ++i) many_fields += std::to_string(i) + " f" + std::to_string(i) + " text 1\n";
  many_fields += "end\n";
  // A valid start for the key cases: a and b fill the 20 bytes exactly, and the key lines are
  // appended behind the closing 'end'.
  std::string base = "file 0 x\nrecord 20\nfields\n0 a text 10\n1 b text 10\nend\n";
  // Each layout breaks a limit narrowly where it can. A field of 11 exceeds a record of 10; b at 8
  // runs into a, which ends at 9; a segment from 5 with length 6 ends at 11 in a field of 10, as
  // positions count from 0; and segments of 40 and 30 make a key of 70, above 64.
  struct {
    const char* what;
    std::string text;
    // A piece of the expected message, not its full text, so file names and other details around
    // it may change.
    const char* message;
  } cases[] = {
      {"field beyond the record", "file 0 x\nrecord 10\nfields\n0 a text 11\nend\n", "beyond the record length"},
      {"overlap", "file 0 x\nrecord 20\nfields\n0 a text 10\n1 b text 4 at 8\nend\n", "overlaps field 'a'"},
      {"slot twice", "file 0 x\nrecord 20\nfields\n0 a text 5\n0 b text 5\nend\n", "slot 0 is given twice"},
      {"name twice", "file 0 x\nrecord 20\nfields\n0 a text 5\n1 a text 5\nend\n", "name 'a' is given twice"},
      {"unknown type", "file 0 x\nrecord 20\nfields\n0 a word 5\nend\n", "unknown field type"},
      {"date not 8 wide", "file 0 x\nrecord 20\nfields\n0 a date 6\nend\n", "a date is 8 wide"},
      {"decimals of a text", "file 0 x\nrecord 20\nfields\n0 a text 5.2\nend\n", "only float and double"},
      {"more than 300 fields", many_fields, "at most 300"},
      {"record above 1024", "file 0 x\nrecord 1025\nfields\n0 a text 5\nend\n", "is not 1 to 1024"},
      {"no record length", "file 0 x\nfields\n0 a text 5\nend\n", "no 'record' line"},
      {"unclosed fields", "file 0 x\nrecord 20\nfields\n0 a text 5\n", "without 'end'"},
      {"segment of a missing field", base + "key 1 number 30\n  c\n", "no field 'c'"},
      {"segment outside its field", base + "key 1 number 30\n  a from 5 length 6\n", "outside field 'a'"},
      {"key longer than 64",
       "file 0 x\nrecord 80\nfields\n0 a text 40\n1 b text 30\nend\nkey 1 number 30\n a\n b\n", "above 64"},
      {"more than 5 segments", base + "key 1 number 30\n a length 1\n a from 1 length 1\n a from 2 length 1\n"
                                      " a from 3 length 1\n a from 4 length 1\n a from 5 length 1\n",
       "more than 5 segments"},
      {"key slots out of order", base + "key 2 number 30\n a\n", "expected 1"},
      {"key numbers with a gap", base + "key 1 number 30\n a\nkey 2 number 32\n b\n", "expected 31"},
      {"field carries an undeclared key", "file 0 x\nrecord 20\nfields\n0 a text 5 key 2\nend\nkey 1 number 30\n a\n",
       "not declared"},
      {"folded number", "file 0 x\nrecord 20\nfields\n0 a int16 5\nend\nkey 1 number 30\n a fold\n", "does not fold"},
      {"single file with a key", "file 0 x\nrecord 1024\nkind single\nfields\n0 a text 5\nend\nkey 1 number 30\n a\n",
       "no keys"},
      {"text file record length", "file 0 x\nrecord 60\nkind text\nfields\n0 k text 8 key 1\n1 z text 50\nend\n"
                                  "key 1 number 30\n k\n",
       "key and one line: 58"},
      {"unknown option", "file 0 x\nrecord 20\nfields\n0 a text 5 colour 3\nend\n", "unknown field option"},
  };
  for (const auto& c : cases) {
    formc::Diagnostics diag;
    formc::FileLayout l;
    EXPECT_FALSE(formc::parse_layout(c.text, "x.lay", l, diag)) << c.what;
    // A refusal alone is not enough: the layout could fail for an unrelated reason, and the rule
    // under test would go unchecked.
    EXPECT_NE(all_errors(diag).find(c.message), std::string::npos) << c.what << ":\n" << all_errors(diag);
  }
}

TEST(LayoutCompiler, FileAndKeyNumbersAreCheckedAcrossFiles) {
  testenv::CompanyDir dir(false);
  fs::path forms = dir.path() / "forms";
  testenv::write_bytes(forms / "files" / "00-kunden.lay", CUSTOMERS);
  // Gives the key a number that the second key of the customers already has. Each file is valid
  // alone, so the clash can be found only when the set is read as a whole.
  testenv::write_bytes(forms / "files" / "01-texte.lay", std::string(TEXTS).replace(std::string(TEXTS).find("number 4"), 8, "number 3"));
  formc::Diagnostics diag;
  auto layouts = formc::parse_layouts(forms, diag);
  EXPECT_NE(all_errors(diag).find("key number 3 is already used by 00-kunden.lay"), std::string::npos)
      << all_errors(diag);

  // Position 5 is the digit in "file 1". The replacement starts from the unchanged text, so the
  // key number is 4 again and the gap in the file numbers is what remains wrong.
  testenv::write_bytes(forms / "files" / "01-texte.lay", std::string(TEXTS).replace(5, 1, "2"));  // file 2: a gap
  // A fresh list, so the messages of the first run cannot satisfy the check below.
  formc::Diagnostics gap;
  formc::parse_layouts(forms, gap);
  EXPECT_NE(all_errors(gap).find("file numbers run without gaps; expected 1"), std::string::npos) << all_errors(gap);
}

TEST(LayoutCompiler, ScreenMarkersPlaceTheFieldsOfTheForm) {
  testenv::CompanyDir dir(false);
  fs::path forms = dir.path() / "forms";
  std::string layout = CUSTOMERS;
  // The form line goes before the first "record", that is, directly behind the file line, and ties
  // the layout to screen 40.
  layout.insert(layout.find("record"), "form 40\n");
  testenv::write_bytes(forms / "files" / "00-kunden.lay", layout);
  // Rows and columns count from 0 within each page's text. On the first page one empty line
  // precedes the marker's line, and two blanks, "Nummer" and a blank put the marker at column 9.
  // On the second page two empty lines and " Name: " give row 2, column 7.
  testenv::write_bytes(forms / "screens" / "040-kunden.scr",
             "screen 40\nlegend\n  . 70 default\npage\ntext\n\n  Nummer @@@@@\n"
             "fields\n  kunden.nummer\npage\ntext\n\n\n Name: @@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@\n"
             "fields\n  kunden.name\nend\n");
  formc::Diagnostics diag;
  auto layouts = formc::parse_layouts(forms, diag);
  ASSERT_TRUE(diag.ok()) << all_errors(diag);
  // Needs the parsed layouts and completes them in place with row, column and page, so it has to
  // run after parse_layouts.
  formc::link_screen_fields(layouts, forms, diag);
  ASSERT_TRUE(diag.ok()) << all_errors(diag);
  const formc::FileLayout& l = layouts.at(0);
  // The page count comes from the two 'page' blocks of the screen; the layout itself does not
  // state it.
  EXPECT_EQ(l.pages, 2);
  EXPECT_EQ(l.form, 40);
  EXPECT_EQ(l.field("nummer")->row, 1);
  EXPECT_EQ(l.field("nummer")->col, 9);
  EXPECT_EQ(l.field("nummer")->page, 0);
  EXPECT_EQ(l.field("name")->row, 2);
  EXPECT_EQ(l.field("name")->col, 7);
  EXPECT_EQ(l.field("name")->page, 1);
  EXPECT_EQ(l.field("umsatz")->row, 0) << "a field without a marker stays at 0, 0";

  // A marker of the wrong width, or of a field that does not exist.
  testenv::write_bytes(forms / "screens" / "045-falsch.scr",
             "screen 45\nlegend\n  . 70 default\npage\ntext\n @@@@ @@\nfields\n  kunden.nummer kunden.telefon\nend\n");
  // Screen 40 is still in the directory and still correct, so the new list receives the faults of
  // screen 45. Markers are paired with the names in order: the 4 wide one with nummer, the next
  // with telefon. Both faults must be reported in one run.
  formc::Diagnostics bad;
  formc::link_screen_fields(layouts, forms, bad);
  std::string errors = all_errors(bad);
  EXPECT_NE(errors.find("'kunden.nummer' is 5 wide, its marker 4"), std::string::npos) << errors;
  EXPECT_NE(errors.find("kunden has no field 'telefon'"), std::string::npos) << errors;
}

TEST(LayoutCompiler, BuildWritesTheFileSetAndTheTable) {
  testenv::CompanyDir dir(false);
  fs::path forms = dir.path() / "forms", out = dir.path() / "out";
  // The output directory is made here, before the build that writes into it.
  fs::create_directories(out);
  testenv::write_bytes(forms / "files" / "00-kunden.lay", CUSTOMERS);
  testenv::write_bytes(forms / "files" / "01-texte.lay", TEXTS);
  formc::Diagnostics diag;
  formc::build_file_set(forms, out, diag);
  ASSERT_TRUE(diag.ok()) << all_errors(diag);
  // One table for the whole set, one dictionary for each file, named after it, and the overview of
  // the layouts.
  for (const char* f : {"AUFTRAG.CTP", "kunden.par", "texte.par", ".LAYOUTS.md"})
    EXPECT_TRUE(fs::exists(out / f)) << f;

  // Number 2 continues the run and the first two files stay valid, so the one fault is a field of
  // 6 in a record of 5.
  testenv::write_bytes(forms / "files" / "02-kaputt.lay", "file 2 kaputt\nrecord 5\nfields\n0 a text 6\nend\n");
  // The table of the first build would still be there and hide the result; once it is removed, its
  // presence after the second build could only mean that it was written again.
  fs::remove(out / "AUFTRAG.CTP");
  formc::Diagnostics bad;
  formc::build_file_set(forms, out, bad);
  EXPECT_FALSE(bad.ok());
  EXPECT_FALSE(fs::exists(out / "AUFTRAG.CTP")) << "nothing is written from a faulty set";
}
