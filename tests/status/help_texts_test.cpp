// Help texts from source to screen: the compiler's checks, the import into
// hilftext with its upgrade rules, the viewer, and a text for every menu item.
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "../../formc/help_source.h"
#include "platform/cp437.h"
#include "shell/help_import.h"
#include "shell/menu_tables.h"
#include "status_fixture.h"
#include "support/refused_commit.h"
#include "ui/help_text.h"

using namespace status_test;
using namespace input_test;

namespace {

// Only the messages are handed back; the parsed texts are dropped. An empty result means that the
// source was accepted.
std::vector<std::string> errors_of(const std::string& source) {
  formc::Diagnostics diag;
  std::vector<formc::HelpText> texts;
  formc::parse_help_source(source, "x.hlp", texts, diag);
  return diag.errors;
}

}  // namespace

TEST(HelpSource, CompilerChecks) {
  EXPECT_TRUE(errors_of("# Kommentar\n[4100]\nZeile\n\n[4200]\nnoch eine\n").empty());
  const std::pair<const char*, const char*> bad[] = {
      {"Text vor\n[1]\nx\n", "text before the first"},
      {"[70000]\nx\n", "outside 1..65535"},
      {"[12a]\n", "\"[number]\" alone"},
      {"[5]\n\n\n", "is empty"},
      {"[5]\nein\tTab\n", "a tab"},
      {"[5]\nEuro €\n", "without a code page 437 code"},
  };
  // Exactly one message is expected for each source, so an error must not set off further ones.
  for (auto [source, expected] : bad) {
    auto e = errors_of(source);
    ASSERT_EQ(e.size(), 1u) << source;
    EXPECT_NE(e[0].find(expected), std::string::npos) << e[0];
  }
  // 61 characters are one too many and 60 just fit. That is also the length of the line field in a
  // hilftext record (HELP_LINE).
  auto e = errors_of("[1]\n" + std::string(61, 'x') + "\n");
  ASSERT_EQ(e.size(), 1u);
  EXPECT_NE(e[0].find("at most 60"), std::string::npos);
  EXPECT_TRUE(errors_of("[1]\n" + std::string(60, 'x') + "\n").empty());
}

// Both files are correct by themselves. Only reading the whole folder can show that 100 is given
// twice, and the message names the file that had the number first.
TEST(HelpSource, NumbersAreUniqueAcrossFiles) {
  testenv::CompanyDir dir(false);
  std::filesystem::create_directories("forms/help");
  dir.write_file("forms/help/a.hlp", "[100]\neins\n");
  dir.write_file("forms/help/b.hlp", "[100]\nzwei\n");
  formc::Diagnostics diag;
  formc::parse_help_folder("forms", diag);
  ASSERT_EQ(diag.errors.size(), 1u);
  EXPECT_NE(diag.errors[0].find("also given in a.hlp"), std::string::npos);
}

namespace {

class HelpImport : public StatusTest {
 protected:
  // Compiles `source` as the delivered HILFE.TXT of the company directory.
  void deliver(const std::string& source) {
    // The source takes the same way as in a delivery: it is parsed, written in the format of
    // HILFE.TXT and later read back by the import.
    formc::Diagnostics diag;
    std::vector<formc::HelpText> texts;
    formc::parse_help_source(source, "test.hlp", texts, diag);
    ASSERT_TRUE(diag.ok()) << diag.errors[0];
    dir.write_file("HILFE.TXT", formc::delivered_help_file(texts));
  }
  // The same company directory with a database made new.
  void reopen_new_database() {
    // Only hilftext is declared here, with the same record length and key as in the fixture. The
    // other three files do not exist in the new database.
    store::FileSetDecl decl;
    decl.index_buffers = 10;
    decl.node_size = 8;
    decl.files.push_back(file(store::F_HILFTEXT, 2 + HELP_LINE, true, {key(61, {{0, 2, 1}})}));
    decl.data_file_count = 1;
    // The store must be closed before its files are removed. The log and the shared memory file
    // belong to the old database and have to go with it, or the new one would start beside foreign
    // leftovers.
    ASSERT_EQ(store::close_file_set(), 0);
    for (const char* f : {"auftrag.db", "auftrag.db-wal", "auftrag.db-shm"}) std::filesystem::remove(f);
    ASSERT_EQ(store::open_file_set_decl(decl, "auftrag.db"), 0);
  }
  // A text that cannot be read comes back as one line with the return code in angle brackets.
  // Tests can so compare a missing text like any other: "<101>" is what a number without a text
  // gives.
  static std::vector<std::string> stored(uint16_t n) {
    std::vector<std::string> lines;
    int rc = ui::read_help_text(n, lines);
    if (rc != 0) return {"<" + std::to_string(rc) + ">"};
    // The store holds code page 437, the expected texts in this file are UTF-8.
    for (auto& l : lines) l = platform::cp437_to_utf8(l);
    return lines;
  }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(HelpImport, NewCompanyGetsEveryText) {
  deliver("[4100]\nAufträge erfassen\n\nzweite Zeile\n[59080]\nDatum\n");
  // The result is the number of texts written, not of lines: 4100 has three lines, one of them
  // empty, and counts once.
  EXPECT_EQ(shell::import_help_texts(), 2);
  EXPECT_EQ(stored(4100), (Lines{"Aufträge erfassen", "", "zweite Zeile"}));
  EXPECT_EQ(stored(59080), Lines{"Datum"});
  EXPECT_EQ(shell::import_help_texts(), 0) << "a second start changes nothing";
}

TEST_F(HelpImport, UpgradeKeepsWhatTheUserEdited) {
  deliver("[100]\nalt, unverändert\n[200]\nalt, vom Benutzer geändert\n[300]\nalt, vom Benutzer gelöscht\n");
  ASSERT_EQ(shell::import_help_texts(), 3);
  ASSERT_EQ(ui::write_help_text(200, {"eigener Text"}), 0);
  // The buffers are larger than needed: a hilftext record has at most 2 + 60 bytes, and key 61 is
  // made from the two bytes of the number.
  std::string rec(64, '\0'), k(8, '\0');
  // The number is stored low byte first: 300 is 0x012C, so the record begins with 2C 01.
  rec[0] = char(300 & 0xFF);
  rec[1] = char(300 >> 8);
  (void)store::build_key(61, rec.data(), k.data());
  // The delete call names only the file, so it works on the current record. Reading text 300 by
  // its key first makes that record the current one.
  ASSERT_EQ(store::read_equal(61, k.data(), rec.data()), 0);
  ASSERT_EQ(store::delete_variable_record(store::F_HILFTEXT), 0);

  deliver("[100]\nneu\n[200]\nneu\n[300]\nneu\n[400]\nganz neu\n");
  // 100 is replaced and 400 added, which makes 2. The edited 200 and the deleted 300 are left
  // alone and not counted.
  EXPECT_EQ(shell::import_help_texts(), 2);
  EXPECT_EQ(stored(100), Lines{"neu"}) << "untouched text follows the new version";
  EXPECT_EQ(stored(200), Lines{"eigener Text"});
  EXPECT_EQ(stored(300), Lines{"<101>"});
  EXPECT_EQ(stored(400), Lines{"ganz neu"});
}

TEST_F(HelpImport, TextsStoredWithoutARecordAreTheUsers) {
  // The text is stored without an import before it, so nothing tells that it was ever delivered.
  // It then counts as the user's own and the delivered one is not written over it.
  ASSERT_EQ(ui::write_help_text(100, {"eigener Text"}), 0);
  deliver("[100]\nneu\n");
  EXPECT_EQ(shell::import_help_texts(), 0);
  EXPECT_EQ(stored(100), Lines{"eigener Text"});
}

TEST_F(HelpImport, TheRecordBelongsToItsDatabase) {
  deliver("[100]\nalt\n[200]\nalt\n[300]\nalt\n");
  ASSERT_EQ(shell::import_help_texts(), 3);
  std::string note;
  // The record of what was imported is a note inside the database, so it disappears together with
  // the database.
  ASSERT_EQ(store::read_store_note("help-import", note), 0);
  EXPECT_FALSE(std::filesystem::exists(shell::LEGACY_HELP_IMPORT_RECORD));
  reopen_new_database();
  // The file an earlier version left beside the database it replaced.
  dir.write_file(shell::LEGACY_HELP_IMPORT_RECORD, note);
  // Had the import believed the old file, the three texts missing from the database would have
  // looked like texts the user deleted, and none would have been written.
  EXPECT_EQ(shell::import_help_texts(), 3) << "a new database gets every text";
  EXPECT_EQ(stored(200), Lines{"alt"});
  EXPECT_FALSE(std::filesystem::exists(shell::LEGACY_HELP_IMPORT_RECORD));
  EXPECT_EQ(shell::import_help_texts(), 0);
}

TEST_F(HelpImport, AnEarlierVersionsRecordFileIsTakenOverOnce) {
  deliver("[100]\nalt\n[200]\nalt\n[300]\nalt\n");
  ASSERT_EQ(shell::import_help_texts(), 3);
  std::string note;
  // The note is read before the database is replaced, because it serves below as the content of
  // the old record file; both places use the same format.
  ASSERT_EQ(store::read_store_note("help-import", note), 0);
  // A company as an earlier version left it: the texts in the database,
  // the record in the file, 200 edited and 300 deleted by the user.
  reopen_new_database();
  // In contrast to the test before, the new database already holds texts when the old record file
  // is found, so here the file is believed.
  ASSERT_EQ(ui::write_help_text(100, {"alt"}), 0);
  ASSERT_EQ(ui::write_help_text(200, {"eigener Text"}), 0);
  dir.write_file(shell::LEGACY_HELP_IMPORT_RECORD, note);
  deliver("[100]\nneu\n[200]\nneu\n[300]\nneu\n");
  // Only 100 still reads as the record says and is replaced. 200 differs from it, and 300 is in
  // the record but not in the database, so both stay as the user left them.
  EXPECT_EQ(shell::import_help_texts(), 1);
  EXPECT_EQ(stored(100), Lines{"neu"});
  EXPECT_EQ(stored(200), Lines{"eigener Text"});
  EXPECT_EQ(stored(300), Lines{"<101>"});
  EXPECT_FALSE(std::filesystem::exists(shell::LEGACY_HELP_IMPORT_RECORD));
  // The file is gone by now, so the knowledge that 300 was deleted must come from the database.
  EXPECT_EQ(shell::import_help_texts(), 0);
  EXPECT_EQ(stored(300), Lines{"<101>"});
}

TEST_F(HelpImport, RefusedCommitRecordsNothingAsImported) {
  deliver("[100]\nText\n");
  {
    // Commits are refused only as long as this object lives; the block ends it before the second
    // import.
    testenv::RefusedCommits refused;
    EXPECT_EQ(shell::import_help_texts(), -1);
  }
  EXPECT_EQ(stored(100), Lines{"<101>"});
  // The 1 also shows that no record was kept of the failed import. With one, the missing text
  // would pass for deleted by the user and would not come back.
  EXPECT_EQ(shell::import_help_texts(), 1) << "the next start imports it";
  EXPECT_EQ(stored(100), Lines{"Text"});
}

TEST_F(HelpImport, ViewerShowsTheTextInTheHelpWindow) {
  std::filesystem::copy_file(testenv::delivered_dir() / "AUFTRAG.WND", "AUFTRAG.WND");
  std::string source = "[4100]\n";
  // 20 lines are more than the window shows: its text takes rows 6 to 19, which is 14 lines.
  for (int i = 1; i <= 20; ++i) source += "Zeile " + std::to_string(i) + "\n";
  deliver(source);
  shell::import_help_texts();
  // The function given to the script runs at each SNAP: the first call fills `first`, the one
  // after Page Down fills `last`.
  std::vector<std::string> first, last;
  // Window 149 at (3, 7): text from row 3+1+2, column 7+1+1.
  Script s({SNAP, ext(platform::SCAN_PGDN), SNAP, ESC}, [&] {
    (first.empty() ? first : last) = {text_at(6, 9, 10), text_at(19, 9, 10), text_at(4, 9, 20)};
  });
  EXPECT_EQ(ui::show_help(4100), 0);
  EXPECT_EQ(first[0], "Zeile 1   ");
  EXPECT_EQ(first[1], "Zeile 14  ");
  EXPECT_EQ(first[2], "Hilfetext Nr. 4100  ");
  EXPECT_EQ(last[0], "Zeile 7   ");
  EXPECT_EQ(last[1], "Zeile 20  ");
  EXPECT_NE(s.snapshots[1].find("Zeile 7-20 von 20"), std::string::npos);
  EXPECT_EQ(ui::window_depth(), 0);
}

namespace {

// The delivered help texts by number, their lines joined.
std::map<unsigned, std::string> delivered_help() {
  // The texts stay in code page 437 here; a caller that wants to compare umlauts has to convert
  // them.
  std::ifstream in(testenv::delivered_dir() / "HILFE.TXT", std::ios::binary);
  std::map<unsigned, std::string> texts;
  std::string line;
  while (std::getline(in, line)) {
    unsigned n = 0, count = 0;
    // A text begins with a line of "@", its number and its count of lines.
    if (line.size() > 1 && line[0] == '@' && std::sscanf(line.c_str() + 1, "%u %u", &n, &count) == 2) {
      std::string& text = texts[n];
      // The lines are taken by count, so a text line that itself begins with "@" is not mistaken
      // for the next header.
      for (unsigned i = 0; i < count && std::getline(in, line); ++i) text += line + "\n";
    }
  }
  return texts;
}

}  // namespace

TEST(DeliveredHelp, EveryMenuItemHasAText) {
  std::map<unsigned, std::string> texts = delivered_help();
  ASSERT_FALSE(texts.empty()) << "HILFE.TXT is delivered";
  std::set<unsigned> numbers;
  for (const auto& entry : texts) numbers.insert(entry.first);
  auto expect_menu = [&](const shell::MenuDef& m) {
    // Items count from 1 and their help numbers lie 100 apart: with a help_base of 4000, item 2
    // would need text 4200.
    for (int item = 1; item <= m.count; ++item)
      EXPECT_TRUE(numbers.count(m.help_base + 100u * unsigned(item))) << m.help_base + 100u * unsigned(item);
  };
  for (int bar = 1; bar <= shell::BAR_ENTRIES; ++bar) expect_menu(shell::bar_menu(bar));
  expect_menu(shell::master_file_menu());
  expect_menu(shell::article_list_menu());
  expect_menu(shell::matchcode_list_menu());
  // These numbers are asked for one by one, apart from the menu rule; 59080, for example, is the
  // help of the date prompt.
  for (unsigned n : {40100u, 40200u, 40300u, 40400u, 40500u, 59080u, 59101u, 49999u}) EXPECT_TRUE(numbers.count(n)) << n;
}

// The help of every text editor names the keys as they work there: F2
// clears the line, End reaches the last line only in a text of 14 lines or
// more, F4 inserts nothing on the last line.
TEST(DeliveredHelp, TextEditorHelpDescribesItsKeysAsTheyWork) {
  std::map<unsigned, std::string> texts = delivered_help();
  for (unsigned n : {802u, 502u, 1202u, 1302u, 1902u, 1903u, 49999u}) {
    SCOPED_TRACE(n);
    // Must come before texts[n], which would add an empty entry for a missing number.
    ASSERT_TRUE(texts.count(n));
    const std::string text = platform::cp437_to_utf8(texts[n]);
    EXPECT_NE(text.find("F2 "), std::string::npos) << text;
    EXPECT_NE(text.find("ab 14 Zeilen"), std::string::npos) << text;
    EXPECT_NE(text.find("nicht auf der letzten"), std::string::npos) << text;
  }
}
