#pragma once
// Why the start cannot go on, and what the user is to do: the lines shown
// before the program ends (UTF-8; the screen code converts them).
#include <string>
#include <vector>

#include "store/keyed_store.h"

namespace shell {

struct StoreFailure {
  int error = 0;
  int file = 0;
  std::string name;  // the file or directory concerned, may be empty
  store::LengthConflict lengths;
};

// The store's failure as it stands after a failed store call.
StoreFailure last_store_failure();

// A failure to open the file set. A damaged database sends the user to the
// repair program; a directory without write access, a full disk or a
// network drive hold sound data and each says what to do instead.
std::vector<std::string> file_set_failure_lines(const StoreFailure& f);

// A new company whose delivered defaults could not be taken (a result
// below 0 of import_company_defaults); `store` is used for a store failure.
std::vector<std::string> defaults_failure_lines(int result, const StoreFailure& store);

}  // namespace shell
