// Running numbers of the company parameters: taken one after the other,
// under the record lock, waiting with "Lock %05d" while another instance
// holds it.
#include <cstdlib>
#include <set>

#include "../store_engine/process.h"
#include "records_fixture.h"
#include "slots/aparams.h"
#include "slots/aufdat.h"
#include "store/field_keys.h"

namespace records_test {

namespace {

class RunningNumber : public RecordsTest {
 protected:
  // Changes one field of the parameter record that SetUp has read and writes the whole record
  // back, so the other parameters keep their stored values.
  void set_next(const char* n) {
    set_text(F_APARAMS, slots::aparams::RECHNUNGSNR, n);
    ASSERT_EQ(write_single_record(F_APARAMS), 0);
  }
};

TEST_F(RunningNumber, NumbersAreTakenInTurnAndTheNextOneIsStored) {
  set_next("000041");
  // Six digits and the terminating zero.
  char taken[7];
  ASSERT_EQ(take_running_number(slots::aparams::RECHNUNGSNR, taken), 0);
  EXPECT_STREQ(taken, "000041");
  ASSERT_EQ(take_running_number(slots::aparams::RECHNUNGSNR, taken), 0);
  EXPECT_STREQ(taken, "000042");
  // The record is read again so that the check sees the number on file and not what the last call
  // left in the working record.
  ASSERT_EQ(read_single_record(F_APARAMS), 0);
  EXPECT_EQ(get_text(F_APARAMS, slots::aparams::RECHNUNGSNR), "000043");
  EXPECT_FALSE(record_access().number_allocation);
}

TEST_F(RunningNumber, NumberTextsCountOnAndWrap) {
  struct Case {
    const char* from;
    const char* to;
  } cases[] = {{"000009", "000010"}, {"123456", "123457"}, {"999999", "000001"}, {"      ", "000001"}};
  // The text is counted on in place, blanks counting as zero. After 999999 comes 000001, so 000000
  // is never produced. Seven bytes are copied to bring the terminator along.
  for (const Case& c : cases) {
    char t[7];
    std::memcpy(t, c.from, 7);
    increment_number_text(t, 6);
    EXPECT_STREQ(t, c.to) << c.from;
  }
}

// Tells the search for a free number where numbers are already in use: the order file, its key
// slot 1 and the field that holds the number.
constexpr NumberInUse ORDERS{F_AUFDAT, 1, slots::aufdat::AUFTRAGSNR};

// Returns the order counter as it is on file. The read replaces the parameter working record, so
// changes not yet written are lost. EXPECT is used because ASSERT cannot return from a function
// with a result.
std::string counter() {
  EXPECT_EQ(read_single_record(F_APARAMS), 0);
  return get_text(F_APARAMS, slots::aparams::AUFTRAGSNR);
}

// A unique number is never handed out twice, so unlike increment_number_text this path neither
// wraps nor guesses at a damaged counter. The highest number given is 999998, which leaves the
// counter at 999999, where each further call is refused.
TEST_F(RunningNumber, AUniqueNumberReadsTheCounterStrictlyAndRefusesTheEnd) {
  struct Case {
    const char* counter;
    int result;
    const char* taken;
    const char* next;  // the counter afterwards
  } cases[] = {
      {"000041", 0, "000041", "000042"},
      {"   124", 0, "000124", "000125"},  // as "%6ld" writes it
      {"124   ", 0, "000124", "000125"},
      {"      ", 0, "000001", "000002"},  // never set
      {"000000", 0, "000001", "000002"},
      {"999998", 0, "999998", "999999"},
      {"999999", NUMBER_RANGE_EXHAUSTED, "", "999999"},  // no wrap to 1
      {"12a456", NUMBER_COUNTER_DAMAGED, "", "12a456"},  // never read as 120456
      {"1 2345", NUMBER_COUNTER_DAMAGED, "", "1 2345"},
      {"-00001", NUMBER_COUNTER_DAMAGED, "", "-00001"},
  };
  for (const Case& c : cases) {
    set_text(F_APARAMS, slots::aparams::AUFTRAGSNR, c.counter);
    ASSERT_EQ(write_single_record(F_APARAMS), 0);
    // Starts with a text of its own so that the empty result expected on refusal proves the call
    // cleared the buffer.
    char taken[7] = "x";
    EXPECT_EQ(take_free_running_number(slots::aparams::AUFTRAGSNR, ORDERS, taken), c.result) << c.counter;
    EXPECT_STREQ(taken, c.taken) << c.counter;
    EXPECT_EQ(counter(), c.next) << c.counter;
    EXPECT_FALSE(record_access().number_allocation);
  }
  EXPECT_STRNE(running_number_message(NUMBER_RANGE_EXHAUSTED), "");
  EXPECT_STRNE(running_number_message(NUMBER_COUNTER_DAMAGED), "");
  EXPECT_STREQ(running_number_message(0), "");
}

TEST_F(RunningNumber, AUniqueNumberSkipsNumbersThatStoredOrdersHold) {
  add(F_AUFDAT, {{slots::aufdat::AUFTRAGSNR, "000007"}});
  add(F_AUFDAT, {{slots::aufdat::AUFTRAGSNR, "000008"}});
  add(F_AUFDAT, {{slots::aufdat::AUFTRAGSNR, "    10"}});  // the same number written with blanks
  add(F_AUFDAT, {{slots::aufdat::AUFTRAGSNR, "999998"}});
  set_text(F_APARAMS, slots::aparams::AUFTRAGSNR, "000007");
  ASSERT_EQ(write_single_record(F_APARAMS), 0);
  // The caller's current order record stays current (it may rewrite it).
  ASSERT_EQ(read_by_fields(F_AUFDAT, 1, {{slots::aufdat::AUFTRAGSNR, "999998", 6}}, record_of(F_AUFDAT)), 0);
  // Testing whether a number is held means searching the order file. The position is noted here to
  // show that this search does not move the caller's current record.
  const long current = current_position(F_AUFDAT);
  char taken[7];
  // From 7 the search passes the stored 7 and 8 and takes 9, leaving the counter at 10. The next
  // call finds 10 held, though written with blanks, and takes 11.
  ASSERT_EQ(take_free_running_number(slots::aparams::AUFTRAGSNR, ORDERS, taken), 0);
  EXPECT_STREQ(taken, "000009");
  EXPECT_EQ(current_position(F_AUFDAT), current);
  EXPECT_EQ(counter(), "000010");
  ASSERT_EQ(take_free_running_number(slots::aparams::AUFTRAGSNR, ORDERS, taken), 0);
  EXPECT_STREQ(taken, "000011");
  EXPECT_EQ(counter(), "000012");
  // The last number is held: none is left, and the counter stays.
  set_text(F_APARAMS, slots::aparams::AUFTRAGSNR, "999998");
  ASSERT_EQ(write_single_record(F_APARAMS), 0);
  // 999998 is held and 999999 is not given out, so the search ends without a number. The numbers
  // it skipped are not written back as a new counter value.
  EXPECT_EQ(take_free_running_number(slots::aparams::AUFTRAGSNR, ORDERS, taken), NUMBER_RANGE_EXHAUSTED);
  EXPECT_EQ(counter(), "999998");
}

// Two instances taking numbers at the same time never get the same one.
TEST_F(RunningNumber, TwoInstancesNeverTakeTheSameUniqueNumber) {
  set_text(F_APARAMS, slots::aparams::AUFTRAGSNR, "000001");
  ASSERT_EQ(write_single_record(F_APARAMS), 0);
  // The file set is closed before the processes are started, so each child opens its own instead
  // of sharing the parent's open files.
  ASSERT_EQ(close_file_set(), 0);
  fx::Pipe out;
  // Each step that can fail has its own exit code, so the value reported by wait_exit tells where
  // a child stopped.
  auto taker = [&] {
    for (int f = 0; f < FILE_COUNT; ++f)
      if (load_dictionary(f) != 0) return 1;
    if (open_file_set("AUFTRAG.CTP") != 0) return 2;
    for (int i = 0; i < 25; ++i) {
      char taken[7];
      if (take_free_running_number(slots::aparams::AUFTRAGSNR, ORDERS, taken) != 0) return 3;
      out.put(std::atoi(taken));
    }
    return close_file_set() == 0 ? 0 : 4;
  };
  pid_t a = fx::spawn(taker), b = fx::spawn(taker);
  // The parent gives up its own writing end; otherwise the reading loop below would never see the
  // end of the pipe after both children are done.
  out.close_write();
  std::set<int> seen;
  int32_t n;
  while (out.get(n)) EXPECT_TRUE(seen.insert(n).second) << n;
  EXPECT_EQ(fx::wait_exit(a), 0);
  EXPECT_EQ(fx::wait_exit(b), 0);
  // Two children with 25 numbers each give 50 different ones. Starting from 1 without gaps, the
  // counter must then stand at 51.
  EXPECT_EQ(seen.size(), 50u);
  ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
  EXPECT_EQ(counter(), "000051");
}

// The child holds the lock until told to let go; the pause between two
// refused attempts tells it to after the second refusal.
TEST_F(RunningNumber, ALockHeldElsewhereIsWaitedForWithTheCountOnScreen) {
  set_next("000100");
  ASSERT_EQ(close_file_set(), 0);
  fx::Pipe to_child, from_child;
  pid_t holder = fx::spawn([&] {
    if (open_file_set("AUFTRAG.CTP") != 0) return 1;
    from_child.put(lock_record(F_APARAMS, SINGLE_RECORD_POSITION, 1));
    int32_t command;
    to_child.get(command);
    from_child.put(lock_record(F_APARAMS, SINGLE_RECORD_POSITION, 0));
    // Waits for a second command so that the child stays alive, with its files open, until the
    // parent has taken its number.
    to_child.get(command);
    return 0;
  });
  int32_t answer = -1;
  // The child's answer comes only after its lock call, so the parent cannot try for the number
  // before the lock is held.
  ASSERT_TRUE(from_child.get(answer));
  ASSERT_EQ(answer, 0);
  ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);

  // The pause function below captures nothing and reaches the list and the pipes through statics.
  // They outlive the test, so they are set afresh on each run.
  static std::vector<std::string> shown;
  static const fx::Pipe* to = nullptr;
  static const fx::Pipe* from = nullptr;
  shown.clear();
  to = &to_child;
  from = &from_child;
  record_access().retry_pause = [] {
    shown.push_back(platform::screen_row(0).substr(0, 10));
    if (shown.size() == 2) {
      to->put('R');
      int32_t released;
      // Waiting for the answer makes sure the lock is gone before the pause ends. Without it the
      // third attempt might be refused too and add a third entry to the list.
      from->get(released);
    }
  };
  char taken[7];
  EXPECT_EQ(take_running_number(slots::aparams::RECHNUNGSNR, taken), 0);
  EXPECT_STREQ(taken, "000100");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "Lock 00000");
  EXPECT_EQ(shown[1], "Lock 00001");
  EXPECT_NE(platform::screen_row(0).substr(0, 4), "Lock") << "the count stays on screen";
  to_child.put('E');
  EXPECT_EQ(fx::wait_exit(holder), 0);
  ASSERT_EQ(read_single_record(F_APARAMS), 0);
  EXPECT_EQ(get_text(F_APARAMS, slots::aparams::RECHNUNGSNR), "000101");
}

TEST_F(RunningNumber, NoNumberIsTakenWhenTheLockNeverComes) {
  set_next("000100");
  ASSERT_EQ(close_file_set(), 0);
  fx::Pipe to_child, from_child;
  pid_t holder = fx::spawn([&] {
    if (open_file_set("AUFTRAG.CTP") != 0) return 1;
    from_child.put(lock_record(F_APARAMS, SINGLE_RECORD_POSITION, 1));
    int32_t command;
    to_child.get(command);
    return 0;
  });
  int32_t answer = -1;
  ASSERT_TRUE(from_child.get(answer));
  ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
  // An empty pause lets the attempts run out without delay. The child lets go only on the command
  // sent after the checks, so each attempt is refused.
  record_access().retry_pause = [] {};
  char taken[7];
  EXPECT_EQ(take_running_number(slots::aparams::RECHNUNGSNR, taken), ERR_LOCKED);
  EXPECT_STREQ(taken, "");
  EXPECT_FALSE(record_access().number_allocation);
  to_child.put('E');
  EXPECT_EQ(fx::wait_exit(holder), 0);
  ASSERT_EQ(read_single_record(F_APARAMS), 0);
  // The failed call must leave the counter alone, so that 000100 is still there for the next
  // caller.
  EXPECT_EQ(get_text(F_APARAMS, slots::aparams::RECHNUNGSNR), "000100");
}

}  // namespace

}  // namespace records_test
