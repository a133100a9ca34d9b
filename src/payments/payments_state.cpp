// The process-wide state of the payment entry and the workstation name.
#include <unistd.h>

#include "payments/payments.h"

namespace payments {

PaymentsState& payments_state() {
  static PaymentsState s;
  return s;
}

void reset_payments_state() { payments_state() = PaymentsState{}; }

std::string workstation_name() {
  const char* (*given)() = payments_state().workstation;
  const char* name = given ? given() : nullptr;
  std::string out;
  if (name && *name) {
    out = name;
  } else {
    char host[64] = {};
    if (gethostname(host, sizeof host - 1) == 0) out = host;
  }
  if (out.size() > 20) out.resize(20);
  return out;
}

}  // namespace payments
