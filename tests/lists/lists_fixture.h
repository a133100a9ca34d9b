#pragma once
// Master records in a company directory and the printout of one list run
// captured as the text a printer would get (CR LF read back as '\n').
#include <string>
#include <vector>

#include "../articles/articles_fixture.h"
#include "lists/list_engine.h"
#include "lists/list_types.h"
#include "print/output_sink.h"
#include "slots/apers.h"
#include "ui/input.h"

namespace lists_test {

using namespace articles_test;

class ListsTest : public ArticlesTest {
 protected:
  void SetUp() override {
    ArticlesTest::SetUp();
    ui::set_today_source([] { return "05.03.26"; });
  }
  void TearDown() override {
    ui::set_today_source(nullptr);
    ArticlesTest::TearDown();
  }

  // The printout of list `type` over the selection, on paper.
  std::string printout(int type, lists::ListSelection s = {}) {
    lists::ListDefinition l;
    EXPECT_TRUE(lists::list_definition(type, l)) << type;
    return printout_of(l, s);
  }
  std::string printout_of(const lists::ListDefinition& l, lists::ListSelection s = {}) {
    (void)std::remove("DRUCKE.TXT");
    EXPECT_EQ(print::open_print_job(print::Device::DRUCKE_TXT, {}, print::PrinterCodes()), print::PRINT_OK);
    last_run = lists::print_list(l, s, {});
    EXPECT_EQ(print::close_print_job(), print::PRINT_OK);
    std::string bytes = dir.read_file("DRUCKE.TXT");
    // Line ends and form feeds stay as they are; the text between them is
    // shown as UTF-8.
    std::string text, run;
    for (char c : bytes) {
      if (c == '\r') continue;
      if (c == '\n' || c == '\f') {
        text += platform::cp437_to_utf8(run) + c;
        run.clear();
      } else {
        run += c;
      }
    }
    return text + platform::cp437_to_utf8(run);
  }

  static void stock_article(const std::string& nr, double stock, double net, int price_unit = 1) {
    clear_record(F_AARTIKEL);
    set_text(F_AARTIKEL, A::LIEFERANT, "00001");
    set_text(F_AARTIKEL, A::ARTIKELNR, nr);
    set_text(F_AARTIKEL, A::TEXT1, "Artikel " + nr);
    set_text(F_AARTIKEL, A::ART, "MAT");
    set_text(F_AARTIKEL, A::EINHEIT, "Stck");
    set_double(F_AARTIKEL, A::EK_NETTO, net);
    set_double(F_AARTIKEL, A::BESTAND, stock);
    set_int16(F_AARTIKEL, A::PREISEINHEIT, int16_t(price_unit));
    ASSERT_EQ(add_record(F_AARTIKEL, record_of(F_AARTIKEL)), 0) << nr;
    ASSERT_EQ(flush_disk_buffers(), 0);
  }

  static std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
      if (c == '\n') {
        out.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
  }
  static int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  }
  // Pages split at form feeds.
  static std::vector<std::string> pages_of(const std::string& text) {
    std::vector<std::string> pages(1);
    for (char c : text) {
      if (c == '\f') {
        pages.emplace_back();
      } else {
        pages.back() += c;
      }
    }
    if (pages.back().empty()) pages.pop_back();
    return pages;
  }

  lists::RunResult last_run;
};

}  // namespace lists_test
