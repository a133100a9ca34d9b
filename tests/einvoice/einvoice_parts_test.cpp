// The pieces under the e-invoice: unit codes, text and file names from
// outside input, and the data each format requires.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "einvoice/cii_writer.h"
#include "einvoice/einvoice_data.h"
#include "einvoice/einvoice_print.h"
#include "einvoice/unit_codes.h"
#include "einvoice_fixture.h"
#include "print/form_files.h"
#include "platform/cp437.h"

namespace einvoice_test {
namespace {

// Checks the helpers under the e-invoice one by one, without printing a document: unit lookup and
// the company's unit file, cleaning of texts and file names, the completeness check before
// writing, and the writing itself. Most tests compare small inputs with exact results. The last
// one works on real files and on the module's shared state, which holds the last error and the
// last written path, so it cleans up both at its end.
TEST(UnitCodes, TypedUnitsFindTheirCodeTheCompanyTableFirst) {
  // Stck is given EA here to show that the company's entry wins over the built-in H87, which stk
  // still gets. Kis has no usable code and must fall back to C62 like an unknown unit.
  const std::vector<einvoice::UnitCode> company = {{"Stck", "EA"}, {"Rol", "RL"}, {"Kis", "bad"}};
  struct {
    const char* unit;
    const char* code;
  } table[] = {{"Stck", "EA"},   {"stk", "H87"},   {"St.", "H87"},  {" m ", "MTR"}, {"m\xFD", "MTK"}, {"qm", "MTK"},
               {"Std", "HUR"},   {"PSCH", "LS"},   {"Rol", "RL"},   {"kg", "KGM"},  {"Kis", "C62"},   {"", "C62"},
               {"Fass", "C62"}};
  // The pairs also cover spelling: blanks around " m " are ignored, and stk and PSCH are found
  // whatever their case. An empty unit gives C62.
  for (const auto& t : table) EXPECT_EQ(einvoice::unit_code_of(t.unit, company), t.code) << t.unit;
}

TEST(UnitCodes, TheCompanyFileKeepsGoodLinesAndNamesTheBadOnes) {
  std::vector<int> bad;
  auto units = einvoice::parse_unit_table("# Einheit Code\nRolle RO\r\nSack  BG  # Zement\nKarton\nEimer bj\n\nKst C62\n", &bad);
  // Fatal, because the entries are indexed below.
  ASSERT_EQ(units.size(), 2u);  // "Rolle" is five characters: longer than a line's unit
  EXPECT_EQ(units[0].unit, "Sack");
  EXPECT_EQ(units[0].code, "BG");
  EXPECT_EQ(units[1].unit, "Kst");
  EXPECT_EQ(bad, (std::vector<int>{2, 4, 5}));
}

TEST(OutsideInput, TextsXmlCannotCarryAreDroppedAndFileNamesStayInTheirDirectory) {
  // The literal is split because B and C are hex digits and would be read as part of the escape
  // before them. Tab and line feed stay, as XML allows them; 01 and 1F go, leaving six of the
  // eight bytes.
  EXPECT_EQ(einvoice::xml_safe_text(std::string("A\x01" "B\x1F" "C\tD\n", 8)), "ABC\tD\n");
  EXPECT_EQ(einvoice::xml_safe_text("Stra\xC3\x9F" "e \xFF" "x"), "Straße x");  // a stray byte is no character
  einvoice::Invoice inv;
  inv.number = "1<2>&\"3\x02";
  inv.lines.push_back({});
  std::string xml = einvoice::write_cii(inv, einvoice::Format::XRECHNUNG);
  Cii x(xml);
  ASSERT_TRUE(x.parsed());
  // The control character is gone, while the markup characters were escaped on writing and read
  // back unchanged.
  EXPECT_EQ(x.text("string(//rsm:ExchangedDocument/ram:ID)"), "1<2>&\"3");
  // Each dot and slash becomes an underscore: the six characters of ../../ give six, and the slash
  // before passwd one more. No separator is left that could lead out of the directory.
  EXPECT_EQ(einvoice::safe_file_part("../../etc/passwd"), "______etc_passwd");
  EXPECT_EQ(einvoice::safe_file_part("R-0012_a"), "R-0012_a");
  // An empty part gets a fixed word, so a file name never ends up without one.
  EXPECT_EQ(einvoice::safe_file_part(""), "Rechnung");
}

TEST(RequiredData, EachFormatNamesWhatItLacks) {
  using einvoice::Format;
  struct Case {
    const char* name;
    Format format;
    std::function<void(einvoice::CompanyData&, einvoice::CustomerData&)> change;
    // In the order missing_data returns them, since they are compared by index.
    std::vector<std::string> missing;  // the start of each message
  };
  // Each change starts from complete data and spoils or removes something. Paper needs neither
  // IBAN nor e-mail, yet a VAT ID that is present is still checked there, as DE with eight digits
  // shows. The IBAN ending in 052 differs by one digit from the valid one, which is enough to
  // break its check digits. In the last case only the company's VAT ID is cleared, because
  // test_customer sets none for the customer.
  const std::vector<Case> cases = {
      {"complete", Format::XRECHNUNG, [](auto&, auto&) {}, {}},
      {"paper needs nothing", Format::PAPER, [](auto& co, auto& cu) { co.iban.clear(); cu.buyer.email.clear(); }, {}},
      {"no IBAN", Format::ZUGFERD, [](auto& co, auto&) { co.iban.clear(); }, {"IBAN der Firma fehlt"}},
      {"IBAN with a typing error", Format::XRECHNUNG, [](auto& co, auto&) { co.iban = "DE02120300000000202052"; },
       {"IBAN der Firma ist ungültig"}},
      {"IBAN with a letter where digits belong", Format::XRECHNUNG, [](auto& co, auto&) { co.iban = "DEX2120300000000202051"; },
       {"IBAN der Firma ist ungültig"}},
      {"German VAT ID of eight digits", Format::PAPER, [](auto& co, auto&) { co.seller.vat_id = "DE12345678"; },
       {"USt-IdNr. der Firma ist ungültig"}},
      {"Austrian VAT ID of the customer", Format::PAPER,
       [](auto&, auto& cu) { cu.reverse_charge = true; cu.buyer.vat_id = "ATU12345678"; }, {}},
      {"e-mail without a domain", Format::ZUGFERD, [](auto&, auto& cu) { cu.buyer.email = "meier@localhost"; },
       {"E-Mail für Rechnungen des Kunden ist ungültig"}},
      {"company e-mail with a blank", Format::XRECHNUNG, [](auto& co, auto&) { co.seller.email = "info @firma.de"; },
       {"E-Mail der Firma ist ungültig"}},
      {"foreign IBAN", Format::XRECHNUNG, [](auto& co, auto&) { co.iban = "GB29NWBK60161331926819"; }, {}},
      {"neither VAT ID nor tax number", Format::XRECHNUNG,
       [](auto& co, auto&) { co.seller.vat_id.clear(); co.seller.tax_number.clear(); }, {"USt-IdNr. oder Steuernummer"}},
      {"tax number is enough", Format::XRECHNUNG, [](auto& co, auto&) { co.seller.vat_id.clear(); }, {}},
      {"no contact e-mail", Format::XRECHNUNG, [](auto& co, auto&) { co.seller.email.clear(); }, {"Ansprechpartner"}},
      {"authority without Leitweg-ID", Format::XRECHNUNG, [](auto&, auto& cu) { cu.buyer_reference.clear(); },
       {"Leitweg-ID"}},
      {"ZUGFeRD goes without Leitweg-ID", Format::ZUGFERD, [](auto&, auto& cu) { cu.buyer_reference.clear(); }, {}},
      {"no e-mail of the customer", Format::ZUGFERD, [](auto&, auto& cu) { cu.buyer.email.clear(); },
       {"E-Mail für Rechnungen"}},
      {"reverse charge on paper needs both VAT IDs", Format::PAPER,
       [](auto& co, auto& cu) { cu.reverse_charge = true; co.seller.vat_id.clear(); },
       {"USt-IdNr. des Kunden", "USt-IdNr. der Firma"}},
  };
  for (const Case& c : cases) {
    // Fresh copies for each case, so one change cannot leak into the next.
    einvoice::CompanyData company = test_company();
    einvoice::CustomerData customer = test_customer();
    customer.format = c.format;
    c.change(company, customer);
    std::vector<std::string> got = einvoice::missing_data(company, customer);
    // Fatal, because the loop below uses the same index for both lists.
    ASSERT_EQ(got.size(), c.missing.size()) << c.name;
    // The messages are in code page 437 and the expected texts in UTF-8, so they are converted
    // first. Finding the text at position 0 means the message starts with it.
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_EQ(platform::cp437_to_utf8(got[i]).rfind(c.missing[i], 0), 0u) << c.name << ": " << got[i];
  }
}

TEST(WritingFiles, AFailureLeavesWhatWasThereAndSaysWhy) {
  einvoice::Invoice inv;
  inv.number = "00/12/0500";
  inv.lines.push_back({});
  // The process number keeps test runs going on at the same time out of each other's directory.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("einvoice_write_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // No such directory: nothing written, the cause named.
  EXPECT_EQ(einvoice::write_einvoice(inv, einvoice::Format::XRECHNUNG, (dir / "fehlt" / "R.pdf").string(), dir.string()), -1);
  // The path passed in ended in R.pdf; the message names R.xml, the file that was to be written
  // beside it.
  EXPECT_NE(einvoice::einvoice_state().last_error.find("fehlt/R.xml"), std::string::npos);
  // A "PDF" that is none stays as it was, and no temporary file is left.
  std::filesystem::path pdf = dir / "R.pdf";
  // The unnamed stream closes at the end of this statement, so the content is on disk before
  // write_einvoice opens the file.
  std::ofstream(pdf, std::ios::binary) << "kein PDF";
  EXPECT_EQ(einvoice::write_einvoice(inv, einvoice::Format::ZUGFERD, pdf.string(), dir.string()), -1);
  std::string kept;
  ASSERT_TRUE(print::read_whole_file(pdf.c_str(), kept));
  EXPECT_EQ(kept, "kein PDF");
  // Without a PDF the XML goes into the directory under a safe name.
  EXPECT_EQ(einvoice::write_einvoice(inv, einvoice::Format::XRECHNUNG, "", dir.string()), 0);
  // The slashes of 00/12/0500 became underscores; left as they were, they would name
  // subdirectories.
  EXPECT_EQ(einvoice::einvoice_state().last_written, (dir / "Rechnung-00_12_0500.xml").string());
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    EXPECT_NE(e.path().extension(), ".tmp");
    ++files;
  }
  // Just R.pdf and the XML of the last call; the two failed calls added nothing.
  EXPECT_EQ(files, 2u);
  std::filesystem::remove_all(dir);
  // The state outlives this test, so the error and path set here are cleared for whatever runs
  // next.
  einvoice::reset_einvoice_state();
}

}  // namespace
}  // namespace einvoice_test
