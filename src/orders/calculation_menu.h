#pragma once
// The calculation of a document in memory, as the lines editor offers it
// (its command 32): the whole order or one title under a scheme, the line
// calculation screen and the two price updates. The figures come from the
// calculation core (calc/order_calculation.h); here are only its screens.
#include <cstddef>

#include "calc/order_document.h"

namespace orders {

// The screens' numbers in the window file.
constexpr int CALCULATION_WINDOW = 60;
constexpr int LINE_CALCULATION_WINDOW = 62;

// Help numbers: menu items are base + 100 x item.
constexpr unsigned HELP_CALCULATION_COMMANDS = 43000;
constexpr unsigned HELP_CALCULATION_SCHEMES = 44000;
constexpr unsigned HELP_CALCULATION_FUNCTIONS = 45000;  // F9 on the scheme screens
constexpr unsigned HELP_LINE_FUNCTIONS = 46000;         // F9 on the line calculation
constexpr unsigned HELP_SCHEME_FIELDS = 47000;          // + the field's number below
constexpr unsigned HELP_LINE_FIELDS = 47100;

// The menu of the lines editor's command 32: "Auftrag kalkulieren",
// "Titel kalkulieren", "Zeile kalkulieren", "Preisänderungen einlesen",
// "Objektpreise einlesen". `current` is the editor's line; the line
// calculation may move it.
void calculation_commands(calc::OrderDocument& doc, size_t& current);

// "Auftrags-Kalkulation" (level 1, from title 0) or "Titel-Kalkulation"
// (level 2, the header's current title). Afterwards every priced line is
// priced again in the everyday way.
void calculation_menu(calc::OrderDocument& doc, int level);

// "Zeile kalkulieren" from line `current` (moved to the line left on).
void line_calculation(calc::OrderDocument& doc, size_t& current);

}  // namespace orders
