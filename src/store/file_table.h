#pragma once
// The 23 data files by slot number, their names and key numbers.
namespace store {

constexpr int FILE_COUNT = 23;
constexpr int FILE_TABLE_SIZE = 30;

enum FileSlot {
  F_AKUNDEN = 0, F_AARTIKEL, F_AJUMBO, F_APERS, F_AREBU, F_ARTTEXT, F_AUFDAT, F_APARAMS,
  F_LANGTEXT, F_AUFKALK, F_AUFJUM, F_TEXTPARM, F_AUFTEXT, F_DIMTEXT, F_WGRUPPE, F_RABATT,
  F_TERMINE, F_ALIEFER, F_WARTUNG, F_WARTEXT, F_KUNPREIS, F_HILFTEXT, F_AUFMAT,
};

[[nodiscard]] const char* file_name(int slot);  // "" for the empty entries 23..29
// Store key number of key slot 1..4 (1..5 for aartikel) of a file; 0: none.
[[nodiscard]] int key_number(int slot, int key_slot);

}  // namespace store
