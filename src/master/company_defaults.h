#pragma once
// What a new company directory starts with: the delivered company
// parameters, text assignments and sample head, foot and reminder texts.
namespace master {

constexpr const char* DELIVERED_DEFAULTS_FILE = "VORGABEN.TXT";

// Run after the file set is open, before the company parameters are read.
// Only a directory without a company parameter record gets the defaults,
// in one transaction; a text that exists already is kept. The parameter
// record comes last, so after a failure the next start completes it.
// Returns the number of records and texts written, 0 when the company
// exists or nothing is delivered, -1 when the delivered file is damaged
// (nothing is written) or the store fails.
int import_company_defaults(const char* path = DELIVERED_DEFAULTS_FILE);

}  // namespace master
