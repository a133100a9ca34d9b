// Saving master records: only the fields a user changed are written over
// what is stored, also when another instance saved the same record in
// between; a failed save leaves the working record; the current supplier
// follows a stored article of another supplier.
#include "../store_engine/process.h"
#include "records_fixture.h"
#include "slots/aartikel.h"
#include "slots/akunden.h"
#include "slots/aliefer.h"

namespace records_test {

namespace {

class StoreRecord : public RecordsTest {
 protected:
  static int read_customer(int n) {
    clear_record(F_AKUNDEN);
    set_text(F_AKUNDEN, slots::akunden::NUMMER, customer_no(n));
    return master::lookup_record(F_AKUNDEN, 1, 5);
  }
};

TEST_F(StoreRecord, TwoInstancesChangeDifferentFieldsOfOneCustomerAndBothChangesSurvive) {
  add_customer(1, "Alt", "Weg 1", "Ort", "111");
  // This instance reads the customer and changes the telephone ...
  ASSERT_EQ(read_customer(1), 0);
  set_text(F_AKUNDEN, slots::akunden::TELEFON, "222");
  ASSERT_EQ(close_file_set(), 0);
  // ... while the other one changes the name and saves first.
  pid_t other = fx::spawn([] {
    if (open_file_set("AUFTRAG.CTP") != 0) return 1;
    if (read_customer(1) != 0) return 2;
    set_text(F_AKUNDEN, slots::akunden::NAME, "Neu");
    if (master::store_record(F_AKUNDEN) != 0) return 3;
    return close_file_set() == 0 ? 0 : 4;
  });
  ASSERT_EQ(fx::wait_exit(other), 0);
  ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
  ASSERT_EQ(master::store_record(F_AKUNDEN), 0);

  ASSERT_EQ(find(F_AKUNDEN, {{slots::akunden::NUMMER, customer_no(1)}}), 0);
  EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::NAME), "Neu");
  EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::TELEFON), "222");
  EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::STRASSE), "Weg 1");
}

TEST_F(StoreRecord, ALookupInAnotherFileBetweenReadAndSaveDoesNotChangeWhatCountsAsEdited) {
  add_customer(1, "Alt", "Weg 1", "Ort", "111");
  add_supplier("00001", "Meier");
  ASSERT_EQ(read_customer(1), 0);
  // Somebody else renames the customer meanwhile.
  uint8_t stored[WORK_RECORD_SIZE];
  std::memcpy(stored, record_of(F_AKUNDEN), sizeof stored);
  std::memset(stored + field_descriptor(F_AKUNDEN, slots::akunden::NAME)->offset, ' ', 40);
  std::memcpy(stored + field_descriptor(F_AKUNDEN, slots::akunden::NAME)->offset, "Anders", 6);
  uint8_t scratch[WORK_RECORD_SIZE];
  ASSERT_EQ(read_by_primary_key(F_AKUNDEN, stored, scratch), 0);
  ASSERT_EQ(rewrite_record(F_AKUNDEN, stored), 0);
  // Here a supplier is looked up (into its own working record) ...
  clear_record(F_ALIEFER);
  set_text(F_ALIEFER, slots::aliefer::NUMMER, "00001");
  ASSERT_EQ(master::lookup_record(F_ALIEFER, 1, 5), 0);
  // ... and the customer's telephone changed and saved.
  set_text(F_AKUNDEN, slots::akunden::TELEFON, "222");
  ASSERT_EQ(master::store_record(F_AKUNDEN), 0);
  ASSERT_EQ(find(F_AKUNDEN, {{slots::akunden::NUMMER, customer_no(1)}}), 0);
  EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::NAME), "Anders");
  EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::TELEFON), "222");
}

TEST_F(StoreRecord, NewRecordIsAddedAndTheBeforeImageFollowsTheSave) {
  clear_record(F_AKUNDEN);
  take_before_image(F_AKUNDEN);
  set_text(F_AKUNDEN, slots::akunden::NUMMER, customer_no(5));
  set_text(F_AKUNDEN, slots::akunden::NAME, "Neukunde");
  ASSERT_EQ(master::store_record(F_AKUNDEN), 0);
  EXPECT_EQ(count(F_AKUNDEN), 1);
  EXPECT_EQ(std::memcmp(before_image(F_AKUNDEN), record_of(F_AKUNDEN), size_t(record_length(F_AKUNDEN))), 0);
  // Saving again without a change rewrites the same record.
  ASSERT_EQ(master::store_record(F_AKUNDEN), 0);
  EXPECT_EQ(count(F_AKUNDEN), 1);
}

TEST_F(StoreRecord, ArticleOfAnotherSupplierMakesThatSupplierCurrent) {
  add_supplier("00001", "Meier");
  add_supplier("00002", "Schulze Großhandel");
  shell::wire_module_hooks();
  current_supplier_is("00001");
  clear_record(F_AARTIKEL);
  take_before_image(F_AARTIKEL);
  set_text(F_AARTIKEL, slots::aartikel::ARTIKELNR, "R1");
  set_text(F_AARTIKEL, slots::aartikel::LIEFERANT, "00002");
  ASSERT_EQ(master::store_record(F_AARTIKEL), 0);
  EXPECT_STREQ(master::current_supplier(), "00002");
  EXPECT_NE(platform::screen_row(24).find("Schulze Großhandel"), std::string::npos) << platform::screen_row(24);
  // An article without a supplier takes the current one.
  clear_record(F_AARTIKEL);
  take_before_image(F_AARTIKEL);
  set_text(F_AARTIKEL, slots::aartikel::ARTIKELNR, "R2");
  ASSERT_EQ(master::store_record(F_AARTIKEL), 0);
  EXPECT_EQ(find(F_AARTIKEL, {{slots::aartikel::LIEFERANT, "00002"}, {slots::aartikel::ARTIKELNR, "R2"}}), 0);
}

TEST_F(StoreRecord, ARecordInUseElsewhereIsReportedAndTheWorkingRecordStays) {
  add_customer(1, "Alt");
  ASSERT_EQ(read_customer(1), 0);
  set_text(F_AKUNDEN, slots::akunden::TELEFON, "222");
  std::vector<uint8_t> edited(record_of(F_AKUNDEN), record_of(F_AKUNDEN) + WORK_RECORD_SIZE);
  ASSERT_EQ(close_file_set(), 0);
  fx::Pipe to_child, from_child;
  pid_t holder = fx::spawn([&] {
    if (open_file_set("AUFTRAG.CTP") != 0) return 1;
    (void)set_lock_mode(2);
    from_child.put(read_customer(1));
    int32_t command;
    to_child.get(command);
    return 0;
  });
  int32_t locked = -1;
  ASSERT_TRUE(from_child.get(locked));
  ASSERT_EQ(locked, 0);
  ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
  Script s({SNAP, ENTER});
  EXPECT_EQ(master::store_record(F_AKUNDEN), ERR_LOCKED);
  EXPECT_NE(s.snapshots[0].find("Datensatz wird  benutzt !"), std::string::npos) << s.snapshots[0];
  EXPECT_EQ(std::memcmp(edited.data(), record_of(F_AKUNDEN), WORK_RECORD_SIZE), 0);
  to_child.put('E');
  EXPECT_EQ(fx::wait_exit(holder), 0);
  // Once it is free the same working record saves.
  EXPECT_EQ(master::store_record(F_AKUNDEN), 0);
  ASSERT_EQ(find(F_AKUNDEN, {{slots::akunden::NUMMER, customer_no(1)}}), 0);
  EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::TELEFON), "222");
}

// The company parameters saved at two workstations: the field both
// changed is left to the question (here answered "N": theirs stays), the
// others merge; with nobody to ask nothing is written.
struct Asked {
  std::vector<int> slots;
  bool overwrite = false;
};
Asked& asked() {
  static Asked a;
  return a;
}
bool note_question(int, const std::vector<int>& slots, const uint8_t*) {
  asked().slots = slots;
  return asked().overwrite;
}

TEST_F(StoreRecord, CompanyParametersChangedAtBothWorkstationsMergeByField) {
  constexpr int NAME_1 = 0, NAME_2 = 1, PLACE = 3;
  set_text(F_APARAMS, NAME_1, "Mustermann");
  ASSERT_EQ(write_single_record(F_APARAMS), 0);
  ASSERT_EQ(read_single_record(F_APARAMS), 0);
  set_text(F_APARAMS, NAME_1, "Meier");
  set_text(F_APARAMS, PLACE, "Hannover");
  ASSERT_EQ(close_file_set(), 0);
  pid_t other = fx::spawn([&] {
    if (open_file_set("AUFTRAG.CTP") != 0 || read_single_record(F_APARAMS) != 0) return 1;
    set_text(F_APARAMS, NAME_1, "Mustermann-Schulz");
    set_text(F_APARAMS, NAME_2, "Sanitaer");
    return write_single_record(F_APARAMS) == 0 && close_file_set() == 0 ? 0 : 2;
  });
  ASSERT_EQ(fx::wait_exit(other), 0);
  ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
  std::vector<uint8_t> edited(record_of(F_APARAMS), record_of(F_APARAMS) + WORK_RECORD_SIZE);

  EXPECT_EQ(write_single_record(F_APARAMS), SAVE_CHANGED_ELSEWHERE);
  EXPECT_EQ(std::memcmp(edited.data(), record_of(F_APARAMS), WORK_RECORD_SIZE), 0);
  SaveRules rules;
  rules.overwrite_fields = note_question;
  asked() = Asked{};
  ASSERT_EQ(write_single_record(F_APARAMS, rules), 0);
  EXPECT_EQ(asked().slots, std::vector<int>{NAME_1});
  ASSERT_EQ(read_single_record(F_APARAMS), 0);
  EXPECT_EQ(trimmed(F_APARAMS, NAME_1), "Mustermann-Schulz");
  EXPECT_EQ(trimmed(F_APARAMS, NAME_2), "Sanitaer");
  EXPECT_EQ(trimmed(F_APARAMS, PLACE), "Hannover");
}

}  // namespace

}  // namespace records_test
