#pragma once
// Invoices printed through the common layout and made e-invoices, the
// XML read back with XPath, and the official conformance check of
// ../shared/einvoice when it is there (a fresh clone has no ../shared:
// the check is then skipped with a message, the own checks still run).
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../layouts/layout_fixture.h"
#include "einvoice/cii_writer.h"
#include "einvoice/from_document.h"

namespace einvoice_test {

// XPath over a CII document with its prefixes bound.
class Cii {
 public:
  explicit Cii(const std::string& xml) {
    doc_ = xmlReadMemory(xml.data(), int(xml.size()), "invoice.xml", nullptr, XML_PARSE_NONET);
    if (doc_) {
      ctx_ = xmlXPathNewContext(doc_);
      xmlXPathRegisterNs(ctx_, BAD_CAST "rsm", BAD_CAST "urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100");
      xmlXPathRegisterNs(ctx_, BAD_CAST "ram",
                         BAD_CAST "urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100");
      xmlXPathRegisterNs(ctx_, BAD_CAST "udt", BAD_CAST "urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100");
    }
  }
  ~Cii() {
    if (ctx_) xmlXPathFreeContext(ctx_);
    if (doc_) xmlFreeDoc(doc_);
  }
  Cii(const Cii&) = delete;
  Cii& operator=(const Cii&) = delete;
  bool parsed() const { return doc_ != nullptr; }
  // The string value of an XPath expression ("string(...)", "count(...)", "sum(...)").
  std::string text(const std::string& expr) const {
    xmlXPathObjectPtr o = xmlXPathEvalExpression(BAD_CAST expr.c_str(), ctx_);
    std::string out;
    if (o) {
      xmlChar* s = xmlXPathCastToString(o);
      out = reinterpret_cast<const char*>(s);
      xmlFree(s);
      xmlXPathFreeObject(o);
    }
    return out;
  }
  double number(const std::string& expr) const { return std::atof(text(expr).c_str()); }
  std::string sum(const char* element) const { return text(std::string("string(//ram:SpecifiedTradeSettlementHeaderMonetarySummation/ram:") + element + ")"); }

 private:
  xmlDocPtr doc_ = nullptr;
  xmlXPathContextPtr ctx_ = nullptr;
};

inline std::string validator_path() { return std::string(AUFTRAG_SOURCE_DIR) + "/../shared/einvoice/validate"; }
inline bool validator_present() { return std::filesystem::exists(validator_path()); }

// Runs the validator on `xml`; its exit code, its output in `report`.
inline int validate(const std::string& xml, const std::filesystem::path& dir, const std::string& name,
                    std::string& report) {
  std::filesystem::path file = dir / (name + ".xml"), out = dir / (name + ".out");
  std::ofstream(file, std::ios::binary) << xml;
  std::string cmd = "'" + validator_path() + "' '" + file.string() + "' >'" + out.string() + "' 2>&1";
  int st = std::system(cmd.c_str());
  report.clear();
  (void)print::read_whole_file(out.c_str(), report);  // no report: the exit code tells
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

inline einvoice::CompanyData test_company() {
  einvoice::CompanyData c;
  c.seller.name = "Musterfirma Sanitär GmbH";
  c.seller.street = "Musterstr. 1";
  c.seller.postcode = "12345";
  c.seller.city = "Musterstadt";
  c.seller.vat_id = "DE123456789";
  c.seller.tax_number = "12/345/67890";
  c.seller.contact = "Erika Muster";
  c.seller.phone = "0123 4567";
  c.seller.email = "rechnung@musterfirma.de";
  c.iban = "DE02120300000000202051";
  c.bic = "BYLADEM1001";
  c.bank_name = "Musterbank";
  return c;
}

inline einvoice::CustomerData test_customer() {
  einvoice::CustomerData c;
  c.buyer.id = "100";
  c.buyer.name = "Stadt Beispielstadt Bauamt";
  c.buyer.street = "Rathausplatz 1";
  c.buyer.postcode = "54321";
  c.buyer.city = "Beispielstadt";
  c.buyer.email = "eingang@beispielstadt.de";
  c.buyer_reference = "04011000-12345-67";
  c.format = einvoice::Format::XRECHNUNG;
  return c;
}

}  // namespace einvoice_test
