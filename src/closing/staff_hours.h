#pragma once
// The personnel part of a closing: the hours each staff member booked on
// the orders invoiced in the month (year) and what they cost at the staff
// member's hourly wage. Hours belong to their orders, so nothing is reset;
// the report goes into the closing's history with the turnovers.
#include <string>
#include <vector>

#include "closing/turnovers.h"

namespace closing {

struct StaffHours {
  std::string number, name;  // name empty: the staff member is no longer on file
  double hours = 0, wage = 0, cost = 0;
  int orders = 0;
};

// Invoices of the period: status R, L or T with an invoice date in the
// month (year) of `today`. By staff number.
std::vector<StaffHours> staff_hours(Period p, const std::string& today);
std::string staff_report(const std::vector<StaffHours>& staff, Period p, const std::string& today,
                         const ReportSink& out);

}  // namespace closing
