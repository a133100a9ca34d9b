// Fuzz target: the dictionary loader. A refused image leaves the file
// without a dictionary; an accepted one binds only inside the working
// record, and every accessor on every slot stays there.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int FILE_SLOT = 4;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  int rc = store::bind_dictionary(FILE_SLOT, bytes);
  const store::FileDictionary& d = store::working_records().dict[FILE_SLOT];
  if (rc != 0) {
    if (d.loaded || !d.fields.empty()) __builtin_trap();
    return 0;
  }
  if (d.fields.size() > size_t(store::MAX_DESCRIPTORS)) __builtin_trap();
  const uint8_t* begin = store::record_of(FILE_SLOT);
  for (size_t slot = 0; slot < d.slot_ptr.size(); ++slot) {
    int s = int(slot);
    uint8_t* p = store::field_ptr(FILE_SLOT, s);
    if (!p) continue;
    if (p < begin || p >= begin + store::WORK_RECORD_SIZE) __builtin_trap();
    store::set_text(FILE_SLOT, s, store::get_text(FILE_SLOT, s));
    store::set_int16(FILE_SLOT, s, store::get_int16(FILE_SLOT, s));
    store::set_int32(FILE_SLOT, s, store::get_int32(FILE_SLOT, s));
    store::set_float(FILE_SLOT, s, store::get_float(FILE_SLOT, s));
    store::set_double(FILE_SLOT, s, store::get_double(FILE_SLOT, s));
    (void)store::text_empty(FILE_SLOT, s);
  }
  for (int k = 1; k <= 5; ++k)
    for (const auto& f : d.key_fields[k])
      if (f.data < begin || f.data + f.length > begin + store::WORK_RECORD_SIZE) __builtin_trap();
  store::release_dictionaries();
  return 0;
}
