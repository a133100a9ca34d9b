/*
 * Builds the text of a DATEV booking batch: header line, column head and rows, which the caller
 * joins in that order and writes. Quoted texts are cut and trimmed while still in CP437, where one
 * byte is one character, and converted afterwards. The settings come from the parameters' working
 * record; the other functions work on their arguments alone.
 */
#include "receivables/datev_batch.h"

#include <cmath>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/dates.h"
#include "slots/aparams.h"
#include "store/dictionary.h"
#include "store/file_table.h"

namespace receivables {

namespace {

// A text field: in quotes, a quote in it doubled, cut to `width`
// characters first.
std::string quoted(const std::string& cp437, size_t width) {
  std::string t = cp437.substr(0, width);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  std::string out = "\"";
  for (char c : cp437_to_cp1252(t)) {
    // The text 12" Rohr comes out as "12"" Rohr"; the doubling is not counted in the width.
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string decimal_comma(double v) {
  char b[32];
  // -1234.5 gives 1234,50; the sign is dropped here and goes into the S or H of the row.
  std::snprintf(b, sizeof b, "%.2f", std::fabs(v));
  std::string s = b;
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

}  // namespace

bool datev_settings(DatevSettings& out) {
  namespace P = slots::aparams;
  out.consultant = trimmed(store::get_text(store::F_APARAMS, P::DATEV_BERATER));
  out.client = trimmed(store::get_text(store::F_APARAMS, P::DATEV_MANDANT));
  const int length = store::get_int16(store::F_APARAMS, P::DATEV_KONTENLAENGE);
  // Lengths outside 4 to 8, a 0 among them, fall back to 4.
  out.account_length = length >= 4 && length <= 8 ? length : 4;
  return !out.consultant.empty() && !out.client.empty();
}

std::string cp437_to_cp1252(const std::string& cp437) {
  const std::string utf8 = platform::cp437_to_utf8(cp437);
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    char32_t u = 0;
    const size_t n = platform::decode_utf8(utf8, i, u);
    // A decode that takes no byte still moves on by one, or the loop would not end.
    i += n ? n : 1;
    // Below 0x100 the code point is taken as the byte: ü is U+00FC and becomes FC, while a box
    // line at U+2500 becomes a question mark.
    out += u < 0x100 ? char(u) : '?';
  }
  return out;
}

std::string datev_date(const std::string& d) {
  if (d.size() < 8) return "";
  const int year = platform::full_year((d[6] - '0') * 10 + (d[7] - '0'));
  char b[16];
  // 15.03.26, with full_year giving 2026, becomes 20260315: the month is read from position 3, the
  // day from 0.
  std::snprintf(b, sizeof b, "%04d%.2s%.2s", year, d.data() + 3, d.data());
  return b;
}

std::string datev_header(const DatevSettings& s, const std::string& created, const std::string& from,
                         const std::string& to, const std::string& label) {
  const std::string year_start = from.substr(0, 4) + "0101";
  // Kennzeichen, Version, Kategorie, Formatname, Formatversion, erzeugt am,
  // importiert, Herkunft, exportiert von, importiert von, Berater, Mandant,
  // WJ-Beginn, Sachkontenlänge, Datum vom, Datum bis, Bezeichnung,
  // Diktatkürzel, Buchungstyp, Rechnungslegungszweck, Festschreibung, WKZ,
  // reserviert, Derivatskennzeichen, reserviert, reserviert, SKR,
  // Branchenlösungs-Id, reserviert, reserviert, Anwendungsinformation.
  return "\"EXTF\";700;21;\"Buchungsstapel\";13;" + created + ";;\"RE\";\"\";\"\";" + s.consultant + ";" + s.client + ";" +
         year_start + ";" + std::to_string(s.account_length) + ";" + from + ";" + to + ";" + quoted(label, 30) +
         ";\"\";1;0;0;\"EUR\";;\"\";;;\"\";;;\"\";\"\"\r\n";
}

std::string datev_column_head() {
  return cp437_to_cp1252(
      "Umsatz (ohne Soll/Haben-Kz);Soll/Haben-Kennzeichen;WKZ Umsatz;Kurs;Basis-Umsatz;WKZ Basis-Umsatz;Konto;"
      "Gegenkonto (ohne BU-Schlüssel);BU-Schlüssel;Belegdatum;Belegfeld 1;Belegfeld 2;Skonto;Buchungstext"_cp) +
         "\r\n";
}

std::string datev_row(const DatevBooking& b) {
  // Belegdatum is day and month (DDMM); the year comes from the period.
  const std::string date = b.date.size() >= 5 ? b.date.substr(0, 2) + b.date.substr(3, 2) : "";
  // The fields must keep the order of the 14 names in the column head: accounts in 7 and 8, date
  // in 10, invoice number in 11, text in 14. An amount of -119 gives 119,00 with H; zero counts as
  // S.
  return decimal_comma(b.amount) + ";" + (b.amount < 0 ? "\"H\"" : "\"S\"") + ";\"EUR\";;;;" + trimmed(b.account) + ";" +
         trimmed(b.contra) + ";;" + date + ";" + quoted(b.document, 36) + ";\"\";;" + quoted(b.text, 60) + "\r\n";
}

}  // namespace receivables
