#pragma once
// What a new company directory starts with: the delivered company
// parameters, text assignments and sample head, foot and reminder texts.
namespace master {

constexpr const char* DELIVERED_DEFAULTS_FILE = "VORGABEN.TXT";

// Failures of a new company's import. The company parameter record is then
// not written, so the next start imports again.
constexpr int DEFAULTS_DAMAGED = -1;     // the delivered file is damaged: nothing written
constexpr int DEFAULTS_MISSING = -2;     // no delivered file: nothing written
constexpr int DEFAULTS_NOT_STORED = -3;  // the store failed (`store_error` tells why)

// Run after the file set is open, before the company parameters are read.
// Only a directory without a company parameter record gets the defaults,
// in one transaction; a text that exists already is kept. The parameter
// record comes last, so after a failure the next start completes it.
// Returns the number of records and texts written, 0 when the company
// exists, or one of the failures above.
int import_company_defaults(const char* path = DELIVERED_DEFAULTS_FILE, int* store_error = nullptr);

}  // namespace master
