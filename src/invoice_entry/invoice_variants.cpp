#include "invoice_entry/invoice_variants.h"

namespace invoice_entry {

const char* variant_title(int variant) {
  switch (variant) {
    case VARIANT_REPAIR: return "Reparatur-Rechnung";
    case VARIANT_MAINTENANCE: return "Wartungs-Rechnung ";
    case VARIANT_DEPOSIT: return "Akonto-Rechnung   ";
    default: return "Liefer  - Rechnung";
  }
}

int16_t print_kind_of(int variant) {
  switch (variant) {
    case VARIANT_REPAIR: return 4;
    case VARIANT_MAINTENANCE: return 19;
    case VARIANT_DEPOSIT: return 20;
    case 2: return 19;  // kind 14 has no layout of its own: the maintenance invoice's prints it
    case 3: return 15;
    default: return 13;
  }
}

}  // namespace invoice_entry
