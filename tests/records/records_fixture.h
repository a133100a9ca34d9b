#pragma once
// A company directory made from the delivered files, its dictionaries
// loaded and the file set open, on the headless screen; master records are
// put in through the store and read back by key.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../input/input_fixture.h"
#include "master/record_lookup.h"
#include "platform/cp437.h"
#include "platform/sound.h"
#include "shell/shell_state.h"
#include "shell/status_line.h"
#include "slots/aartikel.h"
#include "slots/akunden.h"
#include "slots/aliefer.h"
#include "slots/kunpreis.h"
#include "slots/wgruppe.h"
#include "store/company_settings.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "support/test_env.h"
#include "ui/selection_list.h"

namespace records_test {

using namespace input_test;
using namespace store;
constexpr int F3 = ext(platform::SCAN_F3), F4 = ext(platform::SCAN_F4), F5 = ext(platform::SCAN_F5);
constexpr int F6 = ext(platform::SCAN_F6), F7 = ext(platform::SCAN_F7), F8 = ext(platform::SCAN_F8);
constexpr int PGDN = ext(platform::SCAN_PGDN), PGUP = ext(platform::SCAN_PGUP);
constexpr int HOME = ext(platform::SCAN_HOME), END = ext(platform::SCAN_END);
constexpr int CTRL_PGDN = ext(platform::SCAN_CTRL_PGDN);

// A customer number as the form stores it: right-justified in 5.
inline std::string customer_no(int n) {
  std::string s = std::to_string(n);
  return std::string(5 - s.size(), ' ') + s;
}

class RecordsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    for (int f = 0; f < FILE_COUNT; ++f) ASSERT_EQ(load_dictionary(f), 0) << file_name(f);
    ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
    ASSERT_EQ(read_single_record(F_APARAMS), 0);
  }
  void TearDown() override { (void)close_file_set(); }

  // A record built in the working record from (slot, text) pairs and added.
  static void add(int file, std::initializer_list<std::pair<int, std::string>> texts,
                  std::initializer_list<std::pair<int, double>> numbers = {}) {
    clear_record(file);
    for (const auto& [slot, text] : texts) set_text(file, slot, platform::utf8_to_cp437(text));
    for (const auto& [slot, v] : numbers) set_double(file, slot, v);
    ASSERT_EQ(add_record(file, record_of(file)), 0) << file_name(file);
    ASSERT_EQ(flush_disk_buffers(), 0);
  }

  static void add_customer(int n, const std::string& name, const std::string& street = "",
                           const std::string& city = "", const std::string& phone = "", const std::string& fax = "") {
    add(F_AKUNDEN, {{slots::akunden::NUMMER, customer_no(n)}, {slots::akunden::NAME, name},
                    {slots::akunden::STRASSE, street}, {slots::akunden::ORT, city}, {slots::akunden::TELEFON, phone},
                    {slots::akunden::TELEFAX, fax}});
  }
  static void add_supplier(const std::string& nr, const std::string& name) {
    add(F_ALIEFER, {{slots::aliefer::NUMMER, nr}, {slots::aliefer::NAME, name}});
  }
  static void add_article(const std::string& supplier, const std::string& nr, const std::string& text,
                          const std::string& group = "", const std::string& unit = "Stck") {
    add(F_AARTIKEL, {{slots::aartikel::LIEFERANT, supplier}, {slots::aartikel::ARTIKELNR, nr},
                     {slots::aartikel::TEXT1, text}, {slots::aartikel::WARENGRUPPE, group},
                     {slots::aartikel::EINHEIT, unit}});
  }
  static void add_group(const std::string& supplier, const std::string& nr, const std::string& name) {
    add(F_WGRUPPE, {{slots::wgruppe::LIEFERANT, supplier}, {slots::wgruppe::WARENGRUPPE, nr},
                    {slots::wgruppe::NAME, name}});
  }
  static void add_price(const std::string& customer, const std::string& supplier, const std::string& article) {
    add(F_KUNPREIS, {{slots::kunpreis::KUNDENNR, customer}, {slots::kunpreis::LIEFERANT, supplier},
                     {slots::kunpreis::ARTIKELNR, article}}, {{slots::kunpreis::MATERIALPREIS, 9.5}});
  }
  // A one-line text (dimtext: 20 characters of key).
  static void add_text(int file, const std::string& key) {
    int width = field_length(file, 1);
    std::string rec = key + std::string(size_t(width), 'x');
    ASSERT_EQ(add_variable_record(file, rec.data(), int(rec.size())), 0);
    ASSERT_EQ(flush_disk_buffers(), 0);
  }

  // Keys of key slot 1 of a file, in order.
  static std::vector<std::string> keys(int file, int key_slot = 1) {
    std::vector<std::string> out;
    int key_no = key_number(file, key_slot);
    uint8_t key[KEY_BUFFER_SIZE] = {};
    for (long pos = first_key(key_no, key); pos > 0; pos = next_key(key_no, key))
      out.emplace_back(reinterpret_cast<char*>(key), size_t(key_length(key_no)));
    return out;
  }
  static int count(int file) { return int(keys(file).size()); }

  // Reads a record by the primary key made of (slot, text) pairs into the
  // working record; the store's result.
  static int find(int file, std::initializer_list<std::pair<int, std::string>> texts) {
    clear_record(file);
    for (const auto& [slot, text] : texts) set_text(file, slot, text);
    uint8_t out[WORK_RECORD_SIZE];
    int rc = read_by_primary_key(file, record_of(file), out);
    if (rc == 0) std::memcpy(record_of(file), out, WORK_RECORD_SIZE);
    return rc;
  }

  static void current_supplier_is(const std::string& nr) {
    shell::connect_supplier_status();
    shell::set_current_supplier(nr.c_str());
  }
  // A field as UTF-8 without trailing blanks.
  static std::string trimmed(int file, int slot) { return platform::cp437_to_utf8(get_trimmed(file, slot)); }

  // Screen row text without trailing blanks (UTF-8).
  static std::string row(int r) {
    std::string s = platform::screen_row(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // Row of a snapshot.
  static std::string row_of(const std::string& snapshot, int r) {
    size_t start = 0;
    for (int i = 0; i < r; ++i) start = snapshot.find('\n', start) + 1;
    size_t end = snapshot.find('\n', start);
    return snapshot.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }

  testenv::CompanyDir dir;
};

}  // namespace records_test
