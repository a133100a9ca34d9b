/*
 * Checks the ways the program can end: a direct exit, an exit from inside an exit action, and a
 * termination signal noticed at a key wait. The fixture swaps the terminator for one that throws,
 * so ending the program unwinds back into the test with its code. Actions leave their names in a
 * shared string, which shows their order.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "platform/exit.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"

namespace platform {
namespace {

std::string trail;

struct Ended {
  int code;
};
void throw_on_end(int code) { throw Ended{code}; }

class ExitPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_exit_state();
    terminal_open_headless();
    headless_reset();
    trail.clear();
    set_terminator(throw_on_end);
  }
  void TearDown() override {
    reset_exit_state();
    headless_reset();
  }
  // Takes a plain function pointer, so bodies are lambdas without captures. A result of -1 means
  // the body returned without ending the program.
  static int end_code(void (*body)()) {
    try {
      body();
    } catch (const Ended& e) {
      return e.code;
    }
    return -1;
  }
};

TEST_F(ExitPaths, ActionsRunOnceInReverseOrder) {
  register_exit_action([] { trail += "files "; });
  register_exit_action([] { trail += "buffers "; });
  // Both registrations must pass the same pointer; two lambdas written out separately would be
  // different functions.
  static void (*console)() = [] { trail += "console "; };
  register_exit_action(console);
  register_exit_action(console);  // registered twice, runs once
  EXPECT_EQ(end_code([] { exit_program(3); }), 3);
  EXPECT_EQ(trail, "console buffers files ");
  trail.clear();
  EXPECT_EQ(end_code([] { exit_program(0); }), 0);  // nothing left to run
  EXPECT_EQ(trail, "");
}

// An action that itself ends the program (a failure while closing) does not
// run again, and the remaining actions still run.
TEST_F(ExitPaths, NestedEndRunsTheRest) {
  register_exit_action([] { trail += "files "; });
  register_exit_action([] {
    trail += "console ";
    exit_program(1);
  });
  // The inner exit_program(1) runs the remaining action and throws, so its code replaces the outer
  // 0.
  EXPECT_EQ(end_code([] { exit_program(0); }), 1);
  EXPECT_EQ(trail, "console files ");
}

TEST_F(ExitPaths, TerminationSignalEndsAtTheNextKeyWait) {
  install_signal_handlers();
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    trail.clear();
    // Registered anew for each signal, because the previous end used the action up.
    register_exit_action([] { trail += "store "; });
    std::raise(sig);
    EXPECT_TRUE(termination_requested());
    push_char('a');  // a key waiting does not delay the end
    EXPECT_EQ(end_code([] {
      uint16_t k;
      poll_key(k, 0);
    }), 0) << sig;
    EXPECT_EQ(trail, "store ");
    EXPECT_FALSE(termination_requested());
    headless_reset();
  }
}

TEST_F(ExitPaths, ResizeSignalIsTakenOnce) {
  install_signal_handlers();
  EXPECT_FALSE(take_resize_request());
  std::raise(SIGWINCH);
  EXPECT_TRUE(take_resize_request());
  EXPECT_FALSE(take_resize_request());
}

TEST(ExitDefault, EndsTheProcessWithTheCode) {
  // Runs in a child process, so the real exit does not stop the test run.
  EXPECT_EXIT({
    reset_exit_state();
    register_exit_action([] { std::fputs("closed\n", stderr); });
    exit_program(7);
  }, ::testing::ExitedWithCode(7), "closed");
}

}  // namespace
}  // namespace platform
