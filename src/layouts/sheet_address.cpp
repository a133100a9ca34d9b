/*
 * Builds name lines and fetches customer records whose fields the sheets print. One keyed read
 * fills a card's buffer; its methods then cut fields out by the dictionary's offset and length. An
 * unknown slot gives an empty text, which counts as blank.
 */
#include "layouts/sheet_address.h"

#include "print/print_engine.h"
#include "slots/akunden.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"

namespace layouts {

std::string joined_name(const char* first_name, size_t first_width, const char* name, size_t name_width) {
  std::string out;
  if (!print::field_blank(first_name)) out = print::trimmed_field(first_name, first_width) + " ";
  return out + print::field(name, name_width);
}

std::string CustomerCard::text(int slot) const {
  const store::FieldDescriptor* d = store::field_descriptor(store::F_AKUNDEN, slot);
  if (!d) return {};
  return print::field(reinterpret_cast<const char*>(record.data()) + d->offset, size_t(d->length));
}

bool CustomerCard::blank(int slot) const {
  std::string t = text(slot);
  // Only the first byte decides. It is compared unsigned, so that characters above 127, such as
  // umlauts, count as text.
  return t.empty() || uint8_t(t[0]) < uint8_t('!');
}

std::optional<CustomerCard> customer_card(const char* number5) {
  if (print::field_blank(number5)) return std::nullopt;
  CustomerCard card;
  card.record.assign(size_t(store::WORK_RECORD_SIZE), ' ');
  // Unreadable counts as missing: the block is left out of the sheet.
  if (store::read_by_fields(store::F_AKUNDEN, 1, {{slots::akunden::NUMMER, number5, 5}}, card.record.data()) != 0)
    return std::nullopt;
  return card;
}

}  // namespace layouts
