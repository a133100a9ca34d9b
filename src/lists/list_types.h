#pragma once
// The lists by type number as the menus start them, and the pieces their
// definitions share.
#include <functional>
#include <string>

#include "lists/list_engine.h"

namespace lists {

// The definition of list `type`; false for a type no menu starts here.
bool list_definition(int type, ListDefinition& out);

// Families of definitions (one file each).
bool customer_list(int type, ListDefinition& out);  // 1, 2
bool article_list(int type, ListDefinition& out);   // 10-19
bool jumbo_list(int type, ListDefinition& out);     // 20-22
bool small_list(int type, ListDefinition& out);     // 30, 70, 71, 80
bool maintenance_list(int type, ListDefinition& out);  // 3-6 (no menu item)

// Lists that are never asked for the output (always printed).
bool always_printed(int type);
// Lists with no head and no closing line (labels).
bool label_list(int type);

// The file's field as the record holds it (full width) / without trailing
// blanks; for printf's "%s".
std::string text_of(int file, int slot);
std::string trimmed_of(int file, int slot);
bool blank_field(int file, int slot);

// The company parameters, read once for a run.
struct CompanyValues {
  double vat_percent = 0;
  double monthly_turnover = 0;
  double minute_rate = 0;      // labour cost per minute
  double overhead1 = 0, overhead2 = 0;
  double material_percent = 0;
  int label_gap = 0;           // line ends between labels (1-19, else none)
  std::string sender_line;     // return-address line, trailing blanks cut
};
CompanyValues read_company_values();

// The labour minute rate of the article list: the cost per minute with
// both overheads, each rounded to cents.
double labour_minute_rate(const CompanyValues& c);

// The value divided by the count, or 0 when the count is 0 (a list never
// prints a division by nothing).
double ratio_or_zero(double value, double count);

}  // namespace lists

namespace lists {
// The matchcode list into the open job; the number of keys printed.
int print_matchcode_index(int which, const std::function<bool()>& stop_requested);
}  // namespace lists
