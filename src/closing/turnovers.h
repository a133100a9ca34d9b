#pragma once
// The turnovers a closing reports and sets back: customers' turnover of the
// month or year, articles' quantity and amount of the month or year. The
// report is made first; the reset afterwards takes off exactly what was
// reported, in one store transaction, so an invoice booked in between
// keeps its turnover and a failure resets nothing.
#include <functional>
#include <string>
#include <vector>

namespace closing {

enum class Period { MONTH, YEAR };

// Present: above 0.009 or below -0.009.
bool turnover_present(double v);

// A record with a turnover other than 0 (tiny ones too: they are reset
// though not printed).
struct CustomerTurnover {
  std::string number, name, first_name, street, city;
  double amount = 0;
};
struct ArticleTurnover {
  std::string supplier, number, text1, text2, unit;
  double quantity = 0, amount = 0;
};

// In the order the reports print them: customers by name, articles by
// supplier and number.
std::vector<CustomerTurnover> customer_turnovers(Period p);
std::vector<ArticleTurnover> article_turnovers(Period p);

// The report as it is printed: CP437 text with '\n' line ends and '\f'
// page ends; `print` receives the text and the printer controls (10 and
// 11 around each line) in order. The text alone is what the history keeps.
struct ReportSink {
  std::function<void(const std::string&)> text;
  std::function<void(int control)> control;
};
// Pages of 55 lines after a head of 3 (53 entries on the first page).
std::string customer_report(const std::vector<CustomerTurnover>& c, const std::string& today, const ReportSink& out);
// A new page for every supplier, numbered from 1.
std::string article_report(const std::vector<ArticleTurnover>& a, const std::string& today, const ReportSink& out);

// What a closing takes off and keeps.
struct ClosingRun {
  Period period = Period::MONTH;
  std::string today = "        ";
  bool reset_customers = false, reset_articles = false;
  std::vector<CustomerTurnover> customers;  // as collected (all, not only the printed)
  std::vector<ArticleTurnover> articles;
  std::string report;                        // the text printed, for the history
  // Called after each record reset (progress; tests stop the process).
  std::function<void(long done)> progress;
};

// Takes the collected amounts off the stored ones (what is left is what
// came in since) and writes the closing into the history, all in one
// transaction. 0, or the store's error with nothing changed.
int reset_turnovers(const ClosingRun& run);

// The history: one entry per closing, newest first.
struct ClosingRecord {
  std::string name;   // the store note that holds its report
  std::string label;  // "Monats-Abschluß vom 31.01.27 14:05" (CP437)
};
std::vector<ClosingRecord> closing_history();
std::string closing_report(const std::string& name);

}  // namespace closing
