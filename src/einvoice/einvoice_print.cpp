/*
 * Ties electronic invoices to document printing through three callbacks set by
 * install_print_hooks. check_invoice can refuse a document or set its VAT rate to 0, legal_lines
 * supplies the texts the law asks for, and after_invoice hands the finished figures to
 * write_einvoice. That writes the XML into the delivered PDF, beside it or into a directory, and
 * leaves path or cause of failure in the shared EinvoiceState. The callbacks keep nothing between
 * them: each reads customer and company data anew.
 */
#include "einvoice/einvoice_print.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "einvoice/cii_writer.h"
#include "einvoice/einvoice_data.h"
#include "einvoice/legal_lines.h"
#include "einvoice/zugferd.h"
#include "layouts/document_print.h"
#include "platform/cp437.h"
#include "print/output_sink.h"
#include "print/print_engine.h"
#include "print/printer_table.h"
#include "slots/aparams.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "ui/input.h"
#include "ui/messages.h"

namespace einvoice {

// One state for the whole program, created on first use; callers get a reference and change it
// directly.
EinvoiceState& einvoice_state() {
  static EinvoiceState s;
  return s;
}
void reset_einvoice_state() { einvoice_state() = EinvoiceState{}; }

// Makes an invoice number usable as a file name: "2024/17 A" becomes "2024_17_A", where the slash
// would have named a directory. A character of several UTF-8 bytes gives one underscore per byte.
std::string safe_file_part(const std::string& text) {
  std::string out;
  for (char c : text) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    out.push_back(ok ? c : '_');
  }
  return out.empty() ? std::string("Rechnung") : out;
}

namespace {

bool ends_with(const std::string& s, const char* tail) {
  size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return bool(in) || in.eof();
}

// Writes under "<path>.tmp" and renames, so that `path` is either the
// whole new file or what it was before.
int write_whole(const std::string& path, const std::string& bytes) {
  // The temporary file lies in the same directory, because a rename replaces the target in one
  // step only within one file system.
  std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return errno ? errno : EIO;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Each call stands before "&& ok" so that it runs even after a failure and the file is closed in
  // any case. The fsync puts the data on disk before the rename gives it the final name.
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    // Saved before the remove, which may change errno. EIO stands in for 0, since 0 would report
    // success.
    int e = errno ? errno : EIO;
    (void)std::remove(tmp.c_str());
    return e;
  }
  return 0;
}

// Returns -1 so that a caller can record the cause and leave in one statement.
int fail(const std::string& why) {
  einvoice_state().last_error = why;
  return -1;
}

// 0 lets the document go on, 1 stops it after the messages were shown. The order is changed in
// place when the customer owes the tax.
int check_invoice(calc::OrderHeader& order, int16_t kind) {
  if (!issues_einvoice(kind)) return 0;
  CustomerData customer = customer_of_order(order);
  CompanyData company = company_data();
  std::vector<std::string> missing = missing_data(company, customer);
  if (!missing.empty()) {
    // Each message waits for its own key; the last leaves its key to the
    // caller, as every message does.
    for (size_t i = 0; i < missing.size(); ++i) {
      (void)ui::show_error_text(missing[i].c_str());
      if (i + 1 < missing.size()) (void)ui::read_key_word();
    }
    return 1;
  }
  if (customer.reverse_charge) order.vat_percent = 0;  // the customer owes the tax
  return 0;
}

std::vector<std::string> legal_lines(const calc::OrderHeader& order, int16_t kind, const layouts::DocumentTotals&) {
  CustomerData customer = customer_of_order(order);
  bool labour = store::get_text(store::F_APARAMS, slots::aparams::LOHNANTEIL)[0] == 'J';
  // A first character of blank or NUL means that no date was entered, and the print date is used.
  // The cast keeps bytes from 0x80 up from counting as negative.
  const char* supply = static_cast<unsigned char>(order.reference_date2[0]) > ' '
                           ? order.reference_date2
                           : print::print_engine().print_date.c_str();
  return legal_lines_of(order, kind, company_data(), customer, labour, supply);
}

void after_invoice(const calc::OrderHeader& order, int16_t kind, const layouts::DocumentResult& result) {
  CustomerData customer = customer_of_order(order);
  if (customer.format == Format::PAPER || !issues_einvoice(kind)) return;
  Invoice inv = invoice_of_document(order, kind, result, company_data(), customer,
                                    print::print_engine().print_date.c_str());
  const std::string& delivered = print::last_delivery();
  // Kind 16 and deliveries that are not a PDF get no path, so write_einvoice puts the XML into the
  // default directory.
  std::string pdf = kind != 16 && ends_with(delivered, ".pdf") ? delivered : std::string();
  if (write_einvoice(inv, customer.format, pdf, print::DEFAULT_PDF_DIRECTORY) != 0) {
    // One line on the screen: the cause cut to what the box can show.
    std::string text = platform::utf8_to_cp437("E-Rechnung nicht geschrieben: " + einvoice_state().last_error);
    // 71 characters and three dots make the 74 allowed. Cutting after the conversion to CP437
    // cannot split a character, as each is one byte.
    if (text.size() > 74) text = text.substr(0, 71) + "...";
    (void)ui::show_error_text((text + " !").c_str());
  }
}

}  // namespace

int write_einvoice(const Invoice& invoice, Format format, const std::string& pdf_path, const std::string& directory) {
  EinvoiceState& s = einvoice_state();
  s.last_error.clear();
  s.last_written.clear();
  // Paper has no XML form of its own; called with it, the function writes an XRechnung.
  std::string xml = write_cii(invoice, format == Format::PAPER ? Format::XRECHNUNG : format);
  if (xml.empty()) return fail("XML-Bibliothek");
  // With a PDF at hand ZUGFeRD puts the XML inside it and replaces the file. Without one the XML
  // is written alone, as for XRechnung.
  if (format == Format::ZUGFERD && !pdf_path.empty()) {
    std::string pdf, out, error;
    if (!read_file(pdf_path, pdf)) return fail("PDF " + pdf_path + " nicht lesbar");
    if (embed_facturx(pdf, xml, "Rechnung " + invoice.number, out, error) != 0) return fail("PDF: " + error);
    if (int e = write_whole(pdf_path, out)) return fail(pdf_path + ": " + std::strerror(e));
    s.last_written = pdf_path;
    return 0;
  }
  std::string path;
  if (!pdf_path.empty()) {
    // Swaps the last four characters, so the path must end in an extension like ".pdf":
    // "out/R1.pdf" gives "out/R1.xml".
    path = pdf_path.substr(0, pdf_path.size() - 4) + ".xml";
  } else {
    ::mkdir(directory.c_str(), 0755);  // exists already in most companies
    path = directory + "/Rechnung-" + safe_file_part(invoice.number) + ".xml";
  }
  // A directory that could not be created shows up here as a failed write, with its cause in
  // last_error.
  if (int e = write_whole(path, xml)) return fail(path + ": " + std::strerror(e));
  s.last_written = path;
  return 0;
}

// Has to run before the first document is printed, or that document goes out without check, legal
// lines and electronic invoice.
void install_print_hooks() {
  layouts::DocumentPrintHooks& hooks = layouts::document_print_state().hooks;
  hooks.check_invoice = check_invoice;
  hooks.after_invoice = after_invoice;
  hooks.legal_lines = legal_lines;
}

}  // namespace einvoice
