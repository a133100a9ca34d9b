// The maintenance contract lists: each prints the contracts of its range
// that carry the marker asked for.
#include "lists_fixture.h"
#include "slots/wartung.h"

namespace lists_test {
namespace {

namespace w = slots::wartung;

// The base set-up runs first and the two contracts are added to what it prepared. They differ in
// key, customer, plant, marker and price, so each check can tell them apart.
class MaintenanceListsTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    contract("    1000001", "Meier", "Heizung Meier", "HZ", 120.0);
    contract("    2000002", "Schulz", "Aufzug Schulz", "AZ", 80.5);
  }
  // The contract number is cut from the key: position 5 of "    1000001" onwards gives "000001". A
  // key of fewer than five characters would make substr throw.
  static void contract(const std::string& key, const std::string& customer, const std::string& plant,
                       const std::string& marker, double price) {
    add(store::F_WARTUNG, {{w::SCHLUESSEL, key}, {w::VERTRAGSNR, key.substr(5)}, {w::KUNDENNAME, customer},
                           {w::ANLAGE, plant}, {w::ANLAGE_ORT, "12345 Ort"}, {w::KENNZEICHEN, marker},
                           {w::INFO1, "Filter tauschen"}},
        {{w::NETTOPREIS, price}});
  }
};

TEST_F(MaintenanceListsTest, EachTypePrintsItsContracts) {
  struct Case {
    int type;
    const char* title;  // nullptr: no head
    const char* line;   // a line of Meier's block
  };
  const Case cases[] = {
      {3, "16 Kunden - Wartungs - Liste", "    1000001   Meier"},
      {4, nullptr, "Heizung Meier"},
      {5, nullptr, "Vertrag : 000001  Kunde : Meier"},
      {6, "19 Wartungs - Rechnungen", "    1000001   Meier"},
  };
  // Each type must print both contracts. Types without a title must not show a page number either,
  // as they have no head to carry it.
  for (const Case& c : cases) {
    const std::string out = printout(c.type);
    EXPECT_EQ(last_run.records, 2) << c.type;
    EXPECT_NE(out.find(c.line), std::string::npos) << c.type << "\n" << out;
    EXPECT_NE(out.find("Schulz"), std::string::npos) << c.type << "\n" << out;
    if (c.title) {
      EXPECT_NE(out.find(c.title), std::string::npos) << c.type << "\n" << out;
    } else {
      EXPECT_EQ(out.find("Seite"), std::string::npos) << c.type << "\n" << out;
    }
  }
  // The work sheets: one contract per page, with its information lines.
  const std::vector<std::string> sheets = pages_of(printout(5));
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_NE(sheets[0].find("Heizung Meier"), std::string::npos);
  EXPECT_NE(sheets[0].find("Filter tauschen"), std::string::npos);
  EXPECT_NE(sheets[1].find("Aufzug Schulz"), std::string::npos);
  // The invoice list adds up the net prices.
  EXPECT_NE(printout(6).find("200.50\n"), std::string::npos);
}

// The filter is given with two trailing blanks and still has to find the marker "AZ", which
// belongs to Schulz.
TEST_F(MaintenanceListsTest, TheMarkerFilterAndTheRangeSelect) {
  lists::ListSelection s;
  s.filter = "AZ  ";
  std::string out = printout(3, s);
  EXPECT_EQ(last_run.records, 1);
  EXPECT_EQ(out.find("Meier"), std::string::npos) << out;
  // Without this the marker would still ask for Schulz while the range ends before him, and
  // nothing would be left to print.
  s = {};
  // The limit lies between the two keys and is no contract itself. Its four leading blanks match
  // those of the keys, so the text comparison works digit by digit. The total is then Meier's
  // 120.00 alone.
  s.last = "    1999999";
  out = printout(6, s);
  EXPECT_EQ(last_run.records, 1);
  EXPECT_EQ(out.find("Schulz"), std::string::npos) << out;
  EXPECT_NE(out.find("120.00\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace lists_test
