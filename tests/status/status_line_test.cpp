// Clock, appointment reminder, supplier status and the date prompt with an
// injected clock and a small store.
#include "status_fixture.h"

#include "platform/cp437.h"
#include "platform/sound.h"
#include "ui/screen_state.h"

using namespace status_test;
using namespace input_test;
using shell::status_line;

namespace {

// Returns the raw code page bytes of the screen, so expected texts with umlauts have to be
// converted before they are compared.
std::string row24(int col, int n) {
  std::string t;
  for (int c = col; c < col + n; ++c) t += char(platform::screen_char(24, c));
  return t;
}

}  // namespace

TEST_F(StatusTest, ClockWritesRawIntoDisplayMemoryWithoutMovingTheCursor) {
  // A value other than the 0x4F expected below, so that a clock coloured through the table would
  // be noticed.
  ui::screen_state().colour_table[shell::CLOCK_ATTRIBUTE] = 0x1F;  // the colour table is not used
  ui::set_cursor(10, 20);
  shell::set_clock(true);
  shell::update_clock(may_5_1990(9, 8, 7));
  EXPECT_EQ(text_at(0, 71, 8), "09:08:07");
  for (int c = 71; c < 79; ++c) EXPECT_EQ(platform::screen_attr(0, c), 0x4F);
  EXPECT_EQ(platform::display().cursor_row, 10);
  EXPECT_EQ(platform::display().cursor_col, 20);
  shell::set_clock(false);
  shell::update_clock(may_5_1990(9, 8, 8));
  // The time passed in is a second later, yet the old one still stands: switching off stops the
  // updates but does not erase the clock.
  EXPECT_EQ(text_at(0, 71, 8), "09:08:07") << "switched off";
}

namespace {

// Waits for one key while the clock runs for `seconds` seconds from `now`;
// returns how often the reminder sounded (two tones each time).
int run_clock(StatusTest* t, int seconds, platform::WallTime& now) {
  // The counter runs on through the whole program, so only the difference to its value at the
  // start counts.
  int beeps = platform::beep_count();
  int left = seconds;
  // The hook is called while read_key waits. Each call moves the time on by one second, and the
  // call after the last second pushes the key that ends the wait. For 60 seconds that makes 61
  // calls.
  platform::set_idle_hook([&] {
    if (left-- == 0) {
      platform::push_char('x');
      return true;
    }
    // Only the time of day is carried on, not the date, so a run has to end before midnight.
    int s = now.hour * 3600 + now.minute * 60 + now.second + 1;
    now.hour = s / 3600;
    now.minute = s / 60 % 60;
    now.second = s % 60;
    return true;
  });
  EXPECT_EQ(ui::read_key(), 'x');
  // The hook refers to local variables of this function and must not outlive it.
  platform::set_idle_hook(nullptr);
  (void)t;
  return (platform::beep_count() - beeps) / 2;
}

}  // namespace

TEST_F(StatusTest, ReminderIntervalOneAnnouncesTheAppointmentOnce) {
  // Of the three only the first is due: the second belongs to the next day, and the run ends at
  // 10:04:30, before the third.
  add_appointment("05.05.90", "10:01", "Kundenbesuch Meier, Angebot Heizung");
  add_appointment("06.05.90", "10:02", "morgen, nicht heute");
  add_appointment("05.05.90", "10:05", "nach dem Lauf");
  set_interval(1);
  shell::set_clock(true);
  now = may_5_1990(10, 0, 30);
  // Four minutes with a check in each, but one reminder: an appointment once announced is not
  // announced again.
  EXPECT_EQ(run_clock(this, 4 * 60, now), 1);
  // 81 characters formatted, the 80 of the row shown.
  EXPECT_EQ(row24(0, 80), " Termin am 05.05.90 um 10:01 Kundenbesuch Meier, Angebot Heizung      (ALT + K) ");
  EXPECT_EQ(platform::screen_attr(24, 0), shell::REMINDER_ATTRIBUTE);
  EXPECT_EQ(text_at(0, 71, 8), "10:04:30") << "the clock ran on";
}

TEST_F(StatusTest, ReminderIntervalZeroNeverRuns) {
  add_appointment("05.05.90", "10:01", "Kundenbesuch");
  set_interval(0);
  shell::set_clock(true);
  now = may_5_1990(10, 0, 30);
  // An appointment falls due during the run, so the silence comes from the interval of 0 alone.
  // The clock goes on all the same.
  EXPECT_EQ(run_clock(this, 3 * 60, now), 0);
  EXPECT_EQ(row24(0, 10), std::string(10, ' '));
  EXPECT_EQ(text_at(0, 71, 8), "10:03:30");
}

TEST_F(StatusTest, ReminderCountsMinutesOfTheInterval) {
  add_appointment("05.05.90", "10:01", "zwischen Start und erster Prüfung");
  add_appointment("05.05.90", "10:02", "zweite");
  set_interval(2);
  shell::set_clock(true);
  now = may_5_1990(10, 0, 30);
  // The check after two counted minutes (10:02) finds nothing before it missed.
  EXPECT_EQ(run_clock(this, 2 * 60, now), 1);
  // Two appointments are due at 10:02, but a check announces only one, the earlier first.
  EXPECT_NE(row24(0, 60).find("um 10:01 zwischen Start"), std::string::npos);
  // The second one that fell due at that check follows a minute later.
  EXPECT_EQ(run_clock(this, 60, now), 1);
  EXPECT_NE(row24(0, 40).find("um 10:02 zweite"), std::string::npos);
  // Three more minutes hold another check at the interval of 2, which must find nothing left.
  EXPECT_EQ(run_clock(this, 3 * 60, now), 0) << "each one once";
}

// With the delivered interval of 15 minutes every appointment of the day is
// announced once, whatever minute it has, and none of another day.
TEST_F(StatusTest, ReminderEveryQuarterHourMissesNoAppointment) {
  const std::vector<std::pair<const char*, const char*>> today = {
      {"10:03", "Angebot Heizung"}, {"10:14", "Rückruf Bauamt"}, {"10:15", "Material bestellen"},
      {"10:29", "Baustelle Weg 3"}, {"10:31", "Aufmaß Dachrinne"}};
  for (const auto& [time, text] : today) add_appointment("05.05.90", time, text);
  add_appointment("04.05.90", "10:20", "gestern");
  add_appointment("06.05.90", "10:10", "morgen");
  // Lies before the start at 10:00 and must not be made up for.
  add_appointment("05.05.90", "09:50", "vor dem Start");
  set_interval(15);
  shell::set_clock(true);
  now = may_5_1990(10, 0, 0);
  std::vector<std::string> shown;
  int beeps = 0;
  // The run goes minute by minute because each reminder overwrites the row of the one before; a
  // single run of 50 minutes would show only the last.
  for (int minute = 0; minute < 50; ++minute) {
    std::string before = row24(0, 80);
    beeps += run_clock(this, 60, now);
    // The time of the appointment begins at column 23, after " Termin am 05.05.90 um ".
    if (row24(0, 80) != before) shown.push_back(row24(23, 5));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"10:03", "10:14", "10:15", "10:29", "10:31"}));
  // The comparison of rows cannot see the same reminder sounding twice; the count of the tones
  // can.
  EXPECT_EQ(beeps, 5);
}

TEST_F(StatusTest, ReminderStartsAfreshWhenTheProgramDateChanges) {
  add_appointment("05.05.90", "10:05", "heute");
  add_appointment("07.05.90", "08:00", "frueh am Siebten");
  add_appointment("07.05.90", "10:10", "am Siebten");
  set_interval(15);
  shell::set_clock(true);
  now = may_5_1990(10, 0, 0);
  // The minute before the change is too short for a check at the interval of 15.
  EXPECT_EQ(run_clock(this, 60, now), 0);
  shell::set_today_date("07.05.90");
  // This run goes from 10:01 to 10:16. 10:10 of the new day falls into it; 10:05 belongs to the
  // old day, and 08:00 was over before the date changed.
  EXPECT_EQ(run_clock(this, 15 * 60, now), 1);
  EXPECT_NE(row24(0, 40).find("07.05.90 um 10:10"), std::string::npos)
      << "neither the other day nor the hours before the change";
}

TEST_F(StatusTest, ReminderLeavesTheCurrentAppointmentOfTheCalendar) {
  add_appointment("05.05.90", "10:01", "jetzt");
  add_appointment("07.05.90", "08:00", "in Bearbeitung");
  std::string rec(TERMINE_LENGTH, ' '), key(64, '\0');
  // Key 51 is made from these 13 bytes, 8 of the date followed directly by 5 of the time.
  std::memcpy(&rec[2], "07.05.9008:00", 13);
  (void)store::build_key(51, rec.data(), key.data());
  ASSERT_EQ(store::read_greater_or_equal(51, key.data(), rec.data()), 0);
  // Makes sure that the right record is current; otherwise the comparison of positions at the end
  // would prove little.
  ASSERT_EQ(std::string(&rec[20], 14), "in Bearbeitung");
  long current = store::current_position(store::F_TERMINE);
  // Called directly with a time instead of through the running clock. The search for the
  // appointment of 10:01 reads the same file, so the position has to be put back afterwards.
  shell::check_appointment_reminder("10:01:00");
  EXPECT_NE(row24(0, 40).find("jetzt"), std::string::npos);
  EXPECT_EQ(store::current_position(store::F_TERMINE), current);
}

TEST_F(StatusTest, SupplierStatusOnEveryPage) {
  std::strcpy(shell::shell_state().command_line_tag, "MEISTER");
  add_supplier("00042", "Elektro-Großhandel Müller GmbH & Co. KG"_cp);
  // Another number is set first, so that 00042 below can only come from show_supplier_status.
  shell::set_current_supplier("00001");
  shell::show_supplier_status("00042");
  EXPECT_STREQ(status_line().current_supplier, "00042");
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    // The pages are read from memory, since only one of the four can be on the screen. A cell has
    // two bytes, the character and then its attribute: column 59 of row 24 is at (24 * 80 + 59) *
    // 2 = 3958, its attribute at 3959.
    const uint8_t* page = ui::page_memory(p);
    std::string tag, name;
    for (int c = 47; c < 56; ++c) tag += char(page[(24 * 80 + c) * 2]);
    for (int c = 59; c < 80; ++c) name += char(page[(24 * 80 + c) * 2]);
    EXPECT_EQ(tag, std::string("MEISTER  "));
    EXPECT_EQ(name, platform::utf8_to_cp437("Elektro-Großhandel Mü")) << "cut to 21 characters";
    EXPECT_EQ(page[(24 * 80 + 59) * 2 + 1], shell::STATUS_ATTRIBUTE);
  }
  // A number not on file keeps the supplier and shows no rest of the old name.
  shell::show_supplier_status("99999");
  EXPECT_STREQ(status_line().current_supplier, "00042");
  // The 14 characters are filled up to the full 21 columns, which wipes out what is left of the
  // longer name.
  EXPECT_EQ(row24(59, 21), "kein Lieferant       ");
  EXPECT_EQ(row24(47, 9), "MEISTER  ");
}

TEST_F(StatusTest, ShiftF7InAFieldChangesTheSupplier) {
  add_supplier("00042", "Elektro Müller"_cp);
  add_supplier("00077", "Sanitär Schulze"_cp);
  shell::set_current_supplier("00042");
  // The field's content plays no part in the dialog; the field is there only to be left by the
  // global key.
  std::string data = "abc  ";
  ui::FieldSpec f;
  f.data = data.data();
  f.row = 5;
  f.column = 10;
  f.width = 5;
  // Shift+F7 ends the field with 0, then the supplier dialog runs.
  Script s(std::vector<int>{SHIFT_F7} + typed("99999") + std::vector<int>{ENTER, SNAP} + typed("00077") +
           std::vector<int>{ENTER});
  EXPECT_EQ(ui::edit_field(f), ui::EDIT_LEFT_BY_GLOBAL);
  // The snapshot is taken after the unknown 99999. The dialog stays open after the message, so
  // 00077 is typed into the same one.
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_NE(s.snapshots[0].find("Lieferant nicht vorhanden !"), std::string::npos);
  EXPECT_STREQ(status_line().current_supplier, "00077");
  // The supplier for the articles changes together with the current one.
  EXPECT_STREQ(status_line().article_supplier, "00077");
  EXPECT_EQ(row24(59, 15), platform::utf8_to_cp437("Sanitär Schulze"));
  EXPECT_EQ(ui::window_depth(), 0);
}

TEST_F(StatusTest, SupplierDialogEscKeepsTheSupplier) {
  // No supplier is on file here, so leaving with Esc must neither look up the number nor reset it.
  shell::set_current_supplier("00042");
  Script s({ESC});
  shell::change_current_supplier();
  EXPECT_STREQ(status_line().current_supplier, "00042");
  EXPECT_EQ(ui::window_depth(), 0);
}

TEST_F(StatusTest, DatePromptInsistsOnEnter) {
  // Static because the function below captures nothing, and cleared because a static list would
  // keep its entries if the test ran again.
  static std::vector<uint16_t> helps;
  helps.clear();
  ui::set_help_text_editor([](uint16_t n) {
    helps.push_back(n);
    return 0;
  });
  std::vector<std::string> fields;
  {
    // ESC and F10 must not end the prompt, and F1 calls the help; only the ENTER at the end lets
    // it return.
    Script s({ESC, SNAP, F10, ext(platform::SCAN_F1), ENTER}, [&] { fields.push_back(text_at(13, 7, 59)); });
    EXPECT_EQ(shell::prompt_today_date(), 0);
  }
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].substr(0, 48), "Bitte geben Sie das neue Datum ein (tt.mm.jj) : ") << "still asking after ESC";
  // The prompt takes 48 characters and the date begins 50 after column 7, at column 57. The date
  // of the clock is already filled in.
  EXPECT_EQ(fields[0].substr(50, 8), "05.05.90");
  EXPECT_STREQ(shell::today_date(), "05.05.90");
  EXPECT_EQ(helps, std::vector<uint16_t>{59080});
  EXPECT_EQ(ui::window_depth(), 0);
  // The editor is set for the whole program, so later tests would call into this one's list.
  ui::set_help_text_editor(nullptr);
}

TEST_F(StatusTest, DatePromptTakesTheTypedDateAsTodayOnly) {
  {
    // Six digits are enough; the dots of tt.mm.jj are not typed.
    Script s(typed("120690") + std::vector<int>{ENTER});
    shell::prompt_today_date();
  }
  EXPECT_STREQ(shell::today_date(), "12.06.90");
  EXPECT_EQ(platform::now().month, 5) << "the machine's clock is not changed";
  // Date fields are completed from the program's date of today.
  std::string d(8, ' ');
  ui::FieldSpec f;
  f.data = d.data();
  f.type = ui::FIELD_DATE;
  f.width = 8;
  Script s({'0', '1', ENTER});
  ui::edit_field(f);
  // Only the day was typed. June comes from the program's date; the machine's clock would have
  // given 01.05.90.
  EXPECT_EQ(d, "01.06.90");
}

TEST_F(StatusTest, DatePromptLaterProposesTheProgramsDateNotTheMachines) {
  shell::set_today_date("12.06.90");
  std::vector<std::string> fields;
  {
    // Enter without any typing takes over what the prompt proposes, so a wrong proposal would
    // change the date in use.
    Script s({SNAP, ENTER}, [&] { fields.push_back(text_at(13, 57, 8)); });
    shell::prompt_today_date();
  }
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0], "12.06.90");
  EXPECT_STREQ(shell::today_date(), "12.06.90") << "Enter keeps the date in use";
}

TEST_F(StatusTest, DatePromptRefusesADayThatDoesNotExist) {
  // 30.02. is refused and the prompt stays open. Typing 28 then replaces only the day: the month
  // typed before is kept, and the year 90 comes from today's date.
  Script s(typed("3002") + std::vector<int>{ENTER, SNAP} + typed("28") + std::vector<int>{ENTER});
  shell::prompt_today_date();
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_NE(s.snapshots[0].find("Ungültiges Datum !"), std::string::npos);
  EXPECT_STREQ(shell::today_date(), "28.02.90");
}

TEST_F(StatusTest, ScreenPagesGetDateTimeAndStatus) {
  // The screens consist of zero bytes, so the date, the time and the status found below cannot
  // come from the file.
  dir.write_file("AUFTRAG.MAS", std::string(2 * 4096, '\0'));
  std::strcpy(shell::shell_state().command_line_tag, "T");
  shell::set_clock(true);
  now = may_5_1990(11, 22, 33);
  ASSERT_EQ(ui::show_screen(0, 2), 0);
  // Both pages are checked in memory, the one that is not shown as well, because a program may
  // switch to it without drawing it again.
  for (int p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    const uint8_t* page = ui::page_memory(p);
    std::string date, time;
    for (int c = 61; c < 69; ++c) date += char(page[c * 2]);
    for (int c = 71; c < 79; ++c) time += char(page[c * 2]);
    EXPECT_EQ(date, "05.05.90");
    EXPECT_EQ(time, "11:22:33");
    EXPECT_EQ(char(page[(24 * 80 + 59) * 2]), 'k') << "kein Lieferant";
  }
}
