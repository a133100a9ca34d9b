#pragma once
// A company directory with staff members and one measured order whose
// labour value is known, printer 1 writing into a file; the time sheet
// screen and the master-file editor run on the headless screen.
#include <functional>
#include <string>
#include <vector>

#include "../masterfiles/editor_fixture.h"
#include "calc/order_document.h"
#include "documents/order_store.h"
#include "documents/order_time_records.h"
#include "personnel/bonus_settlement.h"
#include "personnel/time_sheets.h"
#include "print/output_sink.h"
#include "print/print_engine.h"
#include "print/printer_table.h"
#include "slots/aparams.h"
#include "slots/apers.h"
#include "slots/aufdat.h"
#include "store/field_keys.h"
#include "store/linked_records.h"

namespace personnel_test {

using namespace masterfiles_test;
namespace P = slots::apers;

inline std::string pad(const std::string& s, size_t n) {
  std::string t = s.substr(0, std::min(n, s.size()));
  t.resize(n, ' ');
  return t;
}

class PersonnelTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    dir.write_file(print::PRINTER_TABLE_FILE, "LPT1 datei lpt1.prn\nLPT2 datei lpt2.prn\n");
    set_text(F_APARAMS, slots::aparams::ZWEITER_DRUCKER, "N");
    print::print_engine().print_date = "24.12.26";
    ASSERT_EQ(store::open_link_store(store::ORDER_LINE_STORE), 0);
    add_staff("1", "Huber", 20.0);
    add_staff("2", "Maier", 25.0);
    // 10 units measured at 60 minutes each, 1.00 DM a minute: a target of
    // 600.00 DM, and 10 % labour overhead give 60.00 DM set-up.
    add_order("000001", 'B', 10);
  }
  void TearDown() override {
    documents::reset_order_store_state();
    EditorTest::TearDown();
  }

  static void add_staff(const std::string& nr, const std::string& name, double wage) {
    add(F_APERS, {{P::NUMMER, nr}, {P::NAME, name}}, {{P::STUNDENLOHN, wage}});
  }

  // Position 1 of the time-sheet orders: 12 radiators fitted at 60 minutes
  // each, 10 of them measured.
  static calc::OrderLine radiators_fitted() {
    calc::OrderLine l;
    l.kind = calc::KIND_ITEM;
    calc::fill_text(l.position_text, 7, "1");
    calc::fill_text(l.unit, 4, "Stck");
    calc::fill_text(l.texts[0].text, calc::TEXT_BLOCK_WIDTH, "Heizkörper montieren"_cp);
    l.quantity = 12;
    l.minutes = 60;
    l.measured_total = 10;
    l.price_mode = 'Z';
    return l;
  }

  static void add_order(const char* number, char state, double overhead) {
    calc::OrderDocument d;
    std::memcpy(d.header.order_number, number, 6);
    d.header.keep_number = true;
    d.header.vat_percent = 16;
    d.header.titles[0].minute_rate = 1.0;
    d.header.labour_overhead_percent = overhead;
    calc::fill_text(d.header.address_lines[0], 40, "Bauherr Schmidt");
    calc::fill_text(d.header.site_name, 40, "Neubau Schmidt");
    calc::fill_text(d.header.site_lines[1], 40, "Gartenweg 3");
    calc::OrderLine l = radiators_fitted();
    calc::fill_text(l.article_number, 15, "4711");
    d.lines.push_back(l);
    calc::ensure_trailing_empty_line(d);
    ASSERT_EQ(documents::save_order(d), 0);
    uint8_t rec[WORK_RECORD_SIZE] = {};
    ASSERT_EQ(read_by_fields(F_AUFDAT, 1, {{slots::aufdat::AUFTRAGSNR, number, 6}}, rec), 0);
    std::memcpy(record_of(F_AUFDAT), rec, WORK_RECORD_SIZE);
    set_text(F_AUFDAT, slots::aufdat::STATUS, std::string(1, state));
    ASSERT_EQ(rewrite_record(F_AUFDAT, record_of(F_AUFDAT)), 0);
    ASSERT_EQ(flush_disk_buffers(), 0);
  }

  // The cells from `col` of a snapshot's row.
  static std::string cells(const std::string& shot, int r, int col, int n) {
    std::string row = platform::utf8_to_cp437(row_of(shot, r));
    row.resize(size_t(col + n), ' ');
    return row.substr(size_t(col), size_t(n));
  }

  // Runs the time sheet screen with the keys; the screens at the SNAPs.
  static std::vector<std::string> sheet(std::vector<int> keys, const std::function<void(int)>& at_snap = {}) {
    int n = 0;
    Script s(std::move(keys), [&] {
      if (at_snap) at_snap(n++);
    });
    personnel::time_sheet_entry();
    EXPECT_EQ(ui::window_depth(), 0);
    return s.snapshots;
  }
  static std::vector<int> entered(const std::string& t) { return typed(t) + std::vector<int>{ENTER}; }

  static documents::DayHours stored_hours(const std::string& order, const std::string& staff) {
    documents::TimeSheet t;
    EXPECT_EQ(documents::read_time_sheet(order, pad(staff, 3), t), 0) << order << "/" << staff;
    return t.hours;
  }

  // What printer 1 got, CR LF read back as '\n', the text as UTF-8.
  std::string printed() {
    std::string bytes = dir.read_file("lpt1.prn");
    std::string text;
    for (char c : bytes)
      if (c != '\r') text += c;
    return platform::cp437_to_utf8(text);
  }
};

}  // namespace personnel_test
