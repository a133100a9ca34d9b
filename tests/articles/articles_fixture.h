/*
 * Prepares two suppliers on top of the records fixture and gives the batch tests short ways to
 * store articles and their additional texts and to read them back. Writers build the record, add
 * it and flush the disk buffers, so a batch run starts from stored data. Readers go through the
 * shared working record of the article file, so each read replaces what the one before left there.
 * The first supplier is made the current one, which is the one the batch changes work on.
 */
#pragma once
// Articles, Jumbos and texts of two suppliers for the batch tools.
#include <string>

#include "../records/records_fixture.h"
#include "articles/batch_tools.h"
#include "slots/aartikel.h"
#include "slots/ajumbo.h"
#include "slots/aparams.h"
#include "slots/dimtext.h"
#include "slots/rabatt.h"
#include "slots/wgruppe.h"
#include "store/field_keys.h"

namespace articles_test {

using namespace records_test;
namespace A = slots::aartikel;

// A text blank padded (or cut) to n characters.
inline std::string pad(const std::string& s, size_t n) {
  // Cuts first and then fills: pad("A1", 5) gives "A1" and three blanks. Keys built by joining
  // fields need these exact widths.
  std::string t = s.substr(0, std::min(n, s.size()));
  t.resize(n, ' ');
  return t;
}

class ArticlesTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    add_supplier("00001", "Erster Lieferant");
    add_supplier("00002", "Zweiter Lieferant");
    current_supplier_is("00001");
  }

  // Clears the working record first, so no field of the article before slips into this one; `more`
  // sets further text slots. A failed ASSERT leaves only this helper, and the test goes on.
  static void article(const std::string& supplier, const std::string& nr, const std::string& text,
                      const std::string& kind = "", double net = 0,
                      std::initializer_list<std::pair<int, std::string>> more = {}) {
    clear_record(F_AARTIKEL);
    set_text(F_AARTIKEL, A::LIEFERANT, supplier);
    set_text(F_AARTIKEL, A::ARTIKELNR, nr);
    set_text(F_AARTIKEL, A::TEXT1, text);
    set_text(F_AARTIKEL, A::ART, kind);
    set_double(F_AARTIKEL, A::EK_NETTO, net);
    for (const auto& [slot, t] : more) set_text(F_AARTIKEL, slot, t);
    ASSERT_EQ(add_record(F_AARTIKEL, record_of(F_AARTIKEL)), 0) << nr;
    ASSERT_EQ(flush_disk_buffers(), 0);
  }
  // Reads an article into the working record; the store's result.
  static int read_article(const std::string& supplier, const std::string& nr) {
    // The record stays in the working record, so a test can change a field and rewrite it.
    return find(F_AARTIKEL, {{A::LIEFERANT, supplier}, {A::ARTIKELNR, nr}});
  }
  static std::string article_field(const std::string& supplier, const std::string& nr, int slot) {
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(read_article(supplier, nr), 0) << supplier << "/" << nr;
    return get_trimmed(F_AARTIKEL, slot);
  }
  static double article_number(const std::string& supplier, const std::string& nr, int slot) {
    EXPECT_EQ(read_article(supplier, nr), 0) << supplier << "/" << nr;
    return get_double(F_AARTIKEL, slot);
  }
  // The additional text of an article: its bytes after the key, or "" when none.
  static std::string text_of(const std::string& supplier, const std::string& nr) {
    std::string key = pad(supplier, 5) + pad(nr, 15);
    uint8_t fixed[WORK_RECORD_SIZE];
    // This read has to come first: the length and the variable part asked for below belong to the
    // record it found.
    if (read_by_fields(F_DIMTEXT, 1, {{slots::dimtext::SCHLUESSEL, key.data()}}, fixed) != 0) return "";
    int n = variable_record_length(F_DIMTEXT);
    std::string t(size_t(n), ' ');
    EXPECT_GE(read_variable_record(F_DIMTEXT, t.data(), n), 0);
    // The key takes 5 + 15 = 20 bytes, and the text starts right after it.
    return t.substr(20);
  }
  static void text(const std::string& supplier, const std::string& nr, const std::string& lines) {
    // Supplier and number are padded to the same widths that text_of uses for its key.
    std::string rec = pad(supplier, 5) + pad(nr, 15) + lines;
    ASSERT_EQ(add_variable_record(F_DIMTEXT, rec.data(), int(rec.size())), 0);
    ASSERT_EQ(flush_disk_buffers(), 0);
  }

  // A run with neither a stop question nor a failure callback set.
  static articles::RunControl quiet() { return {}; }
};

}  // namespace articles_test
