/*
 * Turns a failed store call or a failed import of the company defaults into German lines for the
 * screen. The store's error details are first copied into a StoreFailure; file_set_failure_lines
 * then picks the text by error code, and defaults_failure_lines embeds those same lines when
 * storing was what failed. Nothing is shown or ended here, the lines are only built and returned.
 */
#include "shell/start_failures.h"

#include <cstdio>

#include "master/company_defaults.h"
#include "store/file_table.h"

namespace shell {

namespace {

// Takes two numbers in every case; a format with one placeholder is given 0 as the second, which
// is ignored. Text beyond 95 bytes is cut.
std::string format(const char* fmt, int a, int b) {
  char buf[96];
  std::snprintf(buf, sizeof buf, fmt, a, b);
  return buf;
}

// At most what fits into a line beside its label.
std::string shown(const std::string& name) { return name.size() > 50 ? "..." + name.substr(name.size() - 47) : name; }

const char* const SAME_PROGRAM = "Bitte die AUFTRAG.CTP einspielen, die zu diesem Programm gehört.";

}  // namespace

// Filled by position, so the order of these calls must match the order of the fields in
// StoreFailure.
StoreFailure last_store_failure() {
  return {store::last_error(), store::last_error_file(), store::last_error_name(), store::last_length_conflict()};
}

std::vector<std::string> file_set_failure_lines(const StoreFailure& f) {
  std::vector<std::string> l{format("Isam-Fehler #%d in Datei #%d", f.error, f.file)};
  switch (f.error) {
    case store::ERR_READ_ONLY:
      l.push_back("Keine Schreibrechte für " + shown(f.name) + " !");
      l.push_back("Die Daten sind unverändert. Bitte dem Benutzer Schreibrechte für das");
      l.push_back("Firmenverzeichnis und seine Dateien geben und das Programm neu starten.");
      break;
    case store::ERR_DISK_FULL:
      l.push_back("Kein Platz mehr auf dem Datenträger von " + shown(f.name) + " !");
      l.push_back("Die Daten sind unverändert. Bitte Platz auf dem Datenträger schaffen");
      l.push_back("und das Programm neu starten.");
      break;
    case store::ERR_NETWORK_FS:
      l.push_back("Das Firmenverzeichnis liegt auf einem Netzlaufwerk (NFS, SMB o. ä.) !");
      l.push_back("Dort halten die Satzsperren nicht: zwei Arbeitsplätze können die Daten");
      l.push_back("zerstören. Bitte das Firmenverzeichnis auf eine Platte dieses Rechners");
      l.push_back("legen; jeder Arbeitsplatz startet das Programm dort (z. B. über ssh).");
      break;
    case store::ERR_RECORDS_CUT:
      // The one case that reads `lengths`: with 200 bytes stored and 180 declared, converting
      // would cut 20 bytes from a record.
      l.push_back("Datei " + shown(f.name) +
                  format(": Sätze mit %d Bytes gespeichert, AUFTRAG.CTP nennt %d !", f.lengths.stored,
                         f.lengths.declared));
      l.push_back("Die Umstellung würde Daten abschneiden; es wurde nichts geändert.");
      l.push_back(SAME_PROGRAM);
      break;
    case store::ERR_FILE_SET_INCOMPLETE:
      // Here `file` has two meanings: below FILE_COUNT it is a file number and has a name, from
      // FILE_COUNT on it is the number of a key and is printed alone.
      if (f.file < store::FILE_COUNT)
        l.push_back(format("AUFTRAG.CTP enthält die Datei #%d nicht", f.file, 0) + " (" + store::file_name(f.file) +
                    ") !");
      else
        l.push_back(format("AUFTRAG.CTP enthält den Schlüssel #%d nicht !", f.file, 0));
      l.push_back(SAME_PROGRAM);
      break;
    case store::ERR_IO:
      l.push_back("Lese- oder Schreibfehler des Datenträgers !");
      l.push_back("Bitte den Datenträger prüfen lassen und das Programm neu starten.");
      if (!f.name.empty()) l.push_back("Datei: " + shown(f.name));
      break;
    // Every code without a case of its own ends here and sends the user to the repair program, so
    // an error that leaves the data sound needs its own case above.
    default:
      l.push_back("Bitte das Reparatur-Programm anwählen !");
      // A database that is not ours or is damaged: say which file it is.
      if (!f.name.empty()) l.push_back("Datei: " + shown(f.name));
      break;
  }
  return l;
}

std::vector<std::string> defaults_failure_lines(int result, const StoreFailure& store) {
  const std::string file = master::DELIVERED_DEFAULTS_FILE;
  std::vector<std::string> l;
  // Only this result uses `store`: the cause, including its error number line, goes between the
  // headline and the closing advice.
  if (result == master::DEFAULTS_NOT_STORED) {
    l.push_back("Die Vorgaben der neuen Firma konnten nicht gespeichert werden !");
    std::vector<std::string> why = file_set_failure_lines(store);
    l.insert(l.end(), why.begin(), why.end());
    l.push_back("Der nächste Start übernimmt die Vorgaben.");
    return l;
  }
  // Any result other than DEFAULTS_NOT_STORED and DEFAULTS_MISSING is reported as a damaged file,
  // so a new result code needs its own branch.
  l.push_back(result == master::DEFAULTS_MISSING ? "Keine Vorgaben für die neue Firma: " + file + " fehlt !"
                                                 : "Die Vorgaben für die neue Firma (" + file + ") sind beschädigt !");
  l.push_back("Es wurde nichts gespeichert. Bitte " + file + " aus den gelieferten Dateien");
  l.push_back("in das Firmenverzeichnis kopieren; der nächste Start übernimmt die Vorgaben.");
  return l;
}

}  // namespace shell
