// Where the cursor keys of the editor lead: the next and previous field,
// the key fields of the search state, and the page moves. Every function
// returns the field to go to, `k` itself when there is none.
#include "master/master_internal.h"
#include "master/record_form.h"

namespace master {

namespace {

bool primary(const Editor& e, int k) { return e.at(k).key_slot == 1; }
int page(const Editor& e, int k) { return form_page(e.at(k)); }

}  // namespace

int next_field(const Editor& e, int k) { return k < e.last() ? k + 1 : k; }

int previous_field(const Editor& e, int k) {
  if (k <= e.start || k == 0 || primary(e, k - 1)) return k;
  return k - 1;
}

int next_key_field(const Editor& e, int k) {
  for (int i = k + 1; i <= e.last(); ++i)
    if (e.at(i).key_slot > 0) return i;
  return k;
}

int previous_key_field(const Editor& e, int k) {
  for (int i = k - 1; i >= 0; --i)
    if (e.at(i).key_slot > 0) return i;
  return k;
}

int next_page_field(const Editor& e, int k) {
  for (int i = k + 1; i <= e.last(); ++i)
    if (page(e, i) != page(e, k) && !primary(e, i)) return i;
  return e.last();
}

int previous_page_field(const Editor& e, int k) {
  for (int i = k - 1; i >= e.start; --i)
    if (page(e, i) != page(e, k) && !primary(e, i)) return i;
  return e.start;
}

int page_first_field(const Editor& e, int k) {
  int first = k;
  for (int i = k - 1; i >= e.start && page(e, i) == page(e, k); --i)
    if (!primary(e, i)) first = i;
  return first;
}

int page_last_field(const Editor& e, int k) {
  int last = k;
  for (int i = k + 1; i <= e.last() && page(e, i) == page(e, k); ++i)
    if (!primary(e, i)) last = i;
  return last;
}

}  // namespace master
