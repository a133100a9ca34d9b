#pragma once
// The head and foot form files: byte streams the firm prepares (letterhead,
// escape sequences), sent whole and unchanged every time they are printed,
// so a changed form takes effect with the next page.
#include <string>

namespace print {

// The whole file; false when it cannot be opened or read.
bool read_whole_file(const char* path, std::string& out);

// Sends the file into the current job between the text before and after
// it. 0, or -1 when the file cannot be read (the page goes on without it).
int send_form_file(const char* path);

}  // namespace print
