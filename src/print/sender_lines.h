#pragma once
// The return-address lines printed at the right of the address window,
// from ABSENDER.FOR in the company directory (at most eight lines; every
// line is taken whole and cut to 26 characters). Without that file they
// come from the company's name and text lines of the parameters.
#include <array>
#include <string>
#include <string_view>

#include "print/print_engine.h"

namespace print {

inline constexpr const char* SENDER_FILE = "ABSENDER.FOR";
inline constexpr const char* HEAD_FORM_FILE = "ZABKOPF.FOR";
inline constexpr const char* FOOT_FORM_FILE = "ZABFUSS.FOR";

using SenderLines = std::array<std::string, SENDER_LINES>;

// The lines of a file's bytes: split at LF, a CR before it removed, each
// cut to 26 characters; lines past the eighth are ignored.
SenderLines parse_sender_lines(std::string_view bytes);
// Firm name 1 and 2, firm text and place from the parameters' working
// record, blank ones left out.
SenderLines sender_lines_from_parameters();
// Loads the lines into the engine: 0 from the file; -1 when it cannot be
// read, and the lines then come from the parameters.
int load_sender_lines(const char* path = SENDER_FILE);

}  // namespace print
