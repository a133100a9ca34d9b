#pragma once
// The program's date of today. It starts as the machine's date and becomes
// what the user confirms in the date prompt; the machine clock is never set.
namespace shell {

// "tt.mm.jj", zero-terminated; the text every module uses as today's date.
const char* today_date();
// Sets today's date from an 8-character "tt.mm.jj" text.
void set_today_date(const char* text);
// The machine's date as "tt.mm.jj".
void machine_date_text(char out[9]);

// Asks for today's date until it is confirmed with Enter. 0, or -1 when
// the window cannot be opened.
int prompt_today_date();

}  // namespace shell
