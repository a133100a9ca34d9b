#pragma once
// The special functions (F9) of the calculation screens: the five of
// every screen and one of the screen's own below them.
namespace orders {

// Runs the chosen standard function; true when the screen's own item
// (`own_item`, CP437) was chosen, which the caller then carries out.
bool special_functions_with(const char* own_item, unsigned help_base);

}  // namespace orders
