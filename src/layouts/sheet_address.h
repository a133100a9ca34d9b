#pragma once
// Address pieces the cover sheet and the summary sheet print: a name line
// from first name and name, and the fields of a customer record read by
// its number (a planner, an architect, the contact person).
#include <optional>
#include <string>
#include <vector>

namespace layouts {

// "first name" with its trailing blanks removed and one blank, then the
// name; the first name left out when it is blank.
std::string joined_name(const char* first_name, size_t first_width, const char* name, size_t name_width);

// A customer record by its number; nothing when the number is blank or
// no such customer exists.
struct CustomerCard {
  std::vector<uint8_t> record;
  std::string text(int slot) const;  // the field's bytes as stored
  bool blank(int slot) const;
};
std::optional<CustomerCard> customer_card(const char* number5);

}  // namespace layouts
