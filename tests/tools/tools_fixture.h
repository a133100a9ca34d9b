#pragma once
// A company directory made from the delivered files with every dictionary
// loaded and the file set open, a headless screen, today 05.05.90, and the
// tools registered behind the program-wide keys. Records are written
// straight through the store.
#include <cstring>
#include <string>
#include <vector>

#include "../input/input_fixture.h"
#include "../support/test_env.h"
#include "platform/cp437.h"
#include "platform/sound.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "tools/tools.h"
#include "tools/tools_state.h"

namespace tools_test {

using namespace input_test;
constexpr int F3 = ext(platform::SCAN_F3), F4 = ext(platform::SCAN_F4), F5 = ext(platform::SCAN_F5);
constexpr int F7 = ext(platform::SCAN_F7), F9 = ext(platform::SCAN_F9);
constexpr int PGDN = ext(platform::SCAN_PGDN), PGUP = ext(platform::SCAN_PGUP);
constexpr int HOME = ext(platform::SCAN_HOME), END = ext(platform::SCAN_END);

class ToolsTest : public ScreenTest {
 protected:
  testenv::CompanyDir dir;

  void SetUp() override {
    ScreenTest::SetUp();
    for (int f = 0; f < store::FILE_COUNT; ++f) ASSERT_EQ(store::load_dictionary(f), 0) << store::file_name(f);
    ASSERT_EQ(store::open_file_set("AUFTRAG.CTP"), 0) << store::last_error() << " in " << store::last_error_file();
    shell::wire_module_hooks();
    ui::set_today_source([] { return "05.05.90"; });
  }

  void TearDown() override {
    EXPECT_EQ(ui::window_depth(), 0) << "a window was left open";
    (void)store::close_file_set();
    store::release_dictionaries();
    store::reset_working_records();
    ui::set_today_source(nullptr);
    ui::reset_input_state();
  }

  // A record of `file` built in its working record: blank, then fields.
  struct Fields {
    std::vector<std::pair<int, std::string>> text;
    std::vector<std::pair<int, double>> doubles;
  };
  static void add(int file, const Fields& f) {
    store::clear_record(file);
    for (const auto& [slot, value] : f.text) store::set_text(file, slot, value);
    for (const auto& [slot, value] : f.doubles) store::set_double(file, slot, value);
    ASSERT_EQ(store::add_record(file, store::record_of(file)), 0) << store::last_error();
  }

  // An appointment of one or more 40-character lines.
  static void add_appointment(const std::string& date, const std::string& time, std::vector<std::string> lines) {
    std::string r(20 + 40 * lines.size(), ' ');
    r.replace(2, 8, date);
    r.replace(10, 5, time);
    for (size_t i = 0; i < lines.size(); ++i) r.replace(20 + 40 * i, lines[i].size(), lines[i]);
    ASSERT_EQ(store::add_variable_record(store::F_TERMINE, r.data(), int(r.size())), 0) << store::last_error();
  }

  static int count_records(int file, int key_slot = 1) {
    std::vector<uint8_t> rec(store::WORK_RECORD_SIZE);
    int n = 0;
    int key_no = store::key_number(file, key_slot);
    for (int e = store::read_first(key_no, rec.data()); e == 0; e = store::read_next(key_no, rec.data())) ++n;
    return n;
  }

  // CP437 text of the screen cells, compared with "..."_cp texts.
  static std::string cells(const std::string& screen, int row, int col, int n) {
    // `screen` is a snapshot in UTF-8 rows; convert the row back.
    size_t start = 0;
    for (int r = 0; r < row; ++r) start = screen.find('\n', start) + 1;
    std::string line = platform::utf8_to_cp437(screen.substr(start, screen.find('\n', start) - start));
    return line.substr(size_t(col), size_t(n));
  }
};

}  // namespace tools_test
