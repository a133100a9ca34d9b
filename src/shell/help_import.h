#pragma once
// Brings the delivered help texts into the help text file.
namespace shell {

constexpr const char* DELIVERED_HELP_FILE = "HILFE.TXT";
// Where earlier versions kept the record of imported texts; it is taken
// over into the database once when it describes it, then removed.
constexpr const char* LEGACY_HELP_IMPORT_RECORD = "HILFE.IMP";

// Run after the file set is open. Adds every delivered text that is not in
// the file yet and replaces texts that are still exactly as delivered by a
// newer delivered version; a text the user has edited or deleted stays as it
// is. Texts and the record of what was imported are one transaction.
// Returns the number of texts added or replaced, or -1 on a store error
// (texts written before it count as delivered ones at the next start).
int import_help_texts(const char* delivered = DELIVERED_HELP_FILE,
                      const char* legacy_record = LEGACY_HELP_IMPORT_RECORD);

}  // namespace shell
