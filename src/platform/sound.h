#pragma once
// Tones become the terminal bell; the program never blocks on them.
namespace platform {

void beep(int hz, int ms);
int beep_count();  // tones sounded since start (tests)
void reset_beep_count();

}  // namespace platform
