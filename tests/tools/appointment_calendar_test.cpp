// The calendar and its editor on the delivered layout of termine: the list
// of 19 rows and its scrolling, deleting and rebuilding, new appointments,
// a date and time that are taken, the line rules, and the reminder of the
// status line finding what the calendar stored.
#include <cstdio>

#include "shell/status_line.h"
#include "tools/appointments.h"
#include "tools_fixture.h"

namespace tools_test {

namespace {

// Absolute screen rows and columns of the calendar window's interior.
constexpr int MESSAGE = 1, FIRST = 3, LAST = 21, LEFT = 4;
// The editor's interior: date (0, 10), time (0, 30), text rows from 2.
constexpr int ED_TOP = 4, ED_LEFT = 33;

class Calendar : public ToolsTest {
 protected:
  std::vector<int> highlights;  // row highlighted at each snapshot

  static std::string day(int d) {
    char t[9];
    std::snprintf(t, sizeof t, "%02d.06.90", d);
    return t;
  }
  static std::string text_of(int n) { return "Termin " + std::to_string(n); }
  void add_days(int n) {
    for (int d = 1; d <= n; ++d) add_appointment(day(d), "10:00", {text_of(d)});
  }
  static std::string row_text(const std::string& screen, int row) { return cells(screen, row, LEFT + 15, 10); }
  static std::string row_date(const std::string& screen, int row) { return cells(screen, row, LEFT, 8); }
  static bool highlighted(int row) { return platform::screen_attr(row, LEFT + 5) == 0x07; }

  // The whole appointment stored under a date and time.
  static std::string stored(const std::string& date, const std::string& time) {
    uint8_t dt[13];
    std::memcpy(dt, date.data(), 8);
    std::memcpy(dt + 8, time.data(), 5);
    if (tools::find_appointment(dt) != 0) return "";
    std::vector<uint8_t> b(4000);
    int n = store::variable_record_length(store::F_TERMINE);
    if (store::read_variable_record(store::F_TERMINE, b.data(), n) != 0) return "";
    return std::string(b.begin(), b.begin() + n);
  }
};

TEST_F(Calendar, NineteenRowsAndScrollingToTheTwentieth) {
  add_days(25);
  std::vector<int> keys{SNAP};
  for (int i = 0; i < 18; ++i) keys.push_back(DOWN);
  keys.push_back(SNAP);
  keys.push_back(DOWN);
  keys.push_back(SNAP);
  keys.push_back(ESC);
  Script s(keys, [this] {
    highlights.push_back(-1);
    for (int r = FIRST; r <= LAST; ++r)
      if (highlighted(r)) highlights.back() = r;
  });
  EXPECT_EQ(tools::appointment_calendar("     "), -1);
  ASSERT_EQ(s.snapshots.size(), 3u);
  const std::string& first = s.snapshots[0];
  EXPECT_EQ(row_date(first, FIRST), "01.06.90");
  EXPECT_EQ(cells(first, FIRST, LEFT + 9, 5), "10:00");
  EXPECT_EQ(row_text(first, FIRST), "Termin 1  ");
  EXPECT_EQ(row_text(first, LAST), "Termin 19 ");
  EXPECT_EQ(cells(first, LAST + 1, LEFT, 11), " F3=löschen"_cp);
  EXPECT_EQ(highlights[0], FIRST);
  // On the last row, then one more: the list moves up by one.
  EXPECT_EQ(highlights[1], LAST);
  EXPECT_EQ(row_text(s.snapshots[1], FIRST), "Termin 1  ");
  EXPECT_EQ(row_text(s.snapshots[2], LAST), "Termin 20 ");
  EXPECT_EQ(row_text(s.snapshots[2], FIRST), "Termin 2  ");
  EXPECT_EQ(highlights[2], LAST);
}

TEST_F(Calendar, EndsOfTheListAndPaging) {
  add_days(25);
  Script s({END, SNAP, DOWN, SNAP, HOME, SNAP, UP, SNAP, PGDN, SNAP, ESC}, [this] {
    highlights.push_back(-1);
    for (int r = FIRST; r <= LAST; ++r)
      if (highlighted(r)) highlights.back() = r;
  });
  int beeps_before = platform::beep_count();
  tools::appointment_calendar("     ");
  ASSERT_EQ(s.snapshots.size(), 5u);
  EXPECT_EQ(row_text(s.snapshots[0], LAST), "Termin 25 ");
  EXPECT_EQ(highlights[0], LAST);
  // Beyond the last: the notice, the highlight stays.
  EXPECT_EQ(cells(s.snapshots[1], MESSAGE, LEFT, 32), "Kein weiterer Termin vorhanden !");
  EXPECT_EQ(highlights[1], LAST);
  EXPECT_EQ(row_text(s.snapshots[2], FIRST), "Termin 1  ");
  EXPECT_EQ(highlights[2], FIRST);
  EXPECT_EQ(cells(s.snapshots[3], MESSAGE, LEFT, 32), "Kein weiterer Termin vorhanden !");
  // Page down: 20 steps from the first, so the 21st is highlighted.
  EXPECT_EQ(row_text(s.snapshots[4], LAST), "Termin 21 ");
  EXPECT_GT(platform::beep_count(), beeps_before);
}

TEST_F(Calendar, DeleteAndRebuild) {
  add_days(3);
  Script s({DOWN, F3, SNAP, ESC});
  tools::appointment_calendar("     ");
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_EQ(row_text(s.snapshots[0], FIRST), "Termin 1  ");
  EXPECT_EQ(row_text(s.snapshots[0], FIRST + 1), "Termin 3  ");
  EXPECT_EQ(row_text(s.snapshots[0], FIRST + 2), "          ");
  EXPECT_EQ(count_records(store::F_TERMINE), 2);
  EXPECT_EQ(stored(day(2), "10:00"), "");
}

TEST_F(Calendar, RebuildLeavesNoCellOfTheOldHighlight) {
  add_days(4);
  const uint8_t normal = ui::translate_attribute(7 << 4 | 0), bar = ui::translate_attribute(0 << 4 | 7);
  std::vector<std::vector<uint8_t>> rows;  // attributes of the first three rows
  Script s({DOWN, DOWN, F3, SNAP, ESC}, [&] {
    for (int r = FIRST; r < FIRST + 3; ++r) {
      rows.emplace_back();
      for (int c = 0; c < 54; ++c) rows.back().push_back(platform::screen_attr(r, LEFT + c));
    }
  });
  tools::appointment_calendar("     ");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], std::vector<uint8_t>(54, bar)) << "the first entry is highlighted";
  EXPECT_EQ(rows[1], std::vector<uint8_t>(54, normal));
  EXPECT_EQ(rows[2], std::vector<uint8_t>(54, normal)) << "where the highlight stood before";
}

TEST_F(Calendar, EnterOnAnEmptyCalendarFindsNothing) {
  Script s({ENTER, SNAP, F3, SNAP, ESC});
  tools::appointment_calendar("     ");
  ASSERT_EQ(s.snapshots.size(), 2u);
  EXPECT_EQ(cells(s.snapshots[0], MESSAGE, LEFT, 23), "Kein Termin vorhanden !");
  EXPECT_EQ(cells(s.snapshots[1], MESSAGE, LEFT, 23), "Kein Termin vorhanden !");
}

TEST_F(Calendar, NewAppointmentWithLines) {
  // F4, date, time, two lines and an empty third, F1.
  Script s(std::vector<int>{F4} + typed("150690") + std::vector<int>{ENTER} + typed("0930") +
           std::vector<int>{ENTER} + typed("Kunde Maier") + std::vector<int>{ENTER} + typed("Dach") +
           std::vector<int>{ENTER, ENTER, SNAP, F1, SNAP, ESC});
  tools::appointment_calendar("     ");
  ASSERT_EQ(s.snapshots.size(), 2u);
  // The editor numbers the lines; the third row is a new empty line.
  EXPECT_EQ(cells(s.snapshots[0], ED_TOP + 2, ED_LEFT, 3), "01\xB3");
  EXPECT_EQ(cells(s.snapshots[0], ED_TOP + 2, ED_LEFT + 4, 11), "Kunde Maier");
  EXPECT_EQ(cells(s.snapshots[0], ED_TOP + 4, ED_LEFT, 3), "03\xB3");
  EXPECT_EQ(cells(s.snapshots[0], ED_TOP + 5, ED_LEFT, 3), "  \xB3");
  EXPECT_EQ(row_text(s.snapshots[1], FIRST), "Kunde Maie");
  std::string r = stored("15.06.90", "09:30");
  ASSERT_EQ(r.size(), 20u + 2 * 40);  // the empty last line is dropped
  EXPECT_EQ(r.substr(20, 11), "Kunde Maier");
  EXPECT_EQ(r.substr(60, 4), "Dach");
  EXPECT_EQ(r.substr(15, 5), "     ");
  EXPECT_EQ(count_records(store::F_TERMINE), 1);
}

TEST_F(Calendar, TakenDateAndTimeOpensThatAppointment) {
  add_appointment("15.06.90", "09:30", {"Kunde Maier", "Dach"});
  Script s(std::vector<int>{F4} + typed("150690") + std::vector<int>{ENTER} + typed("0930") +
           std::vector<int>{ENTER, SNAP, DOWN} + typed("Ziegel") + std::vector<int>{F1, ESC});
  tools::appointment_calendar("     ");
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_EQ(cells(s.snapshots[0], ED_TOP + 2, ED_LEFT + 4, 11), "Kunde Maier");
  EXPECT_EQ(cells(s.snapshots[0], ED_TOP + 3, ED_LEFT + 4, 4), "Dach");
  EXPECT_EQ(count_records(store::F_TERMINE), 1);
  std::string r = stored("15.06.90", "09:30");
  ASSERT_EQ(r.size(), 20u + 2 * 40);
  EXPECT_EQ(r.substr(60, 6), "Ziegel");
}

TEST_F(Calendar, ChangingDateAndTimeMovesTheAppointment) {
  add_appointment("15.06.90", "09:30", {"Kunde Maier"});
  // Enter opens the highlighted one on its text; up twice to the date.
  Script s(std::vector<int>{ENTER, UP, UP} + typed("16") + std::vector<int>{F1, ESC});
  tools::appointment_calendar("     ");
  EXPECT_EQ(stored("15.06.90", "09:30"), "");
  EXPECT_EQ(stored("16.06.90", "09:30").substr(20, 11), "Kunde Maier");
  EXPECT_EQ(count_records(store::F_TERMINE), 1);
}

TEST_F(Calendar, MovingOntoATakenTimeAsksBeforeTheTypedTextIsDropped) {
  struct Case {
    char answer;
    const char* first_after;   // line 1 of the first appointment as stored
    const char* editor_shows;  // what the editor holds after the answer
  } cases[] = {
      {'N', "Neu", "Neu"},      // stays on this one, back on its own date
      {'J', "Ers", "Zweiter"},  // the other opened; the typing dropped as agreed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    add_appointment("15.06.90", "09:30", {"Erster"});
    add_appointment("16.06.90", "09:30", {"Zweiter"});
    // The first opened, text typed, then its date changed to the second's.
    std::string date_after;
    Script s(std::vector<int>{ENTER} + typed("Neu") + std::vector<int>{UP, UP} + typed("16") +
                 std::vector<int>{ENTER, ENTER, SNAP, c.answer, ENTER, SNAP, F1, ESC},
             [&] { date_after = text_at(ED_TOP, ED_LEFT + 10, 8); });
    tools::appointment_calendar("     ");
    ASSERT_EQ(s.snapshots.size(), 2u);
    EXPECT_NE(s.snapshots[0].find("Termin schon vorhanden: öffnen und Eingaben verwerfen (J/N) ?"), std::string::npos)
        << s.snapshots[0];
    EXPECT_NE(s.snapshots[1].find(c.editor_shows), std::string::npos) << s.snapshots[1];
    if (c.answer == 'N') {
      EXPECT_EQ(date_after, "15.06.90") << "back on its own date";
    }
    EXPECT_EQ(stored("15.06.90", "09:30").substr(20, 3), c.first_after);
    EXPECT_EQ(stored("16.06.90", "09:30").substr(20, 7), "Zweiter");
    EXPECT_EQ(count_records(store::F_TERMINE), 2);
    for (const char* d : {"15.06.90", "16.06.90"}) {
      uint8_t dt[13];
      std::memcpy(dt, d, 8);
      std::memcpy(dt + 8, "09:30", 5);
      ASSERT_EQ(tools::delete_appointment(dt), 0);
    }
  }
}

TEST_F(Calendar, MovingAnAppointmentWithoutTextOntoATakenTimeOpensTheOther) {
  add_appointment("15.06.90", "09:30", {""});
  add_appointment("16.06.90", "09:30", {"Zweiter"});
  Script s(std::vector<int>{ENTER, UP, UP} + typed("16") + std::vector<int>{ENTER, ENTER, SNAP, F1, ESC});
  tools::appointment_calendar("     ");
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_EQ(cells(s.snapshots[0], ED_TOP + 2, ED_LEFT + 4, 7), "Zweiter");
  EXPECT_EQ(stored("16.06.90", "09:30").substr(20, 7), "Zweiter");
}

TEST_F(Calendar, NewAppointmentLeftWithoutDateLeavesNothing) {
  Script s({F4, ESC, ESC});
  tools::appointment_calendar("     ");
  EXPECT_EQ(count_records(store::F_TERMINE), 0);
}

TEST_F(Calendar, LineRules) {
  add_appointment("15.06.90", "09:30", {"eins", "zwei", "drei"});
  int beeps = platform::beep_count();
  // On line 1: F4 inserts before it; F3 on the last line does nothing but
  // sound; F3 on line 1 removes the inserted blank line again, then the
  // first line is deleted.
  Script s({ENTER, F4, END, F3, HOME, F3, F3, F1, ESC});
  tools::appointment_calendar("     ");
  std::string r = stored("15.06.90", "09:30");
  ASSERT_EQ(r.size(), 20u + 2 * 40);
  EXPECT_EQ(r.substr(20, 4), "zwei");
  EXPECT_EQ(r.substr(60, 4), "drei");
  EXPECT_GT(platform::beep_count(), beeps);
}

TEST_F(Calendar, AtMostNinetyNineLines) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 99; ++i) lines.push_back("Zeile " + std::to_string(i));
  add_appointment("15.06.90", "09:30", lines);
  // At the last of 99 lines Enter cannot append, F4 cannot insert.
  Script s({ENTER, END, ENTER, F4, SNAP, F1, ESC});
  tools::appointment_calendar("     ");
  ASSERT_EQ(s.snapshots.size(), 1u);
  // End shows the last 14 lines with line 99 on the last text row.
  EXPECT_EQ(cells(s.snapshots[0], ED_TOP + 15, ED_LEFT, 3), "99\xB3");
  EXPECT_EQ(cells(s.snapshots[0], ED_TOP + 15, ED_LEFT + 4, 8), "Zeile 99");
  EXPECT_EQ(cells(s.snapshots[0], ED_TOP + 2, ED_LEFT, 3), "86\xB3");
  EXPECT_EQ(cells(s.snapshots[0], ED_TOP + 2, ED_LEFT + 4, 8), "Zeile 86");
  EXPECT_EQ(stored("15.06.90", "09:30").size(), 20u + 99 * 40);
}

TEST_F(Calendar, ScrollingTheTextOneLineAtATime) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 16; ++i) lines.push_back("Zeile " + std::to_string(i));
  add_appointment("15.06.90", "09:30", lines);
  std::vector<int> keys{ENTER};
  for (int i = 0; i < 14; ++i) keys.push_back(DOWN);
  keys.insert(keys.end(), {SNAP, ESC, ESC});
  Script s(keys);
  tools::appointment_calendar("     ");
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_EQ(cells(s.snapshots[0], ED_TOP + 15, ED_LEFT, 3), "15\xB3");
  EXPECT_EQ(cells(s.snapshots[0], ED_TOP + 15, ED_LEFT + 4, 8), "Zeile 15");
  EXPECT_EQ(cells(s.snapshots[0], ED_TOP + 2, ED_LEFT + 4, 8), "Zeile 2 ");
}

TEST_F(Calendar, ReminderFindsAnAppointmentEnteredHere) {
  platform::set_time_source([] { return may_5_1990(10, 14, 0); });  // the clock the reminder runs with
  shell::init_status_line();
  std::strcpy(shell::status_line().today_date, "05.05.90");
  Script s(std::vector<int>{F4} + typed("050590") + std::vector<int>{ENTER} + typed("1015") +
           std::vector<int>{ENTER} + typed("Baubesprechung") + std::vector<int>{F1, ESC});
  tools::appointment_calendar("     ");
  shell::check_appointment_reminder("10:15:00");
  EXPECT_EQ(platform::screen_row(24).substr(0, 43), " Termin am 05.05.90 um 10:15 Baubesprechung");
  platform::set_time_source({});
}

TEST_F(Calendar, AltKInsideTheCalendarDoesNotOpenItTwice) {
  add_days(1);
  int depth = -1;
  Script s({ENTER, ALT_K, SNAP, ESC, ESC}, [&] { depth = ui::window_depth(); });
  tools::appointment_calendar("     ");
  EXPECT_EQ(s.snapshots.size(), 1u);
  EXPECT_EQ(depth, 2);  // calendar and editor, no second calendar
}

TEST_F(Calendar, ScreenComesBack) {
  add_days(2);
  fill_pattern();
  std::vector<uint8_t> before = display_copy();
  Script s({DOWN, F4, ESC, ESC});
  tools::appointment_calendar("     ");
  EXPECT_EQ(display_copy(), before);
}

}  // namespace

}  // namespace tools_test

namespace tools_test {

namespace {

// Two-digit years in the calendar's order: 1999 before 2026 before 2079,
// whatever order they were entered in.
TEST_F(Calendar, YearsOfTwoCenturiesInCalendarOrder) {
  add_appointment("01.01.26", "09:00", {"neu"});
  add_appointment("31.12.99", "09:00", {"alt"});
  add_appointment("01.01.79", "09:00", {"spaet"});
  add_appointment("15.03.80", "09:00", {"frueh"});
  Script s({SNAP, ESC});
  EXPECT_EQ(tools::appointment_calendar("     "), -1);
  ASSERT_EQ(s.snapshots.size(), 1u);
  const char* expected[] = {"15.03.80", "31.12.99", "01.01.26", "01.01.79"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(row_date(s.snapshots[0], FIRST + i), expected[i]) << i;
}

}  // namespace

}  // namespace tools_test
