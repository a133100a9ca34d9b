#include "store/file_table.h"

namespace store {

namespace {
const char* const NAMES[FILE_TABLE_SIZE] = {
    "akunden", "aartikel", "ajumbo",  "apers",    "arebu",   "arttext", "aufdat",  "aparams",
    "langtext", "aufkalk", "aufjum",  "textparm", "auftext", "dimtext", "wgruppe", "rabatt",
    "termine",  "aliefer", "wartung", "wartext",  "kunpreis", "hilftext", "aufmat", "",
    "",         "",        "",        "",         "",        ""};

// Key numbers by file slot x 5 + key slot; the fifth article key sits in the
// entry that would be ajumbo's key slot 0.
const int KEY_NUMBERS[FILE_COUNT * 5 + 1] = {
    0, 24, 25, 26, 0,   // akunden
    0, 27, 28, 29, 30,  // aartikel
    31, 32, 33, 34, 0,  // ajumbo (entry 10 = aartikel key slot 5)
    0, 35, 0, 0, 0,     // apers
    0, 36, 37, 38, 0,   // arebu
    0, 39, 0, 0, 0,     // arttext
    0, 40, 41, 42, 0,   // aufdat
    0, 0, 0, 0, 0,      // aparams
    0, 43, 0, 0, 0,     // langtext
    0, 44, 0, 0, 0,     // aufkalk
    0, 45, 0, 0, 0,     // aufjum
    0, 0, 0, 0, 0,      // textparm
    0, 46, 0, 0, 0,     // auftext
    0, 47, 0, 0, 0,     // dimtext
    0, 48, 49, 0, 0,    // wgruppe
    0, 50, 0, 0, 0,     // rabatt
    0, 51, 52, 0, 0,    // termine
    0, 53, 54, 0, 0,    // aliefer
    0, 55, 56, 57, 0,   // wartung
    0, 58, 0, 0, 0,     // wartext
    0, 59, 60, 0, 0,    // kunpreis
    0, 61, 0, 0, 0,     // hilftext
    0, 62, 63, 0, 0,    // aufmat
    0};
}  // namespace

const char* file_name(int slot) { return slot >= 0 && slot < FILE_TABLE_SIZE ? NAMES[slot] : ""; }

int key_number(int slot, int key_slot) {
  if (slot < 0 || slot >= FILE_COUNT || key_slot < 1 || key_slot > 5) return 0;
  if (key_slot == 5) return slot == 1 ? KEY_NUMBERS[10] : 0;
  return KEY_NUMBERS[slot * 5 + key_slot];
}

}  // namespace store
