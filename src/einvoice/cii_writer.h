#pragma once
// The invoice in the UN/CEFACT Cross Industry Invoice syntax (CII D16B):
// XRechnung 3.0 or the EN 16931 profile of ZUGFeRD/Factur-X. The document
// is built as an XML tree (libxml2), so every text is escaped by the
// library; characters XML cannot carry are dropped first.
#include <string>

#include "einvoice/invoice_data.h"

namespace einvoice {

inline constexpr const char* GUIDELINE_XRECHNUNG =
    "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0";
inline constexpr const char* GUIDELINE_EN16931 = "urn:cen.eu:en16931:2017";

// The serialized document (UTF-8, with XML declaration); empty when the
// library failed.
std::string write_cii(const Invoice& invoice, Format format);

// A UTF-8 text as XML may carry it: control characters other than tab,
// line feed and carriage return and malformed bytes removed.
std::string xml_safe_text(const std::string& utf8);

// Amounts and quantities as the syntax writes them ("1234.50", "-3.5").
std::string amount_text(double v);
std::string quantity_text(double v);

}  // namespace einvoice
