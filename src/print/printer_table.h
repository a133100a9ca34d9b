#pragma once
// The printer table DRUCKER.TAB in the company directory: where each of
// the printer devices LPT1, LPT2, LPT3 and PRN sends its jobs. One line a
// device, "#" starts a comment:
//   LPT1  pdf        druck          one PDF file a job in directory druck/
//   LPT2  datei      LPT2.PRN       printer bytes appended to a file
//   LPT3  lp         buero          printer bytes to print queue "buero"
//   PRN   lp-pdf     buero          the job as PDF to print queue "buero"
// Paths are relative to the company directory (or absolute, as the user
// configured them); a ".." component is refused, so a path never leads
// anywhere the user did not write. Queue names are letters, digits and
// "_", "-", "." only and never start with "-"; a queue is started with an
// argument vector, never through a shell.
#include <string>
#include <string_view>
#include <vector>

namespace print {

enum class TargetKind { PDF_DIRECTORY, BYTE_FILE, QUEUE_BYTES, QUEUE_PDF };

struct PrinterTarget {
  TargetKind kind = TargetKind::PDF_DIRECTORY;
  std::string where;  // directory, file or queue name
};

constexpr int TABLE_DEVICES = 4;  // LPT1, LPT2, LPT3, PRN
struct PrinterTable {
  PrinterTarget target[TABLE_DEVICES];
  PrinterTable();  // the default of a new company: PDF files in druck/
};

inline constexpr const char* PRINTER_TABLE_FILE = "DRUCKER.TAB";
inline constexpr const char* DEFAULT_PDF_DIRECTORY = "druck";

// Index of LPT1/LPT2/LPT3/PRN in PrinterTable::target, or -1.
int table_index(std::string_view device_name);
const char* target_kind_word(TargetKind kind);  // "pdf", "datei", "lp", "lp-pdf"

// Validation of one target; empty when sound, else the reason (German).
std::string check_target(const PrinterTarget& target);
bool safe_queue_name(std::string_view name);
bool safe_path(std::string_view path);

// Parses the text of a table. Devices the text does not name keep their
// default. Returns false and sets `error` ("Zeile 3: ...") on the first bad
// line; `table` then holds the lines before it.
bool parse_printer_table(std::string_view text, PrinterTable& table, std::string& error);
std::string format_printer_table(const PrinterTable& table);

// Reads DRUCKER.TAB from the working directory; a missing file gives the
// default, which is written for the user to adapt when the directory can be
// written to. The text is UTF-8, and so are the error texts. Returns false with `error` set when the file is
// unreadable or has a bad line.
bool load_printer_table(PrinterTable& table, std::string& error,
                        const char* path = PRINTER_TABLE_FILE);
// Writes the table (through a temporary file and rename); false with
// `error` set on a write failure.
bool save_printer_table(const PrinterTable& table, std::string& error,
                        const char* path = PRINTER_TABLE_FILE);

}  // namespace print
