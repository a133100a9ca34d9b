// Opening the file set from its parameter file. Kept apart so that users
// of open_file_set_decl do not need the parameter-file reader.
#include "store/file_set.h"
#include "store/file_table.h"
#include "store/keyed_store_internal.h"

namespace store {

namespace {

const DataFileDecl* declared_file(const FileSetDecl& decl, int number) {
  for (const DataFileDecl& f : decl.files)
    if (f.file_number == number) return &f;
  return nullptr;
}

bool declares_key(const DataFileDecl& f, int key_no) {
  for (const KeyDecl& k : f.keys)
    if (k.key_number == key_no) return true;
  return false;
}

// Every data file the program addresses, with its keys, must be in the
// set; a file set of another version would otherwise open and fail at the
// first access. 0, or the missing file slot or key number.
int missing_program_file(const FileSetDecl& decl, int& missing) {
  for (int slot = 0; slot < FILE_COUNT; ++slot) {
    const DataFileDecl* f = declared_file(decl, slot);
    if (!f) {
      missing = slot;
      return ERR_FILE_SET_INCOMPLETE;
    }
    for (int key_slot = 1; key_slot <= 5; ++key_slot) {
      int key_no = key_number(slot, key_slot);
      if (key_no != 0 && !declares_key(*f, key_no)) {
        missing = key_no;
        return ERR_FILE_SET_INCOMPLETE;
      }
    }
  }
  return 0;
}

}  // namespace

int open_file_set(const char* ctp_path) {
  FileSetDecl decl;
  int error_file = 0;
  int e = read_file_set(ctp_path, decl, error_file);
  if (!e) e = missing_program_file(decl, error_file);
  if (e) {
    if (ks::state().db) (void)close_file_set();  // the old set goes whatever the new one holds
    return ks::fail(e, error_file);
  }
  return open_file_set_decl(decl, DATABASE_NAME);
}

}  // namespace store
