#pragma once
// The measurement printouts wait in the spool file aufmass.dru until they
// are printed from the menu; the file goes only once the user says the
// printout is fine.
namespace print {

inline constexpr const char* AUFMASS_SPOOL_FILE = "aufmass.dru";

// The menu item "Aufmass(e) drucken (Blanko)". 0 when printed and
// confirmed, 1 when the file stays (not asked for, not confirmed, or the
// printer did not take it), -1 when there is no spool file.
int print_aufmass_spool(const char* path = AUFMASS_SPOOL_FILE);

}  // namespace print
