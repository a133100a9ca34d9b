// Opening the file set from its parameter file. Kept apart so that users
// of open_file_set_decl do not need the parameter-file reader.
#include "store/file_set.h"
#include "store/keyed_store_internal.h"

namespace store {

int open_file_set(const char* ctp_path) {
  FileSetDecl decl;
  int error_file = 0;
  if (int e = read_file_set(ctp_path, decl, error_file)) {
    if (ks::state().db) (void)close_file_set();  // the parameter file's error is the one to tell
    return ks::fail(e, error_file);
  }
  return open_file_set_decl(decl, DATABASE_NAME);
}

}  // namespace store
