#pragma once
// What a new document starts from, taken from the company parameters.
#include "calc/order_document.h"

namespace documents {

// From the working record of aparams as it was read last (the company
// parameters are read at the start and after every change).
calc::OrderDefaults company_order_defaults();
// init_order_header with those defaults: the clean header of a new order,
// of a measurement, of a stand-alone invoice and of the print programs.
void init_company_order_header(calc::OrderHeader& h);

}  // namespace documents
