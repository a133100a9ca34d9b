/*
 * Gathers what an invoice needs to know about its two parties and checks it before anything is
 * produced. company_data reads the company parameters and the unit table, customer_of_order the
 * customer record or, failing that, the address on the order, and missing_data judges both results
 * together. Stored fields are padded CP437 text; they are converted to UTF-8 and trimmed on
 * reading, so an empty string means a field not filled in. Messages go back to CP437 for the
 * screen.
 */
#include "einvoice/einvoice_data.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/cp437.h"
#include "slots/akunden.h"
#include "slots/aparams.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"

namespace einvoice {

namespace {

namespace A = slots::aparams;
namespace K = slots::akunden;

// Removes blanks only; a text of nothing but blanks becomes empty.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// A text field of the company parameters, UTF-8 without padding.
std::string param(int slot) {
  // Padding may be NUL bytes, which trim does not know, so they become blanks first.
  std::string s = store::get_text(store::F_APARAMS, slot);
  for (char& c : s)
    if (c == '\0') c = ' ';
  return trim(platform::cp437_to_utf8(s));
}

// A text field of a record image of `file` read into a buffer of its own.
std::string field_of(const uint8_t* rec, int file, int slot) {
  // A field the dictionary does not know, or one without length, reads as empty. `rec` must be
  // large enough for the field's offset and length.
  const store::FieldDescriptor* d = store::field_descriptor(file, slot);
  if (!d || d->offset < 0 || d->length <= 0) return {};
  std::string s(reinterpret_cast<const char*>(rec) + d->offset, size_t(d->length));
  for (char& c : s)
    if (c == '\0') c = ' ';
  return trim(platform::cp437_to_utf8(s));
}

// "12345 Musterstadt": postcode and city of one address line.
void split_city(const std::string& line, Party& p) {
  size_t i = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
  // At least four digits and a blank make a postcode: "1010 Wien" is split, while "123 Ort" stays
  // whole as the city and leaves the postcode empty, which missing_data reports for electronic
  // formats.
  if (i >= 4 && i < line.size() && line[i] == ' ') {
    p.postcode = line.substr(0, i);
    p.city = trim(line.substr(i + 1));
  } else {
    p.city = line;
  }
}

// IBANs and VAT numbers are often typed in groups; "DE12 3456" becomes "DE123456", the form the
// checks expect.
std::string no_blanks(std::string s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out.push_back(c);
  return out;
}

}  // namespace

CompanyData company_data() {
  CompanyData c;
  c.seller.name = param(A::FIRMA1);
  c.seller.name_addition = param(A::FIRMA2);
  // The return-address line reads "Firma · Straße · PLZ Ort" (or with
  // " - ", "," or "|" between the parts); its last two parts give the
  // company's address. A hyphen inside a name separates nothing.
  std::string sender = param(A::ABSENDER);
  // Each separator becomes the single byte 0x1F, so the loop below has just one mark to look for.
  // The first entry is the middle dot in UTF-8, which works because param has already converted
  // the line.
  for (const char* sep : {"\xC2\xB7", " - ", ",", "|"}) {
    for (size_t at = sender.find(sep); at != std::string::npos; at = sender.find(sep, at + 1))
      sender.replace(at, std::strlen(sep), "\x1F");
  }
  std::vector<std::string> parts;
  size_t start = 0;
  // Runs one step past the end so that the last part, which has no mark behind it, is taken too.
  for (size_t i = 0; i <= sender.size(); ++i) {
    if (i == sender.size() || sender[i] == '\x1F') {
      std::string part = trim(sender.substr(start, i - start));
      // Empty parts are dropped, so a doubled or trailing separator does not shift the count from
      // the end.
      if (!part.empty()) parts.push_back(part);
      start = i + 1;
    }
  }
  // Counting from the end keeps a separator in the company name harmless: "A, B, Weg 1, 12345 Ort"
  // still gives "Weg 1" and "12345 Ort". With fewer than two parts, street and postcode stay
  // empty.
  if (parts.size() >= 2) {
    split_city(parts.back(), c.seller);
    c.seller.street = parts[parts.size() - 2];
  }
  // Supplies the city alone; the postcode is not filled from here.
  if (c.seller.city.empty()) c.seller.city = param(A::ORT);
  c.seller.vat_id = no_blanks(param(A::UST_IDNR));
  c.seller.tax_number = param(A::STEUERNUMMER);
  c.seller.contact = param(A::KONTAKT_NAME);
  c.seller.phone = param(A::KONTAKT_TELEFON);
  c.seller.email = param(A::KONTAKT_EMAIL);
  c.iban = no_blanks(param(A::IBAN));
  c.bic = no_blanks(param(A::BIC));
  c.bank_name = param(A::BANK);
  // The company's own unit codes (UTF-8 text in the company directory).
  std::ifstream in(UNIT_TABLE_FILE, std::ios::binary);
  // The unit table is optional. Without the file `c.units` keeps its initial state.
  if (in) {
    std::ostringstream ss;
    ss << in.rdbuf();
    c.units = parse_unit_table(platform::utf8_to_cp437(ss.str()));
  }
  return c;
}

CustomerData customer_data(const char* customer5, bool& found) {
  CustomerData c;
  found = false;
  std::vector<uint8_t> rec(store::WORK_RECORD_SIZE, 0);
  // Any result but 0 counts as not found, a store error as well as an unknown number, and the data
  // returned is then empty.
  int rc = store::read_by_fields(store::F_AKUNDEN, 1, {{K::NUMMER, customer5, 5}}, rec.data());
  if (rc != 0) return c;
  found = true;
  const uint8_t* r = rec.data();
  const int F = store::F_AKUNDEN;
  c.buyer.id = field_of(r, F, K::NUMMER);
  std::string first = field_of(r, F, K::VORNAME), name = field_of(r, F, K::NAME);
  // Without a first name the name stands alone, with no blank before it.
  c.buyer.name = first.empty() ? name : first + " " + name;
  c.buyer.name_addition = field_of(r, F, K::ZUSATZ);
  c.buyer.street = field_of(r, F, K::STRASSE);
  split_city(field_of(r, F, K::ORT), c.buyer);
  c.buyer.email = field_of(r, F, K::RECHNUNG_EMAIL);
  c.buyer.vat_id = no_blanks(field_of(r, F, K::UST_IDNR));
  c.buyer_reference = field_of(r, F, K::LEITWEG_ID);
  std::string format = field_of(r, F, K::RECHNUNGSFORMAT);
  // A customer with no format set is treated as paper.
  c.format = format_of_code(format.empty() ? 'P' : format[0]);
  std::string rcflag = field_of(r, F, K::STEUERSCHULDNER);
  // Only a capital J turns the customer into the one who owes the tax.
  c.reverse_charge = !rcflag.empty() && rcflag[0] == 'J';
  return c;
}

CustomerData customer_of_order(const calc::OrderHeader& order) {
  bool found = false;
  CustomerData c = customer_data(order.customer_number, found);
  // A record without a name is not enough for an invoice. The address lines then replace its name,
  // city and street, but format, e-mail and the tax settings read from it are kept.
  if (found && !c.buyer.name.empty()) return c;
  // The order's own address: name lines first, the last filled line the city.
  std::vector<std::string> lines;
  for (const auto& l : order.address_lines) {
    std::string s = trim(platform::cp437_to_utf8(calc::field_text(l, sizeof l)));
    if (!s.empty()) lines.push_back(s);
  }
  // Of four filled lines the first is the name, the third the street and the fourth the city; the
  // second is not used. Two lines give name and city, a single one only the name.
  if (!lines.empty()) c.buyer.name = lines.front();
  if (lines.size() >= 2) split_city(lines.back(), c.buyer);
  if (lines.size() >= 3) c.buyer.street = lines[lines.size() - 2];
  if (c.buyer.id.empty()) c.buyer.id = trim(calc::field_text(order.customer_number, sizeof order.customer_number));
  return c;
}

// Expects capitals and no blanks, so no_blanks has to run first.
bool iban_valid(const std::string& iban) {
  if (iban.size() < 15 || iban.size() > 34) return false;
  auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!letter(iban[0]) || !letter(iban[1]) || !digit(iban[2]) || !digit(iban[3])) return false;
  int rest = 0;
  // The check works on the number with country and check digits moved to the end and letters read
  // as 10 to 35.
  std::string moved = iban.substr(4) + iban.substr(0, 4);
  for (char c : moved) {
    if (digit(c)) {
      // The number is far too long for an integer, so only the remainder is carried along. A digit
      // shifts it by one place, a letter by two: from 5, a "3" gives 53, and a following "D" (13)
      // gives 5313 % 97 = 75.
      rest = (rest * 10 + (c - '0')) % 97;
    } else if (letter(c)) {
      rest = (rest * 100 + (c - 'A' + 10)) % 97;
    } else {
      return false;
    }
  }
  return rest == 1;
}

namespace {

// Two letters of the country and 2-12 letters or digits; a German one is
// DE and nine digits.
bool vat_id_valid(const std::string& v) {
  if (v.size() < 4 || v.size() > 14 || v[0] < 'A' || v[0] > 'Z' || v[1] < 'A' || v[1] > 'Z') return false;
  for (size_t i = 2; i < v.size(); ++i)
    if (!((v[i] >= '0' && v[i] <= '9') || (v[i] >= 'A' && v[i] <= 'Z'))) return false;
  if (v.compare(0, 2, "DE") == 0) {
    if (v.size() != 11) return false;
    for (size_t i = 2; i < v.size(); ++i)
      if (v[i] < '0' || v[i] > '9') return false;
  }
  return true;
}

// Something before and after one '@', a dot in the part after it, no blanks.
bool email_valid(const std::string& e) {
  size_t at = e.find('@');
  if (at == 0 || at == std::string::npos || e.find('@', at + 1) != std::string::npos) return false;
  size_t dot = e.find('.', at);
  return dot != std::string::npos && dot > at + 1 && dot + 1 < e.size() && e.find(' ') == std::string::npos;
}

}  // namespace

// Collects every problem instead of stopping at the first, so the user can correct them in one go.
// What stands before the return for paper applies to all formats.
std::vector<std::string> missing_data(const CompanyData& company, const CustomerData& customer) {
  std::vector<std::string> m;
  // Adds the message when the condition does not hold. The texts are UTF-8 in the source and CP437
  // on the screen.
  auto need = [&](bool present, const char* text) {
    if (!present) m.push_back(platform::utf8_to_cp437(text));
  };
  if (!company.seller.vat_id.empty())
    need(vat_id_valid(company.seller.vat_id), "USt-IdNr. der Firma ist ungültig (DE und neun Ziffern) !");
  // On paper the customer's number matters only when the customer owes the tax; otherwise a
  // malformed one is let pass.
  if (!customer.buyer.vat_id.empty() && (customer.reverse_charge || customer.format != Format::PAPER))
    need(vat_id_valid(customer.buyer.vat_id), "USt-IdNr. des Kunden ist ungültig !");
  if (customer.reverse_charge) {
    need(!customer.buyer.vat_id.empty(), "USt-IdNr. des Kunden fehlt (Steuerschuldner J) !");
    need(!company.seller.vat_id.empty(), "USt-IdNr. der Firma fehlt (Firmen-Parameter Seite 4) !");
  }
  if (customer.format == Format::PAPER) return m;
  need(!company.iban.empty(), "IBAN der Firma fehlt (Firmen-Parameter Seite 4) !");
  // Form is checked only for a field that is filled, so a missing IBAN gives one message and not
  // two. The e-mail checks below do the same.
  if (!company.iban.empty()) need(iban_valid(company.iban), "IBAN der Firma ist ungültig (Prüfziffer) !");
  need(!company.seller.vat_id.empty() || !company.seller.tax_number.empty(),
       "USt-IdNr. oder Steuernummer der Firma fehlt (Firmen-Parameter Seite 4) !");
  need(!company.seller.name.empty(), "Firmenname fehlt (Firmen-Parameter) !");
  need(!company.seller.city.empty() && !company.seller.postcode.empty(),
       "PLZ und Ort der Firma fehlen (Absenderzeile der Firmen-Parameter) !");
  need(!company.seller.contact.empty() && !company.seller.phone.empty() && !company.seller.email.empty(),
       "Ansprechpartner, Telefon und E-Mail der Firma fehlen (Firmen-Parameter Seite 4) !");
  need(!customer.buyer.email.empty(), "E-Mail für Rechnungen des Kunden fehlt (Kunden-Datei Seite 2) !");
  if (!customer.buyer.email.empty())
    need(email_valid(customer.buyer.email), "E-Mail für Rechnungen des Kunden ist ungültig !");
  if (!company.seller.email.empty())
    need(email_valid(company.seller.email), "E-Mail der Firma ist ungültig (Firmen-Parameter Seite 4) !");
  need(!customer.buyer.city.empty() && !customer.buyer.postcode.empty(), "PLZ und Ort des Kunden fehlen !");
  // The Leitweg-ID is the buyer reference, which only XRechnung demands.
  if (customer.format == Format::XRECHNUNG)
    need(!customer.buyer_reference.empty(), "Leitweg-ID des Kunden fehlt (Kunden-Datei Seite 2) !");
  return m;
}

// Unknown codes mean paper, so no electronic invoice is produced without an explicit setting.
Format format_of_code(char code) {
  switch (code) {
    case 'X': case 'x': return Format::XRECHNUNG;
    case 'Z': case 'z': return Format::ZUGFERD;
    default: return Format::PAPER;
  }
}

}  // namespace einvoice
