// The e-invoice as the print of an invoice leaves it: the customer's
// format chooses XRechnung beside the PDF or the ZUGFeRD PDF itself,
// missing data refuses the invoice before it gets a number, and the
// printed invoice carries its legal lines.
#include <gtest/gtest.h>

#include <filesystem>

#include "../input/input_fixture.h"
#include "../print/page_fixture.h"
#include "documents/order_store.h"
#include "einvoice/einvoice_data.h"
#include "einvoice/einvoice_print.h"
#include "einvoice/zugferd.h"
#include "einvoice_fixture.h"
#include "invoicing/invoice_numbers.h"
#include "invoicing/invoicing_state.h"
#include "layouts/document_print.h"
#include "slots/akunden.h"
#include "store/field_keys.h"

namespace einvoice_test {
namespace {

using namespace store;
namespace P = slots::aparams;
namespace K = slots::akunden;

// Each test here prints one stored order as an invoice and checks the files, the text and the
// invoice number that result. SetUp prepares the company parameters, saves the order and reads it
// back into loaded. A printing test stores the customer first, since his record decides the
// format, and then calls print_invoice. The output lands in the folder druck, which printed_files
// lists, or, for PrintedLegalLines, in a plain text file. The last test skips printing and reads
// only the company data.
class PrintedEinvoice : public page_test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    dir.write_file(print::PRINTER_TABLE_FILE, "LPT1 datei lpt1.prn\nLPT2 pdf druck\n");
    set_plain_document_parameters();
    set_text(F_APARAMS, P::ARCHITEKTENBELEG, "N");
    // This is the next number to be given out: a successful print shows it as 00/12/0500, and a
    // refused one must leave 000500 in the parameter file.
    set_text(F_APARAMS, P::RECHNUNGSNR, "000500");
    set_text(F_APARAMS, P::FIRMA1, "Musterfirma GmbH");
    // The seller's street, postcode and city are taken from this line, so the XRechnung test finds
    // the postcode 12345 here.
    set_text(F_APARAMS, P::ABSENDER, "Musterfirma GmbH - Musterstr. 1 - 12345 Musterstadt");
    set_text(F_APARAMS, P::UST_IDNR, "DE123456789");
    set_text(F_APARAMS, P::IBAN, "DE02 1203 0000 0000 2020 51");
    set_text(F_APARAMS, P::BIC, "BYLADEM1001");
    set_text(F_APARAMS, P::KONTAKT_NAME, "Erika Muster");
    set_text(F_APARAMS, P::KONTAKT_TELEFON, "0123 4567");
    set_text(F_APARAMS, P::KONTAKT_EMAIL, "rechnung@musterfirma.de");
    set_text(F_APARAMS, P::LOHNANTEIL, "J");
    // The parameters go to the file as well as into the working record, because a later test reads
    // the number back from the file.
    ASSERT_EQ(write_single_record(F_APARAMS), 0);
    documents::order_store_state().quiet = true;
    invoicing::install_print_hooks();
    einvoice::install_print_hooks();

    calc::OrderDocument d;
    d.header = order;
    // Six blanks without a terminator mean that the order has no invoice number yet, so the print
    // has to take one from the parameters.
    std::memset(d.header.invoice_number, ' ', 6);
    d.header.vat_percent = 19;
    d.header.keep_number = true;
    // The sums in the tests follow from this line: 1000.00 net, 200.00 of it labour, and 1190.00
    // with 19 % VAT. Changing the quantity changes those expected values too.
    d.lines.push_back(wash_basins(4, 4));
    calc::ensure_trailing_empty_line(d);
    ASSERT_EQ(documents::save_order(d), 0);
    // What gets printed is the header as the store returns it, not the one built above, so the
    // save and load are part of every print.
    ASSERT_EQ(documents::load_order(loaded, "123456"), 0);
  }
  void TearDown() override {
    layouts::reset_document_print_state();
    einvoice::reset_einvoice_state();
    PageTest::TearDown();
  }

  // The customer "  100" with the e-invoice fields given.
  void customer(const char* format, const char* email, const char* leitweg, const char* vat_id = "",
                const char* reverse = "N") {
    // Clearing first keeps fields that are not set below from carrying over values of an earlier
    // record.
    clear_record(F_AKUNDEN);
    // The number is right-aligned in five places; the e-invoice gives it without the blanks, as
    // 100.
    set_text(F_AKUNDEN, K::NUMMER, "  100");
    set_text(F_AKUNDEN, K::NAME, "Meier");
    set_text(F_AKUNDEN, K::STRASSE, "Hauptstraße 5"_cp);
    set_text(F_AKUNDEN, K::ORT, "54321 Beispielstadt");
    set_text(F_AKUNDEN, K::RECHNUNGSFORMAT, format);
    set_text(F_AKUNDEN, K::RECHNUNG_EMAIL, email);
    set_text(F_AKUNDEN, K::LEITWEG_ID, leitweg);
    set_text(F_AKUNDEN, K::UST_IDNR, vat_id);
    set_text(F_AKUNDEN, K::STEUERSCHULDNER, reverse);
    // The assertion returns from this helper without a value, which is why the helper has to be
    // void; a failure ends the helper and not the test that called it.
    ASSERT_EQ(add_record(F_AKUNDEN, record_of(F_AKUNDEN)), 0);
  }

  int print_invoice() {
    // The fixed date makes the printed dates repeatable. The object must live until print_document
    // has returned, so it needs a name and cannot be a temporary.
    invoicing::PrintDateScope dates("24.12.26");
    return layouts::print_document(loaded.header, 3);
  }
  // A missing folder gives an empty list, which the refused invoice relies on. Sorting puts the
  // .pdf before the .xml of the same stem, since a folder is listed in no fixed order.
  std::vector<std::filesystem::path> printed_files() const {
    std::vector<std::filesystem::path> v;
    if (std::filesystem::exists(dir.path() / "druck"))
      for (const auto& e : std::filesystem::directory_iterator(dir.path() / "druck")) v.push_back(e.path());
    std::sort(v.begin(), v.end());
    return v;
  }
  static std::string read(const std::filesystem::path& p) {
    std::string s;
    (void)print::read_whole_file(p.c_str(), s);
    return s;
  }

  // Filled by SetUp; print_invoice hands its header to the print.
  calc::OrderDocument loaded;
};

TEST_F(PrintedEinvoice, XRechnungIsWrittenBesideThePdfAndPasses) {
  customer("X", "eingang@beispielstadt.de", "04011000-12345-67");
  ASSERT_EQ(print_invoice(), layouts::DOCUMENT_PRINTED);
  std::vector<std::filesystem::path> files = printed_files();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].extension(), ".pdf");
  EXPECT_EQ(files[1].extension(), ".xml");
  // The equal stem is what ties the XML to its PDF for whoever receives both.
  EXPECT_EQ(files[0].stem(), files[1].stem());
  std::string xml = read(files[1]);
  Cii x(xml);
  ASSERT_TRUE(x.parsed());
  EXPECT_EQ(x.text("string(//rsm:ExchangedDocument/ram:ID)"), "00/12/0500");  // as the title prints it
  EXPECT_EQ(x.sum("DuePayableAmount"), "1190.00");
  EXPECT_EQ(x.text("string(//ram:SellerTradeParty/ram:PostalTradeAddress/ram:PostcodeCode)"), "12345");
  EXPECT_EQ(x.text("string(//ram:IBANID)"), "DE02120300000000202051");  // blanks of the form dropped
  // Skipping leaves the test at once, so it stands after all checks that need no validator; these
  // run on every machine.
  if (!validator_present()) GTEST_SKIP() << "no ../shared/einvoice/validate here: conformance not checked";
  std::string report;
  EXPECT_EQ(validate(xml, dir.path(), "printed", report), 0) << report;
}

TEST_F(PrintedEinvoice, ZugferdPdfHoldsTheXmlAndIsAWholePdf) {
  customer("Z", "buchhaltung@meier.de", "");
  ASSERT_EQ(print_invoice(), layouts::DOCUMENT_PRINTED);
  std::vector<std::filesystem::path> files = printed_files();
  ASSERT_EQ(files.size(), 1u);  // no temporary file left
  std::string pdf = read(files[0]);
  std::string xml = einvoice::extract_facturx(pdf);
  Cii x(xml);
  ASSERT_TRUE(x.parsed());
  EXPECT_EQ(x.text("string(//ram:GuidelineSpecifiedDocumentContextParameter/ram:ID)"), "urn:cen.eu:en16931:2017");
  EXPECT_EQ(x.text("string(//ram:BuyerReference)"), "100");  // no Leitweg-ID: the customer number
  EXPECT_NE(pdf.find("/AFRelationship /Alternative"), std::string::npos);
  EXPECT_NE(pdf.find("/GTS_PDFA1"), std::string::npos);
  EXPECT_NE(pdf.find("<pdfaid:part>3</pdfaid:part>"), std::string::npos);
  // The exit status is 0 only if qpdf runs and finds no fault, so the tool must be installed. The
  // quotes keep a path with blanks in one piece.
  std::string cmd = "qpdf --check '" + files[0].string() + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  // The page is still the printout.
  std::filesystem::path text = dir.path() / "page.txt";
  cmd = "pdftotext '" + files[0].string() + "' '" + text.string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // The word comes from the order's line, so finding it shows that embedding the XML has kept the
  // page's text.
  EXPECT_NE(read(text).find("Waschtisch"), std::string::npos);
  if (!validator_present()) GTEST_SKIP() << "no ../shared/einvoice/validate here: conformance not checked";
  std::string report;
  EXPECT_EQ(validate(xml, dir.path(), "embedded", report), 0) << report;
}

TEST_F(PrintedEinvoice, MissingDataIsNamedBeforeAnythingIsNumberedOrWritten) {
  customer("X", "", "");  // neither e-mail nor Leitweg-ID
  set_text(F_APARAMS, P::IBAN, "");
  // The empty IBAN is stored too, so that the print meets it even if it reads the parameters
  // again.
  ASSERT_EQ(write_single_record(F_APARAMS), 0);
  using namespace input_test;
  // Each SNAP keeps the screen with one message before the ESC after it closes that message.
  Script script({SNAP, ESC, SNAP, ESC, SNAP, ESC, ESC, ESC});
  EXPECT_EQ(print_invoice(), layouts::DOCUMENT_NOT_PRINTED);
  std::string shown;
  // The snapshots are joined so that the order of the messages does not matter; the count of three
  // below checks that each gap has its own message.
  for (const std::string& s : script.snapshots) shown += s;
  EXPECT_EQ(script.snapshots.size(), 3u);
  EXPECT_NE(shown.find("IBAN der Firma fehlt"), std::string::npos) << shown;
  EXPECT_NE(shown.find("E-Mail für Rechnungen des Kunden fehlt"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Leitweg-ID des Kunden fehlt"), std::string::npos) << shown;
  EXPECT_TRUE(printed_files().empty());
  // Reading the file again replaces the working record, so the check sees the stored number and
  // not a leftover in memory.
  ASSERT_EQ(read_single_record(F_APARAMS), 0);
  EXPECT_EQ(get_trimmed(F_APARAMS, P::RECHNUNGSNR), "000500");  // no number used up
}

class PrintedLegalLines : public PrintedEinvoice {
 protected:
  void SetUp() override {
    PrintedEinvoice::SetUp();
    // This has to follow the base SetUp, which writes a table with the PDF printer; here LPT2
    // becomes a text file that can be searched.
    dir.write_file(print::PRINTER_TABLE_FILE, "LPT1 datei lpt1.prn\nLPT2 datei lpt2.prn\n");
  }
  std::string paper() {
    EXPECT_EQ(print_invoice(), layouts::DOCUMENT_PRINTED);
    // The printer file is in code page 437, while the expected texts are UTF-8; without the
    // conversion no text with an umlaut would match.
    return platform::cp437_to_utf8(read(dir.path() / "lpt2.prn"));
  }
};

TEST_F(PrintedLegalLines, ReverseChargeWithoutVatWithTheNoteAndBothVatIds) {
  customer("P", "", "", "DE987654321", "J");
  std::string p = paper();
  EXPECT_NE(p.find("USt-IdNr.: DE123456789"), std::string::npos) << p;
  EXPECT_NE(p.find("Leistungsdatum: 24.12.26"), std::string::npos) << p;
  EXPECT_NE(p.find("Steuerschuldnerschaft des Leistungsempfängers (§ 13b UStG)"), std::string::npos) << p;
  EXPECT_NE(p.find("USt-IdNr. des Leistungsempfängers: DE987654321"), std::string::npos) << p;
  EXPECT_NE(p.find("0.00 % Mehrwertsteuer"), std::string::npos) << p;
  size_t total = p.find("Rechnungsbetrag");
  ASSERT_NE(total, std::string::npos);
  // Rechnungsbetrag has 15 letters, so the first non-blank after it must be where 1000.00 EUR
  // begins. An amount such as 11000.00 would fail, as its match starts one place later. The net
  // sum is the total because no VAT is added.
  EXPECT_EQ(p.find("1000.00 EUR", total), p.find_first_not_of(' ', total + 15)) << p;
  EXPECT_EQ(p.find("35a"), std::string::npos);
}

TEST_F(PrintedLegalLines, PrivateCustomerSeesTheLabourShareAndTheDutyToKeep) {
  // No VAT number and the default N for reverse charge make this the private customer.
  customer("P", "", "");
  std::string p = paper();
  // 4 × 50.00 labour at 19 %.
  EXPECT_NE(p.find("Enthaltene Lohnkosten (§ 35a EStG): netto 200.00, MwSt 38.00, brutto 238.00"), std::string::npos)
      << p;
  EXPECT_NE(p.find("zwei Jahre auf (§ 14b UStG)"), std::string::npos);
  EXPECT_NE(p.find("19.00 % Mehrwertsteuer"), std::string::npos);
}

// A customer stored before the e-invoice fields existed: the upgrade
// pads the record with zero bytes, which read as empty fields.
TEST_F(PrintedEinvoice, ACustomerFromBeforeTheUpgradeIsInvoicedOnPaperAsBefore) {
  clear_record(F_AKUNDEN);
  set_text(F_AKUNDEN, K::NUMMER, "  100");
  set_text(F_AKUNDEN, K::NAME, "Meier");
  // The zeros are set last and start at byte 512, so the number before them survives and the
  // customer is still found. The helper customer is not used, as it would fill the new fields with
  // text.
  std::memset(record_of(F_AKUNDEN) + 512, 0, size_t(record_length(F_AKUNDEN) - 512));
  ASSERT_EQ(add_record(F_AKUNDEN, record_of(F_AKUNDEN)), 0);
  bool found = false;
  einvoice::CustomerData c = einvoice::customer_data("  100", found);
  ASSERT_TRUE(found);
  EXPECT_EQ(c.format, einvoice::Format::PAPER);
  EXPECT_FALSE(c.reverse_charge);
  EXPECT_TRUE(c.buyer.email.empty() && c.buyer.vat_id.empty() && c.buyer_reference.empty());
  ASSERT_EQ(print_invoice(), layouts::DOCUMENT_PRINTED);
  std::vector<std::filesystem::path> files = printed_files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].extension(), ".pdf");
  // Paper means that no e-invoice is made: the printer still delivers its PDF, but without an XML
  // inside.
  EXPECT_TRUE(einvoice::extract_facturx(read(files[0])).empty());
}

// The line is split at a middle dot, a comma or a hyphen with blanks around it, so Max-Planck-Str.
// 7 stays whole. The last part gives postcode and city, the one before it the street: Ringweg 2,
// 80331 München yields Ringweg 2, 80331 and München.
TEST_F(PrintedEinvoice, TheCompanysAddressComesFromTheReturnAddressLine) {
  struct {
    const char* sender;
    const char* street;
    const char* postcode;
    const char* city;
  } table[] = {
      {"Musterfirma Haustechnik · Musterstraße 1 · 12345 Musterstadt", "Musterstraße 1", "12345", "Musterstadt"},
      {"Max-Planck-Bau GmbH - Max-Planck-Str. 7 - 01067 Dresden", "Max-Planck-Str. 7", "01067", "Dresden"},
      {"Meier, Ringweg 2, 80331 München", "Ringweg 2", "80331", "München"},
      {"Meier Haustechnik", "", "", "Musterstadt"},  // no parts: the place of the dated line
  };
  // Only the row without parts may show this place; in the others the city of the address line
  // wins.
  set_text(F_APARAMS, P::ORT, "Musterstadt");
  for (const auto& t : table) {
    // Setting the working record is enough, as company_data reads the line from there; nothing is
    // written to the file between rows.
    set_text(F_APARAMS, P::ABSENDER, platform::utf8_to_cp437(t.sender));
    einvoice::CompanyData c = einvoice::company_data();
    EXPECT_EQ(c.seller.street, t.street) << t.sender;
    EXPECT_EQ(c.seller.postcode, t.postcode) << t.sender;
    EXPECT_EQ(c.seller.city, t.city) << t.sender;
  }
}

}  // namespace
}  // namespace einvoice_test
