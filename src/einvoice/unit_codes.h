#pragma once
// The units of article lines mapped to the codes of UN/ECE Recommendation
// 20 that electronic invoices carry. The company may add or change
// entries (the unit table file); what it does not name comes from the
// defaults below, and a unit nobody knows is billed as "C62" (one piece).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace einvoice {

inline constexpr const char* UNIT_FALLBACK = "C62";

struct UnitCode {
  std::string unit;  // as typed on lines, compared without case and blanks
  std::string code;
};

// The defaults of a new company.
const std::vector<UnitCode>& default_unit_codes();

// The code of a unit: the company's table first, then the defaults, else
// the fallback. `unit` is CP437 as stored on the line.
std::string unit_code_of(std::string_view unit, const std::vector<UnitCode>& company_table);

// The company's table from the text of UNIT_TABLE_FILE: one unit and its
// code a line ("Stck H87"), '#' starts a comment; lines that are not of
// that form are left out (their numbers in `bad_lines`).
inline constexpr const char* UNIT_TABLE_FILE = "EINHEITEN.TXT";
std::vector<UnitCode> parse_unit_table(std::string_view text, std::vector<int>* bad_lines = nullptr);

// A code as Recommendation 20 writes it: 2-3 capitals or digits.
bool well_formed_unit_code(std::string_view code);

}  // namespace einvoice
