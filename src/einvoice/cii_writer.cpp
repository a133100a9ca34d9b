/*
 * Turns an Invoice into a CII document: write_cii builds a libxml2 tree from the root down, and
 * the helpers before it append one block each to a parent node they are given. Nodes come out in
 * the order they are added and the CII schema fixes the sequence of elements, so the statements
 * must not be rearranged. One Tree carries the document and its four namespaces through the
 * helpers and frees them when write_cii ends. Texts pass through xml_safe_text on their way to the
 * library, and money amounts are formatted by amount_text first.
 */
#include "einvoice/cii_writer.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "calc/money.h"
#include "platform/cp437.h"

namespace einvoice {

namespace {

// A reader recognises elements by these URIs and not by the prefixes bound in write_cii, so one
// changed character makes every element of that namespace unknown to it.
constexpr const char* NS_RSM = "urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100";
constexpr const char* NS_RAM = "urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100";
constexpr const char* NS_UDT = "urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100";
constexpr const char* NS_QDT = "urn:un:unece:uncefact:data:standard:QualifiedDataType:100";
// The Peppol billing process, written for both formats.
constexpr const char* PROCESS_ID = "urn:fdc:peppol.eu:2017:poacc:billing:01:1.0";

// libxml2 takes unsigned characters. The cast changes no bytes, so the text must be UTF-8 already.
const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// Owns the document. The namespaces are declared on the root node and die with it, so they are
// never freed on their own. A copy would free the document twice, which is why the helpers take a
// reference.
struct Tree {
  xmlDocPtr doc = nullptr;
  xmlNsPtr rsm = nullptr, ram = nullptr, udt = nullptr, qdt = nullptr;
  ~Tree() {
    if (doc) xmlFreeDoc(doc);
  }
};

// A child element; with text, the text escaped by the library.
xmlNodePtr add(xmlNodePtr parent, xmlNsPtr ns, const char* name, const std::string* text = nullptr) {
  // Without text the node is a container for the elements the caller adds next.
  if (!text) return xmlNewChild(parent, ns, X(name), nullptr);
  std::string safe = xml_safe_text(*text);
  // xmlNewTextChild takes the text literally, while xmlNewChild would read an "&" in it as the
  // start of an entity. The library copies the bytes, so `safe` may end here.
  return xmlNewTextChild(parent, ns, X(name), X(safe.c_str()));
}
// Lets literals and temporaries be passed as text. The new node is returned so that attr can be
// wrapped around the call.
xmlNodePtr add_text(xmlNodePtr parent, xmlNsPtr ns, const char* name, const std::string& text) {
  return add(parent, ns, name, &text);
}
void attr(xmlNodePtr node, const char* name, const std::string& value) {
  std::string safe = xml_safe_text(value);
  xmlNewProp(node, X(name), X(safe.c_str()));
}

// Format code 102 means year, month and day without separators, as in 20240131. The text is
// written as it comes, so the caller must pass it in that form.
void date_102(Tree& t, xmlNodePtr parent, const char* name, const std::string& yyyymmdd, bool qualified = false) {
  xmlNodePtr d = add(parent, t.ram, name);
  xmlNodePtr s = add_text(d, qualified ? t.qdt : t.udt, "DateTimeString", yyyymmdd);
  attr(s, "format", "102");
}

// The tax of one line: category AE at rate 0 when the customer owes the tax, else S at the
// invoice's rate. allowance_charge and settlement make the same choice, and the three must stay in
// step because the tax breakdown is matched by category and rate.
void trade_tax(Tree& t, xmlNodePtr parent, const Invoice& inv) {
  xmlNodePtr tax = add(parent, t.ram, "ApplicableTradeTax");
  add_text(tax, t.ram, "TypeCode", "VAT");
  add_text(tax, t.ram, "CategoryCode", inv.reverse_charge ? "AE" : "S");
  add_text(tax, t.ram, "RateApplicablePercent", amount_text(inv.reverse_charge ? 0 : inv.vat_percent));
}

// Writes seller and buyer alike, except that contact and tax number appear for the seller only.
// Empty fields are left out instead of being written as empty elements; only the name is written
// in any case.
void party(Tree& t, xmlNodePtr parent, const char* name, const Party& p, bool seller) {
  xmlNodePtr n = add(parent, t.ram, name);
  if (!p.id.empty()) add_text(n, t.ram, "ID", p.id);
  add_text(n, t.ram, "Name", p.name);
  // The contact element is opened only when at least one of its three parts will fill it.
  if (seller && (!p.contact.empty() || !p.phone.empty() || !p.email.empty())) {
    xmlNodePtr c = add(n, t.ram, "DefinedTradeContact");
    if (!p.contact.empty()) add_text(c, t.ram, "PersonName", p.contact);
    if (!p.phone.empty()) add_text(add(c, t.ram, "TelephoneUniversalCommunication"), t.ram, "CompleteNumber", p.phone);
    if (!p.email.empty()) add_text(add(c, t.ram, "EmailURIUniversalCommunication"), t.ram, "URIID", p.email);
  }
  xmlNodePtr a = add(n, t.ram, "PostalTradeAddress");
  if (!p.postcode.empty()) add_text(a, t.ram, "PostcodeCode", p.postcode);
  if (!p.street.empty()) add_text(a, t.ram, "LineOne", p.street);
  if (!p.name_addition.empty()) add_text(a, t.ram, "LineTwo", p.name_addition);
  if (!p.city.empty()) add_text(a, t.ram, "CityName", p.city);
  // An address without a country counts as German.
  add_text(a, t.ram, "CountryID", p.country.empty() ? "DE" : p.country);
  // The e-mail address also serves as the party's electronic address; scheme EM marks it as one.
  if (!p.email.empty()) attr(add_text(add(n, t.ram, "URIUniversalCommunication"), t.ram, "URIID", p.email), "schemeID", "EM");
  // Scheme FC marks the national tax number, VA below the VAT identification number.
  if (!p.tax_number.empty() && seller)
    attr(add_text(add(n, t.ram, "SpecifiedTaxRegistration"), t.ram, "ID", p.tax_number), "schemeID", "FC");
  if (!p.vat_id.empty())
    attr(add_text(add(n, t.ram, "SpecifiedTaxRegistration"), t.ram, "ID", p.vat_id), "schemeID", "VA");
}

// One invoice line in the schema's order: document, product, agreement (price), delivery
// (quantity), settlement (tax and net amount). The net amount is taken from the line and not
// multiplied out here.
void line_item(Tree& t, xmlNodePtr tx, const Invoice& inv, const Line& l) {
  xmlNodePtr item = add(tx, t.ram, "IncludedSupplyChainTradeLineItem");
  xmlNodePtr doc = add(item, t.ram, "AssociatedDocumentLineDocument");
  add_text(doc, t.ram, "LineID", l.id);
  if (!l.title.empty()) add_text(add(doc, t.ram, "IncludedNote"), t.ram, "Content", l.title);
  xmlNodePtr product = add(item, t.ram, "SpecifiedTradeProduct");
  // A product must have a name, so a line with id 3 and no name becomes "Position 3".
  add_text(product, t.ram, "Name", l.name.empty() ? std::string("Position ") + l.id : l.name);
  if (!l.description.empty()) add_text(product, t.ram, "Description", l.description);
  xmlNodePtr agreement = add(item, t.ram, "SpecifiedLineTradeAgreement");
  add_text(add(agreement, t.ram, "NetPriceProductTradePrice"), t.ram, "ChargeAmount", amount_text(l.unit_price));
  xmlNodePtr delivery = add(item, t.ram, "SpecifiedLineTradeDelivery");
  attr(add_text(delivery, t.ram, "BilledQuantity", quantity_text(l.quantity)), "unitCode", l.unit_code);
  xmlNodePtr settlement = add(item, t.ram, "SpecifiedLineTradeSettlement");
  trade_tax(t, settlement, inv);
  add_text(add(settlement, t.ram, "SpecifiedTradeSettlementLineMonetarySummation"), t.ram, "LineTotalAmount",
           amount_text(l.net_amount));
}

// A discount or surcharge on the whole invoice; the indicator tells which, and the amount is
// written as it stands in `ac`.
void allowance_charge(Tree& t, xmlNodePtr parent, const Invoice& inv, const AllowanceCharge& ac) {
  xmlNodePtr n = add(parent, t.ram, "SpecifiedTradeAllowanceCharge");
  add_text(add(n, t.ram, "ChargeIndicator"), t.udt, "Indicator", ac.charge ? "true" : "false");
  // Percentage and base explain the amount only together. If either is 0 both are left out and the
  // amount stands alone.
  if (ac.percent != 0 && ac.base != 0) {
    add_text(n, t.ram, "CalculationPercent", amount_text(ac.percent));
    add_text(n, t.ram, "BasisAmount", amount_text(ac.base));
  }
  add_text(n, t.ram, "ActualAmount", amount_text(ac.amount));
  add_text(n, t.ram, "Reason", ac.reason);
  xmlNodePtr tax = add(n, t.ram, "CategoryTradeTax");
  add_text(tax, t.ram, "TypeCode", "VAT");
  add_text(tax, t.ram, "CategoryCode", inv.reverse_charge ? "AE" : "S");
  add_text(tax, t.ram, "RateApplicablePercent", amount_text(inv.reverse_charge ? 0 : inv.vat_percent));
}

// The terms with the cash discount in the form the German rules read:
// "#SKONTO#TAGE=n#PROZENT=p.pp#" on a line of its own, ending the text.
std::string terms_text(const Invoice& inv) {
  std::string s = inv.payment_terms;
  // Both values must be set. 2 percent within 14 days gives "#SKONTO#TAGE=14#PROZENT=2.00#".
  if (inv.cash_discount_percent > 0 && inv.cash_discount_days > 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "#SKONTO#TAGE=%d#PROZENT=%.2f#\n", inv.cash_discount_days,
                  inv.cash_discount_percent);
    // The marker has to start a line, so a break is added unless the terms are empty or already
    // end with one.
    if (!s.empty() && s.back() != '\n') s += '\n';
    s += buf;
  }
  return s;
}

// Payment, tax breakdown, discounts, terms, totals and the reference to an earlier invoice, in the
// order the schema asks for.
void settlement(Tree& t, xmlNodePtr tx, const Invoice& inv) {
  xmlNodePtr s = add(tx, t.ram, "ApplicableHeaderTradeSettlement");
  add_text(s, t.ram, "PaymentReference", inv.number);
  add_text(s, t.ram, "InvoiceCurrencyCode", inv.currency);
  xmlNodePtr means = add(s, t.ram, "SpecifiedTradeSettlementPaymentMeans");
  add_text(means, t.ram, "TypeCode", "58");  // SEPA credit transfer
  xmlNodePtr account = add(means, t.ram, "PayeePartyCreditorFinancialAccount");
  add_text(account, t.ram, "IBANID", inv.iban);
  if (!inv.seller.name.empty()) add_text(account, t.ram, "AccountName", inv.seller.name);
  if (!inv.bic.empty())
    add_text(add(means, t.ram, "PayeeSpecifiedCreditorFinancialInstitution"), t.ram, "BICID", inv.bic);

  // There is one breakdown, because the whole invoice has a single rate. The exemption reason and
  // its code stand apart since the schema puts basis and category between them.
  xmlNodePtr tax = add(s, t.ram, "ApplicableTradeTax");
  add_text(tax, t.ram, "CalculatedAmount", amount_text(inv.vat_amount));
  add_text(tax, t.ram, "TypeCode", "VAT");
  if (inv.reverse_charge) add_text(tax, t.ram, "ExemptionReason", "Steuerschuldnerschaft des Leistungsempfängers");
  add_text(tax, t.ram, "BasisAmount", amount_text(inv.tax_basis));
  add_text(tax, t.ram, "CategoryCode", inv.reverse_charge ? "AE" : "S");
  if (inv.reverse_charge) add_text(tax, t.ram, "ExemptionReasonCode", "VATEX-EU-AE");
  add_text(tax, t.ram, "RateApplicablePercent", amount_text(inv.reverse_charge ? 0 : inv.vat_percent));

  for (const AllowanceCharge& ac : inv.allowances_charges) allowance_charge(t, s, inv, ac);

  std::string terms = terms_text(inv);
  // The terms element is opened only when a text or a due date will go into it.
  if (!terms.empty() || !inv.due_date.empty()) {
    xmlNodePtr p = add(s, t.ram, "SpecifiedTradePaymentTerms");
    if (!terms.empty()) add_text(p, t.ram, "Description", terms);
    if (!inv.due_date.empty()) date_102(t, p, "DueDateDateTime", inv.due_date);
  }

  // Nothing is added up here, so the totals must already agree. Lines of 1000.00, charges of 50.00
  // and allowances of 20.00 need a basis of 1030.00; with 195.70 VAT the grand total is 1225.70,
  // and after 200.00 prepaid 1025.70 is due.
  xmlNodePtr sum = add(s, t.ram, "SpecifiedTradeSettlementHeaderMonetarySummation");
  add_text(sum, t.ram, "LineTotalAmount", amount_text(inv.line_total));
  add_text(sum, t.ram, "ChargeTotalAmount", amount_text(inv.charge_total));
  add_text(sum, t.ram, "AllowanceTotalAmount", amount_text(inv.allowance_total));
  add_text(sum, t.ram, "TaxBasisTotalAmount", amount_text(inv.tax_basis));
  attr(add_text(sum, t.ram, "TaxTotalAmount", amount_text(inv.vat_amount)), "currencyID", inv.currency);
  add_text(sum, t.ram, "GrandTotalAmount", amount_text(inv.grand_total));
  add_text(sum, t.ram, "TotalPrepaidAmount", amount_text(inv.prepaid));
  add_text(sum, t.ram, "DuePayableAmount", amount_text(inv.due));

  // Written only when the invoice refers to an earlier one. The date inside is in the qdt
  // namespace, unlike the other dates of the document.
  if (!inv.preceding_number.empty()) {
    xmlNodePtr ref = add(s, t.ram, "InvoiceReferencedDocument");
    add_text(ref, t.ram, "IssuerAssignedID", inv.preceding_number);
    if (!inv.preceding_date.empty()) {
      xmlNodePtr d = add(ref, t.ram, "FormattedIssueDateTime");
      attr(add_text(d, t.qdt, "DateTimeString", inv.preceding_date), "format", "102");
    }
  }
}

}  // namespace

std::string xml_safe_text(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  // Allowed characters are copied as their original bytes, others are skipped: "A", 0x01, "B"
  // gives "AB". The loop relies on decode_utf8 reporting a length of at least 1 for malformed
  // bytes too.
  for (size_t i = 0; i < utf8.size();) {
    char32_t u = 0;
    size_t n = platform::decode_utf8(utf8, i, u);
    // The character range of XML 1.0; surrogates, U+FFFE and U+FFFF fall outside it.
    bool allowed = u != platform::INVALID_UTF8 &&
                   (u == 0x09 || u == 0x0A || u == 0x0D || (u >= 0x20 && u <= 0xD7FF) ||
                    (u >= 0xE000 && u <= 0xFFFD) || (u >= 0x10000 && u <= 0x10FFFF));
    if (allowed) out.append(utf8, i, n);
    i += n;
  }
  return out;
}

// Rounds before formatting, so that printf only has to write out a value that is already in whole
// cents.
std::string amount_text(double v) {
  double r = calc::round_cents(v);
  if (r == 0) r = 0;  // no "-0.00"
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.2f", r);
  return buf;
}

std::string quantity_text(double v) {
  double r = std::round(v * 10000.0) / 10000.0;
  // Turns a negative zero into a plain one, since -0.00001 would otherwise come out as "-0".
  if (r == 0) r = 0;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.4f", r);
  // Four decimals are always printed, so the stripping of zeros stops at the point at the latest:
  // 2.5 goes from "2.5000" to "2.5", and 10 from "10.0000" over "10." to "10".
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string write_cii(const Invoice& inv, Format format) {
  Tree t;
  t.doc = xmlNewDoc(X("1.0"));
  if (!t.doc) return {};
  // The root needs to exist before namespaces can be declared on it, so it starts without one and
  // gets rsm afterwards.
  xmlNodePtr root = xmlNewNode(nullptr, X("CrossIndustryInvoice"));
  xmlDocSetRootElement(t.doc, root);
  t.rsm = xmlNewNs(root, X(NS_RSM), X("rsm"));
  t.ram = xmlNewNs(root, X(NS_RAM), X("ram"));
  t.udt = xmlNewNs(root, X(NS_UDT), X("udt"));
  t.qdt = xmlNewNs(root, X(NS_QDT), X("qdt"));
  xmlSetNs(root, t.rsm);

  xmlNodePtr ctx = add(root, t.rsm, "ExchangedDocumentContext");
  add_text(add(ctx, t.ram, "BusinessProcessSpecifiedDocumentContextParameter"), t.ram, "ID", PROCESS_ID);
  // The guideline tells the receiver which rule set to check against; the elements written are the
  // same for both formats.
  add_text(add(ctx, t.ram, "GuidelineSpecifiedDocumentContextParameter"), t.ram, "ID",
           format == Format::XRECHNUNG ? GUIDELINE_XRECHNUNG : GUIDELINE_EN16931);

  xmlNodePtr doc = add(root, t.rsm, "ExchangedDocument");
  add_text(doc, t.ram, "ID", inv.number);
  add_text(doc, t.ram, "TypeCode", inv.type_code);
  date_102(t, doc, "IssueDateTime", inv.issue_date);
  for (const std::string& note : inv.notes) add_text(add(doc, t.ram, "IncludedNote"), t.ram, "Content", note);

  // The schema wants the lines first, then agreement, delivery and settlement of the whole
  // invoice.
  xmlNodePtr tx = add(root, t.rsm, "SupplyChainTradeTransaction");
  for (const Line& l : inv.lines) line_item(t, tx, inv, l);

  xmlNodePtr agreement = add(tx, t.ram, "ApplicableHeaderTradeAgreement");
  if (!inv.buyer_reference.empty()) add_text(agreement, t.ram, "BuyerReference", inv.buyer_reference);
  party(t, agreement, "SellerTradeParty", inv.seller, true);
  party(t, agreement, "BuyerTradeParty", inv.buyer, false);
  if (!inv.order_reference.empty())
    add_text(add(agreement, t.ram, "SellerOrderReferencedDocument"), t.ram, "IssuerAssignedID", inv.order_reference);

  // The delivery element is mandatory and is written even when there is no date to put into it.
  xmlNodePtr delivery = add(tx, t.ram, "ApplicableHeaderTradeDelivery");
  if (!inv.delivery_date.empty())
    date_102(t, add(delivery, t.ram, "ActualDeliverySupplyChainEvent"), "OccurrenceDateTime", inv.delivery_date);

  settlement(t, tx, inv);

  xmlChar* mem = nullptr;
  int size = 0;
  // The 1 asks for indented output. The buffer belongs to the library's allocator, so it is copied
  // into a string and released with xmlFree.
  xmlDocDumpFormatMemoryEnc(t.doc, &mem, &size, "UTF-8", 1);
  if (!mem) return {};
  std::string out(reinterpret_cast<const char*>(mem), size_t(size));
  xmlFree(mem);
  return out;
}

}  // namespace einvoice
