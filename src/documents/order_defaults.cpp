/*
 * Gathers the starting values of a new document from the company parameters in memory into one
 * plain structure, which is then handed to calc's header initialiser. None of the values is
 * checked on the way.
 */
#include "documents/order_defaults.h"

#include <cstring>

#include "slots/aparams.h"
#include "store/dictionary.h"
#include "store/file_table.h"

namespace documents {

calc::OrderDefaults company_order_defaults() {
  namespace P = slots::aparams;
  using store::F_APARAMS;
  calc::OrderDefaults d;
  // Copied as raw bytes, as many as the target holds, so the target must not be larger than the
  // stored field.
  std::memcpy(d.next_order_number, store::field_ptr(F_APARAMS, P::AUFTRAGSNR), sizeof d.next_order_number);
  d.vat_percent = store::get_double(F_APARAMS, P::MWST);
  d.base_minute_rate = store::get_double(F_APARAMS, P::MINUTENSATZ);
  d.overhead1 = store::get_double(F_APARAMS, P::GEMEINKOSTEN1);
  d.overhead2 = store::get_double(F_APARAMS, P::GEMEINKOSTEN2);
  d.labour_surcharge = store::get_double(F_APARAMS, P::ZUSCHLAG_LOHN);
  d.material_surcharge = store::get_double(F_APARAMS, P::ZUSCHLAG_MATERIAL);
  d.material_cost = store::get_double(F_APARAMS, P::MATERIALKOSTEN);
  d.price_basis = store::get_int16(F_APARAMS, P::PREISBASIS);
  return d;
}

void init_company_order_header(calc::OrderHeader& h) { calc::init_order_header(h, company_order_defaults()); }

}  // namespace documents
