/*
 * Prepares each test in a fixed order: the screen, then every dictionary, then the file set, which
 * TearDown closes again. The text helpers share one path: init_text sets a local TextRecord to a
 * file and key, after which it is either read from the store or sized, filled line by line and
 * added. No text state passes between calls, but all of them need the file set that SetUp opens.
 * Keys count at the length given, so callers pass them with their trailing blanks.
 */
#pragma once
// A company directory made from the delivered files with its dictionaries
// loaded and the file set open, on the headless screen; texts are put in
// and read back through the store.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../input/input_fixture.h"
#include "master/text_record.h"
#include "platform/sound.h"
#include "store/company_settings.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "support/test_env.h"

namespace master_test {

using namespace input_test;
constexpr int F3 = ext(platform::SCAN_F3), F4 = ext(platform::SCAN_F4), F5 = ext(platform::SCAN_F5);
constexpr int F7 = ext(platform::SCAN_F7);
constexpr int PGDN = ext(platform::SCAN_PGDN), PGUP = ext(platform::SCAN_PGUP);
constexpr int HOME = ext(platform::SCAN_HOME), END = ext(platform::SCAN_END);
// Shifted function keys have consecutive scan codes, so nine after Shift+F1 is Shift+F10.
constexpr int SHIFT_F10 = ext(platform::SCAN_SHIFT_F1 + 9);

class MasterTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    for (int f = 0; f < store::FILE_COUNT; ++f) ASSERT_EQ(store::load_dictionary(f), 0) << store::file_name(f);
    ASSERT_EQ(store::open_file_set("AUFTRAG.CTP"), 0);
  }
  void TearDown() override { (void)store::close_file_set(); }

  // Pads and cuts alike: "RGFUSS" gains two blanks, and anything past eight characters is dropped.
  static std::string key8(const std::string& number) {
    std::string k = number;
    k.resize(8, ' ');
    return k;
  }

  // A head or foot text as stored, its lines with trailing blanks cut;
  // empty when there is none.
  static std::vector<std::string> stored_lines(int file, const std::string& key) {
    master::TextRecord t;
    master::init_text(t, file, key.data(), int(key.size()));
    if (master::read_text(t) != 0) return {};
    std::vector<std::string> out;
    // Lines count from 1. They have a fixed width and no terminator, so the length is passed
    // explicitly.
    for (int i = 1; i <= t.lines(); ++i) {
      std::string l(reinterpret_cast<const char*>(t.line(i)), size_t(t.width));
      while (!l.empty() && l.back() == ' ') l.pop_back();
      out.push_back(l);
    }
    return out;
  }

  static bool text_exists(int file, const std::string& key) {
    master::TextRecord t;
    master::init_text(t, file, key.data(), int(key.size()));
    return master::read_text(t) == 0;
  }

  static void store_lines(int file, const std::string& key, const std::vector<std::string>& lines) {
    master::TextRecord t;
    ASSERT_TRUE(master::init_text(t, file, key.data(), int(key.size())));
    // The line count must be set before t.line() is used to fill the lines.
    ASSERT_TRUE(master::set_line_count(t, int(lines.size())));
    for (size_t i = 0; i < lines.size(); ++i) {
      // The whole width is blanked first because the copy covers only the text itself, which must
      // not be longer than t.width.
      std::memset(t.line(int(i) + 1), ' ', size_t(t.width));
      std::memcpy(t.line(int(i) + 1), lines[i].data(), lines[i].size());
    }
    ASSERT_EQ(store::add_variable_record(file, t.bytes.data(), t.length()), 0);
    ASSERT_EQ(store::flush_disk_buffers(), 0);
  }

  static std::vector<std::string> numbered(int n) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back("Zeile " + std::to_string(i));
    return v;
  }

  // As a member it exists before SetUp and outlasts TearDown, so the files are closed before the
  // directory object is destroyed.
  testenv::CompanyDir dir;
};

}  // namespace master_test
