// Where the cursor keys of the editor lead: the next and previous field,
// the key fields of the search state, and the page moves. Every function
// returns the field to go to, `k` itself when there is none.
#include "master/master_internal.h"
#include "master/record_form.h"

namespace master {

namespace {

bool primary(const Editor& e, int k) { return e.at(k).key_slot == 1; }
int page(const Editor& e, int k) { return form_page(e.at(k)); }
bool eligible(const Editor& e, int i) { return i >= e.start && !primary(e, i); }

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

// The page moves go by page number: the fields of a page need not follow
// each other in the dictionary (the article's supplier comes last but
// stands on page 1).
int next_page_field(const Editor& e, int k) {
  int target = -1;
  for (int i = 0; i <= e.last(); ++i)
    if (eligible(e, i) && page(e, i) > page(e, k) && (target < 0 || page(e, i) < page(e, target))) target = i;
  // On the last page: its last field.
  return target < 0 ? page_last_field(e, k) : target;
}

int previous_page_field(const Editor& e, int k) {
  int target = -1;
  for (int i = 0; i <= e.last(); ++i) {
    if (!eligible(e, i) || page(e, i) >= page(e, k)) continue;
    if (target < 0 || page(e, i) > page(e, target) || (page(e, i) == page(e, target) && i < k)) target = i;
  }
  return target < 0 ? e.start : target;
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
