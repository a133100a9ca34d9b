#pragma once
// Numbers on printed documents: the company's currency label after
// amounts and, when the company asks for it, the decimal comma. The width
// of every number stays what the layout gives, so columns do not move.
#include <string>
#include <string_view>

#include "store/company_settings.h"

namespace print {

// v as "%*.*f", the decimal point turned into a comma when the company
// prints decimal commas.
std::string number_text(double v, int width, int decimals);
inline std::string amount_text(double v, int width = 10) { return number_text(v, width, 2); }
// "EUR" or what the company entered.
std::string currency();
// "<amount> <currency>", the amount `width` wide.
std::string money_text(double v, int width = 10);
// Texts and formats with the word "DM" in the company's currency.
using store::currency_in;

}  // namespace print
