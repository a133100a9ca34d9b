#pragma once
// The one way out of the program: registered exit actions run in reverse
// order of registration, whatever ended the program (menu, fatal error,
// SIGTERM, SIGHUP, SIGINT).
namespace platform {

void register_exit_action(void (*action)());
[[noreturn]] void exit_program(int code);

// Tests replace the final step (std::exit) to stay in the process, e.g. by
// throwing. Empty restores the default.
void set_terminator(void (*terminate)(int code));
void clear_exit_actions();

// SIGTERM/SIGHUP/SIGINT set a flag that poll_key turns into exit_program
// from normal context; SIGWINCH triggers a redraw.
void install_signal_handlers();
bool termination_requested();
// True once after each SIGWINCH; the renderer then takes the new size.
bool take_resize_request();

// Tests: no actions, default terminator, flags cleared and the signal
// dispositions from before install_signal_handlers back.
void reset_exit_state();

}  // namespace platform
