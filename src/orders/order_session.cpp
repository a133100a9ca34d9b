/*
 * Keeps one shared search state; resetting it in place keeps references valid.
 */
#include "orders/order_session.h"

namespace orders {

SearchState& search_state() {
  static SearchState state;
  return state;
}
void reset_search_state() { search_state() = SearchState{}; }

}  // namespace orders
