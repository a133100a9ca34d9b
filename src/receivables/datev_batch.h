#pragma once
// A DATEV booking batch ("EXTF", format "Buchungsstapel", version 700):
// the header line with consultant, client, fiscal year and period, the
// column head, and one row per booking. Semicolon-separated, texts in
// quotes, amounts without sign and with a decimal comma, the direction in
// "S"/"H"; the file is Windows-1252 with CR LF, as the DATEV import reads it.
#include <string>

namespace receivables {

struct DatevSettings {
  std::string consultant;  // Beraternummer
  std::string client;      // Mandantennummer
  int account_length = 4;  // Sachkontenlänge
};
// From the company parameters; false when consultant or client is missing
// (DATEV refuses a batch without them).
bool datev_settings(DatevSettings& out);

struct DatevBooking {
  double amount = 0;      // the invoice total; negative for cancellations and credit notes
  std::string account;    // the debtor
  std::string contra;     // the revenue account
  std::string date;       // "tt.mm.jj"
  std::string document;   // Belegfeld 1: the invoice number
  std::string text;       // Buchungstext (CP437)
};

// `created` YYYYMMDDHHMMSSmmm, `from`/`to` YYYYMMDD: the period the batch
// covers; its fiscal year starts on the 1st of January of `from`'s year.
std::string datev_header(const DatevSettings& s, const std::string& created, const std::string& from,
                         const std::string& to, const std::string& label);
std::string datev_column_head();
std::string datev_row(const DatevBooking& b);
// "tt.mm.jj" as YYYYMMDD with its century.
std::string datev_date(const std::string& tt_mm_jj);
// CP437 text as Windows-1252; what that code page lacks becomes '?'.
std::string cp437_to_cp1252(const std::string& cp437);

}  // namespace receivables
