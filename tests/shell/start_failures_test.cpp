// What a failed start tells: sound data are never sent to the repair
// program, and every text fits the screen in code page 437.
#include "shell/start_failures.h"

#include <gtest/gtest.h>

#include "master/company_defaults.h"
#include "platform/cp437.h"

namespace {

// Each line ends in a newline, so a phrase searched for in the result is found only if it lies
// within one line of the text.
std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

// The length is counted after conversion, one byte for each column; in UTF-8 an umlaut would count
// twice. A character without a code of its own would not come back the same from the round trip.
void expect_fits_screen(const std::vector<std::string>& lines) {
  for (const auto& l : lines) {
    std::string cp = platform::utf8_to_cp437(l);
    EXPECT_LE(cp.size(), 79u) << l;
    EXPECT_EQ(platform::cp437_to_utf8(cp), l) << "not all in code page 437";
  }
}

TEST(StartFailures, EachCauseSaysWhatToDo) {
  using shell::StoreFailure;
  struct Case {
    StoreFailure failure;
    const char* says;
    bool repair;
  };
  // ERR_FILE_SET_INCOMPLETE stands here twice because the number picks the wording: 22 is reported
  // as a data file, with its name aufmat found from the number, and 63 as a key.
  const Case cases[] = {
      {{store::ERR_DATABASE, -1, "auftrag.db", {}}, "Datei: auftrag.db", true},
      {{103, 0, "", {}}, "Isam-Fehler #103 in Datei #0", true},
      {{store::ERR_READ_ONLY, -1, "/firma", {}}, "Keine Schreibrechte für /firma !", false},
      {{store::ERR_DISK_FULL, -1, "auftrag.db", {}}, "Kein Platz mehr auf dem Datenträger", false},
      {{store::ERR_NETWORK_FS, -1, ".", {}}, "Netzlaufwerk", false},
      {{store::ERR_RECORDS_CUT, 0, "akunden", {512, 440}},
       "Datei akunden: Sätze mit 512 Bytes gespeichert, AUFTRAG.CTP nennt 440 !", false},
      {{store::ERR_FILE_SET_INCOMPLETE, 22, "", {}}, "AUFTRAG.CTP enthält die Datei #22 nicht (aufmat) !", false},
      {{store::ERR_FILE_SET_INCOMPLETE, 63, "", {}}, "den Schlüssel #63 nicht", false},
      {{store::ERR_IO, -1, "auftrag.db", {}}, "Lese- oder Schreibfehler", false},
  };
  for (const Case& c : cases) {
    auto lines = shell::file_set_failure_lines(c.failure);
    std::string all = joined(lines);
    SCOPED_TRACE(all);
    EXPECT_NE(all.find(c.says), std::string::npos);
    // Checked in both directions: the word must appear where repair is true and must be absent
    // where it is false.
    EXPECT_EQ(all.find("Reparatur") != std::string::npos, c.repair);
    expect_fits_screen(lines);
  }
  // Names too long for the line are shortened at the front.
  auto lines = shell::file_set_failure_lines({store::ERR_READ_ONLY, -1, "/" + std::string(200, 'x'), {}});
  expect_fits_screen(lines);
}

TEST(StartFailures, MissingOrDamagedDefaultsAreNamed) {
  const shell::StoreFailure none{};
  EXPECT_NE(joined(shell::defaults_failure_lines(master::DEFAULTS_MISSING, none)).find("VORGABEN.TXT fehlt !"),
            std::string::npos);
  EXPECT_NE(joined(shell::defaults_failure_lines(master::DEFAULTS_DAMAGED, none)).find("sind beschädigt !"),
            std::string::npos);
  // The text for defaults that could not be stored takes its reason from the store failure passed
  // along, here the full disk.
  auto stored = shell::defaults_failure_lines(master::DEFAULTS_NOT_STORED, {store::ERR_DISK_FULL, -1, "auftrag.db", {}});
  EXPECT_NE(joined(stored).find("Kein Platz mehr"), std::string::npos);
  // Even with an empty store failure, each of the three codes has to give lines that fit.
  for (int rc : {master::DEFAULTS_MISSING, master::DEFAULTS_DAMAGED, master::DEFAULTS_NOT_STORED})
    expect_fits_screen(shell::defaults_failure_lines(rc, none));
}

}  // namespace
