#pragma once
// The expansion of a chosen Jumbo into lines: each component becomes a
// line of its own, a service takes in the articles that follow it, and a
// Jumbo inside the Jumbo is expanded once more (not deeper: a third level
// and a missing component are named in a message).
#include "orders/order_session.h"

namespace orders {

// Runs for the editor's command LINES_EXPAND_JUMBO on line `s.current`
// with `s.jumbo_multiplier` (the line holds the chosen Jumbo). Leaves
// `s.current` on the line after the last one it filled (an empty line
// left there is removed unless it is the document's last); that line
// becomes an alternative when it follows an "ALT ". The document is renumbered and marked changed;
// the caller redraws. The number of lines filled.
int expand_jumbo(OrderSession& s);

}  // namespace orders
