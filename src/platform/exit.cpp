#include "platform/exit.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

constexpr int HANDLED_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT, SIGWINCH};
constexpr int HANDLED_COUNT = sizeof HANDLED_SIGNALS / sizeof HANDLED_SIGNALS[0];

// Written by the signal handlers: plain flags, constant-initialised so the
// handler never runs an initialisation guard.
struct SignalFlags {
  volatile std::sig_atomic_t terminate = 0;
  volatile std::sig_atomic_t resize = 0;
};

SignalFlags& signal_flags() {
  static constinit SignalFlags s;
  return s;
}

struct ExitState {
  std::vector<void (*)()> actions;
  void (*terminator)(int) = nullptr;
  bool handlers_installed = false;
  struct sigaction previous[HANDLED_COUNT];
};

ExitState& exit_state() {
  static ExitState s;
  return s;
}

extern "C" void on_termination_signal(int sig) {
  SignalFlags& f = signal_flags();
  if (f.terminate) {
    // Asked again while the first request is still not served (the program
    // is busy and not waiting for a key): end now.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  f.terminate = sig;
}

extern "C" void on_resize_signal(int) { signal_flags().resize = 1; }

}  // namespace

void register_exit_action(void (*action)()) {
  auto& a = exit_state().actions;
  if (action && std::find(a.begin(), a.end(), action) == a.end()) a.push_back(action);
}

void exit_program(int code) {
  ExitState& s = exit_state();
  signal_flags().terminate = 0;
  // Each action leaves the list before it runs, so an action that ends the
  // program again does not run twice.
  while (!s.actions.empty()) {
    void (*action)() = s.actions.back();
    s.actions.pop_back();
    action();
  }
  if (s.terminator) s.terminator(code);
  std::exit(code);
}

void set_terminator(void (*terminate)(int code)) { exit_state().terminator = terminate; }

void clear_exit_actions() { exit_state().actions.clear(); }

void install_signal_handlers() {
  ExitState& s = exit_state();
  signal_flags();
  for (int i = 0; i < HANDLED_COUNT; ++i) {
    struct sigaction sa {};
    sa.sa_handler = HANDLED_SIGNALS[i] == SIGWINCH ? on_resize_signal : on_termination_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a blocked terminal read returns at once
    sigaction(HANDLED_SIGNALS[i], &sa, s.handlers_installed ? nullptr : &s.previous[i]);
  }
  s.handlers_installed = true;
}

bool termination_requested() { return signal_flags().terminate != 0; }

bool take_resize_request() {
  if (!signal_flags().resize) return false;
  signal_flags().resize = 0;
  return true;
}

void reset_exit_state() {
  ExitState& s = exit_state();
  if (s.handlers_installed)
    for (int i = 0; i < HANDLED_COUNT; ++i) sigaction(HANDLED_SIGNALS[i], &s.previous[i], nullptr);
  s.handlers_installed = false;
  s.actions.clear();
  s.terminator = nullptr;
  signal_flags().terminate = 0;
  signal_flags().resize = 0;
}

}  // namespace platform
