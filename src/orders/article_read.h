#pragma once
// Reading articles and compositions for the lines of a document without
// disturbing the working records an editor holds: each read keeps the
// working record it found and gives the caller's back at the end.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "calc/order_document.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"

namespace orders {

// The working record of a file as it was, given back at the end.
class KeepWorkingRecord {
 public:
  explicit KeepWorkingRecord(int file);
  ~KeepWorkingRecord();
  KeepWorkingRecord(const KeepWorkingRecord&) = delete;
  KeepWorkingRecord& operator=(const KeepWorkingRecord&) = delete;

 private:
  int file_;
  uint8_t saved_[store::WORK_RECORD_SIZE];
};

// Reads into the working record of `file` by key slot 1; the store's result.
int read_into_working(int file, std::initializer_list<store::FieldValue> values);

// What a line takes from an article for its figures.
struct ArticleValues {
  float minutes = 0;
  float prices[5] = {};  // per unit: divided by the price unit above 1
  int16_t kind = calc::KIND_ITEM;
  bool per_jumbo = false;  // counted once per Jumbo position
};

// The article (number 15, supplier 5); 0 or the store's error.
int read_article(const char* number, const char* supplier, ArticleValues& out);

// The components of a Jumbo record, in order (18, blank ones included).
constexpr int JUMBO_COMPONENTS = 18;
struct JumboComponent {
  char number[15];    // an article number, or 'J' and a Jumbo number
  char supplier[5];
  double quantity = 0;
};
bool blank_component(const JumboComponent& c);
bool nested_jumbo(const JumboComponent& c);
// The components of the working record of ajumbo.
std::vector<JumboComponent> components_of_working_jumbo();
// The master record of Jumbo `number14` (14 characters) into the working
// record of ajumbo; 0 or the store's error.
int read_jumbo(const char* number14);

inline bool is_service_kind(int16_t kind) {
  return kind == calc::KIND_SERVICE || kind == calc::KIND_SERVICE + calc::KIND_ALTERNATIVE_OFFSET;
}
// Inside a Jumbo a service counts as an item.
inline int16_t kind_inside_jumbo(int16_t kind) { return is_service_kind(kind) ? int16_t(kind - 1) : kind; }
inline bool item_kind(int16_t kind) {
  return kind == calc::KIND_ITEM || kind == calc::KIND_ITEM + calc::KIND_ALTERNATIVE_OFFSET;
}

// A component taken into the service line of a Jumbo: `quantity` of it
// per Jumbo; an article counted once per Jumbo position adds its share of
// the whole position (the line's quantity is `multiplier` Jumbos).
void absorb_component(double prices[5], double& minutes, double quantity, const ArticleValues& a, double multiplier);

}  // namespace orders
