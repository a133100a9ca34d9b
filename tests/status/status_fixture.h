/*
 * Builds dictionaries and file declarations by hand, opens a store from them before each test and
 * closes it afterwards. SetUp goes from the screen over the time source, the dictionaries and the
 * file set to the status line. Tests steer the time by assigning to `now`, which the time source
 * reads at each call. Dictionaries, key segments and the functions that add records all describe
 * the same byte offsets, so a field that moves has to move in each of them.
 */
#pragma once
// A company directory with the four files the status line and the help
// import use (aparams, termine, aliefer, hilftext), each with a small
// dictionary, on a fresh store; headless screen; clock at 5 May 1990.
#include <cstring>
#include <string>
#include <vector>

#include "../input/input_fixture.h"
#include "../support/test_env.h"
#include "shell/shell_state.h"
#include "shell/status_line.h"
#include "slots/aliefer.h"
#include "slots/aparams.h"
#include "slots/hilftext.h"
#include "slots/termine.h"
#include "store/dictionary.h"
#include "store/file_set.h"
#include "store/file_table.h"
#include "store/keyed_store.h"

namespace status_test {

struct Field {
  int slot, type, length, offset;
};

// Low byte first, whatever the byte order of the machine.
inline void put16(std::string& b, int v) {
  b += char(v & 0xFF);
  b += char(v >> 8 & 0xFF);
}

// The header and each field take 13 words, 26 bytes, so two fields give 78 bytes. Of the header
// only the first word and the number of fields are set; a field has its type in word 2, length in
// word 4, offset in word 11 and slot in word 12, counted from 0.
inline std::string dictionary(const std::vector<Field>& fields) {
  std::string b;
  for (int w : {1, 0, int(fields.size()), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) put16(b, w);
  for (const Field& f : fields)
    for (int w : {0, 0, f.type, 0, f.length, 0, 0, 0, 0, 0, 0, f.offset, f.slot}) put16(b, w);
  return b;
}

inline store::KeyDecl key(int number, std::vector<store::KeySegment> segments, bool duplicates = false) {
  store::KeyDecl k;
  k.key_number = number;
  k.duplicates = duplicates ? 1 : 0;
  // The key length is the sum of its segments, and 4 bytes more if duplicates are allowed: key 51
  // has 13 + 4 = 17, key 52 has 5 + 2 + 2 + 2 + 5 + 4 = 20.
  for (const auto& s : segments) k.key_length += s.length;
  if (duplicates) k.key_length += 4;
  k.segments = std::move(segments);
  return k;
}

inline store::DataFileDecl file(int number, int length, bool variable, std::vector<store::KeyDecl> keys) {
  store::DataFileDecl f;
  f.file_number = number;
  f.name = store::file_name(number);
  f.record_length = length;
  f.file_mode = variable ? 4 : 0;
  f.keys = std::move(keys);
  return f;
}

constexpr int TERMINE_LENGTH = 60, ALIEFER_LENGTH = 128, HELP_LINE = 60;
// Shared by the dictionary and set_interval, which writes past the dictionary straight to this
// offset.
constexpr int P_INTERVAL_OFFSET = 200;

class StatusTest : public ScreenTest {
 protected:
  testenv::CompanyDir dir{false};

  void SetUp() override {
    ScreenTest::SetUp();
    // The function holds `this`, so TearDown has to replace it before the fixture is gone.
    platform::set_time_source([this] { return now; });
    using namespace store;
    ASSERT_EQ(bind_dictionary(F_APARAMS, dictionary({{slots::aparams::LIEFERANT, FT_TEXT, 5, 100},
                                           {slots::aparams::TERMIN_INTERVALL, FT_INT16, 2, P_INTERVAL_OFFSET}})), 0);
    // Date and time lie side by side in bytes 2 to 14, so key 51 takes them as one segment. As
    // tt.mm.jj the day comes first, which sorts by time only within one day; key 52 therefore
    // takes the year from 8, the month from 5 and the day from 2.
    ASSERT_EQ(bind_dictionary(F_TERMINE, dictionary({{slots::termine::DATUM, FT_DATE, 8, 2}, {slots::termine::ZEIT, FT_TIME, 5, 10},
                                           {slots::termine::INHABER, FT_TEXT, 5, 15}, {slots::termine::ZEILE, FT_TEXT, 40, 20}})), 0);
    ASSERT_EQ(bind_dictionary(F_ALIEFER, dictionary({{slots::aliefer::NUMMER, FT_UPPER, 5, 0}, {slots::aliefer::NAME, FT_TEXT, 40, 5}})), 0);
    ASSERT_EQ(bind_dictionary(F_HILFTEXT, dictionary({{slots::hilftext::NUMMER, FT_INT16, 2, 0}, {slots::hilftext::ZEILE, FT_TEXT, HELP_LINE, 2}})), 0);
    FileSetDecl decl;
    decl.files.push_back(file(F_APARAMS, 1024, false, {}));
    // Appointments: by date and time as stored; by owner, date as jjmmtt and time.
    decl.files.push_back(file(F_TERMINE, TERMINE_LENGTH, true,
                              {key(51, {{2, 13, 0}}, true), key(52, {{15, 5, 0}, {8, 2, 0}, {5, 2, 0}, {2, 2, 0}, {10, 5, 0}}, true)}));
    decl.files.push_back(file(F_ALIEFER, ALIEFER_LENGTH, false, {key(53, {{0, 5, 2}}), key(54, {{5, 10, 2}}, true)}));
    decl.files.push_back(file(F_HILFTEXT, 2 + HELP_LINE, true, {key(61, {{0, 2, 1}})}));
    ASSERT_EQ(open_file_set_decl(decl, "auftrag.db"), 0) << last_error() << " in " << last_error_file();
    // The status line alone, with its own supplier dialog and the plain
    // help viewer: the other modules' files are not in this file set.
    shell::init_status_line();
  }

  void TearDown() override {
    (void)store::close_file_set();
    // Working records, time source and input state live outside the fixture and would otherwise
    // reach into the next test.
    store::reset_working_records();
    platform::set_time_source({});
    ui::reset_input_state();
  }

  // Changes the working record in memory only; nothing is written to the file.
  static void set_interval(int16_t minutes) {
    std::memcpy(store::record_of(store::F_APARAMS) + P_INTERVAL_OFFSET, &minutes, 2);
  }

  static void add_appointment(const char* date, const char* time, const char* text) {
    // The date must have 8 characters and the time 5, since exactly so many are copied. The text
    // has room for 40 up to the end of the record; the owner stays blank.
    std::string r(TERMINE_LENGTH, ' ');
    std::memcpy(&r[2], date, 8);
    std::memcpy(&r[10], time, 5);
    std::memcpy(&r[20], text, std::strlen(text));
    ASSERT_EQ(store::add_variable_record(store::F_TERMINE, r.data(), int(r.size())), 0);
  }

  static void add_supplier(const char* number, const char* name) {
    std::string r(ALIEFER_LENGTH, ' ');
    std::memcpy(&r[0], number, 5);
    std::memcpy(&r[5], name, std::strlen(name));
    ASSERT_EQ(store::add_record(store::F_ALIEFER, r.data()), 0);
  }

  platform::WallTime now = input_test::may_5_1990(10, 0, 0);
};

}  // namespace status_test
