/*
 * Gives each import test a fresh company directory with an open file set and one supplier, and
 * lets it compare stored data with plain strings and numbers. A test writes supplier files into
 * the folder, runs an import with options() and a view, then reads the result back through the
 * store. The reading helpers share the working records: article() loads one, and text() and
 * number() answer from whatever was loaded last. The working records are also inputs, since
 * company parameters set there reach the price calculation, so SetUp clears them and TearDown
 * resets them.
 */
#pragma once
// A company directory with the file set open, supplier 00001 on file, and
// helpers to write supplier files into a folder and to read back what an
// import stored.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../support/test_env.h"
#include "slots/aartikel.h"
#include "slots/aliefer.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "supplier_import/import_run.h"

namespace import_test {

namespace art = slots::aartikel;
// Exactly five characters, because the key lookups pass it with a fixed length of 5 and the text
// keys put it directly in front of the number.
constexpr const char* SUPPLIER = "00001";

// Fixed-column line: each text at its offset.
inline std::string fixed(std::initializer_list<std::pair<size_t, std::string>> pieces) {
  std::string line;
  for (const auto& [offset, text] : pieces) {
    // The line grows only as far as a piece needs and gaps are filled with blanks: {0, "P"} and
    // {8, "000045"} give a line of 14 characters. Pieces may come in any order, and a later one
    // overwrites what it overlaps.
    if (line.size() < offset + text.size()) line.resize(offset + text.size(), ' ');
    line.replace(offset, text.size(), text);
  }
  return line;
}

inline std::string v4_header() {
  // The "04" at offset 123 goes with the semicolon records the tests append. Title and date also
  // appear on the import screen, so changing them here breaks the checks there.
  return fixed({{0, "V"}, {2, "010224"}, {8, "Sanitaer Grosshandel"}, {48, "Preisliste 2024"}, {123, "04"},
                {125, "EUR"}}) + "\r\n";
}

// Counts what the run tells and can stop it after a number of articles.
struct RecordingView : supplier_import::ImportView {
  std::vector<int> chapters;
  std::vector<std::string> messages;
  int stop_after = -1;  // boundaries allowed before the stop
  int boundaries = 0;
  struct Shown {
    std::string number, text1, text2;
    double price, net;
  };
  std::vector<Shown> shown;  // each article as the view read it when told
  void file_started(const importer::ImportFile& file) override {
    chapters.push_back(file.number);
  }
  void article(const supplier_import::StoredArticle& a) override {
    // The values are fetched during the call and kept as copies, so a test can later see what the
    // view could read at that moment, whatever the import changed afterwards.
    shown.push_back({a.number(), a.text1(), a.text2(), a.price(), a.net()});
  }
  void message(const std::string& line) override { messages.push_back(line); }
  // With stop_after = 3 the calls see 0, 1, 2 and 3, and only the fourth returns true. Later calls
  // return false again, which lets a run that goes on after a stop continue. At -1 nothing is
  // counted.
  bool stop_wanted() override { return stop_after >= 0 && boundaries++ == stop_after; }  // one ESC
};

class ImportTest : public ::testing::Test {
 protected:
  testenv::CompanyDir dir;
  std::string folder;

  void SetUp() override {
    // The dictionaries are loaded before the file set is opened and released only after it is
    // closed.
    for (int f = 0; f < store::FILE_COUNT; ++f) ASSERT_EQ(store::load_dictionary(f), 0) << store::file_name(f);
    ASSERT_EQ(store::open_file_set("AUFTRAG.CTP"), 0) << store::last_error();
    store::clear_record(store::F_ALIEFER);
    store::set_text(store::F_ALIEFER, slots::aliefer::NUMMER, SUPPLIER);
    store::set_text(store::F_ALIEFER, slots::aliefer::NAME, "Sanitaer Grosshandel");
    ASSERT_EQ(store::add_record(store::F_ALIEFER, store::record_of(store::F_ALIEFER)), 0);
    // No markups are set after this, so a test that wants one has to store it in this record
    // itself.
    store::clear_record(store::F_APARAMS);
    folder = (dir.path() / "lieferung").string();
    std::filesystem::create_directory(folder);
  }
  void TearDown() override {
    (void)store::close_file_set();
    store::release_dictionaries();
    store::reset_working_records();
  }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
  }
  supplier_import::ImportOptions options() const {
    supplier_import::ImportOptions o;
    o.supplier = SUPPLIER;
    o.folder = folder;
    return o;
  }

  // The article into the working record of aartikel.
  static bool article(const std::string& number) {
    // The stored key holds the number padded with blanks to 15 characters. The copy is needed
    // because exactly 15 bytes are read from it.
    std::string n = number;
    n.resize(15, ' ');
    return store::read_by_fields(store::F_AARTIKEL, 1, {{art::LIEFERANT, SUPPLIER, 5}, {art::ARTIKELNR, n.data(), 15}},
                                 store::record_of(store::F_AARTIKEL)) == 0;
  }
  static std::string text(int slot) { return store::get_trimmed(store::F_AARTIKEL, slot); }
  static double number(int slot) { return store::get_double(store::F_AARTIKEL, slot); }

  static void add_article(const std::string& number, const std::string& text1, double stock) {
    store::clear_record(store::F_AARTIKEL);
    store::set_text(store::F_AARTIKEL, art::LIEFERANT, SUPPLIER);
    store::set_text(store::F_AARTIKEL, art::ARTIKELNR, number);
    store::set_text(store::F_AARTIKEL, art::TEXT1, text1);
    store::set_double(store::F_AARTIKEL, art::BESTAND, stock);
    ASSERT_EQ(store::add_record(store::F_AARTIKEL, store::record_of(store::F_AARTIKEL)), 0);
  }

  // Lines of a stored text (trailing blanks cut); empty when there is none.
  static std::vector<std::string> text_lines(int file, const std::string& key_bytes) {
    uint8_t key[store::KEY_BUFFER_SIZE] = {};
    if (store::key_of_fields(file, 1, {{0, key_bytes.data(), int(key_bytes.size())}}, key) <= 0) return {};
    std::vector<uint8_t> buf(1 << 16);
    if (store::read_equal(store::key_number(file, 1), key, buf.data()) != 0) return {};
    int n = store::variable_record_length(file);
    if (n < 0 || n > int(buf.size()) || store::read_variable_record(file, buf.data(), n) != 0) return {};
    std::vector<std::string> lines;
    // Lines start right behind the key. An article text with a 20 byte key and two lines is 120
    // bytes long and is read at 20 and 70; a rest shorter than 50 bytes is ignored.
    for (int at = int(key_bytes.size()); at + 50 <= n; at += 50) {
      std::string l(reinterpret_cast<char*>(buf.data()) + at, 50);
      // For a line of blanks find_last_not_of returns npos, and npos + 1 is 0, so the whole line
      // is erased and stays in the list as an empty string.
      l.erase(l.find_last_not_of(' ') + 1);
      lines.push_back(l);
    }
    return lines;
  }
  static std::vector<std::string> article_text(const std::string& number) {
    std::string n = number;
    n.resize(15, ' ');
    return text_lines(store::F_DIMTEXT, std::string(SUPPLIER) + n);
  }
  static std::vector<std::string> text_module(const std::string& number) {
    std::string n = number;
    n.resize(8, ' ');
    return text_lines(store::F_ARTTEXT, std::string(SUPPLIER) + n);
  }
  static int count(int file) {
    std::vector<uint8_t> rec(1 << 16);
    int n = 0, key_no = store::key_number(file, 1);
    // Walks the file in the order of its first key and stops at the first result other than 0.
    for (int e = store::read_first(key_no, rec.data()); e == 0; e = store::read_next(key_no, rec.data())) ++n;
    return n;
  }
};

}  // namespace import_test
