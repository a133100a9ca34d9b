#pragma once
// The store side of an import: articles, their texts, text modules,
// product and discount groups, prices and labour times of one supplier,
// written in batches whose commits fall only between articles, so that an
// article and its texts are on file together or not at all.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "import/import_records.h"
#include "supplier_import/import_run.h"
#include "supplier_import/recent_texts.h"

namespace supplier_import {

class ImportTargets {
 public:
  ImportTargets(const ImportOptions& options, ImportReport& report, ImportView& view);
  ~ImportTargets();
  ImportTargets(const ImportTargets&) = delete;
  ImportTargets& operator=(const ImportTargets&) = delete;

  // Called before each article (or other record that stands alone): the
  // texts collected so far are stored, and a commit is made when the batch
  // is full. The point where an import may stop.
  void article_boundary();
  // The end of a file: collected texts stored, the batch committed.
  void end_of_file();
  // The end of the run: long texts still missing are counted.
  void finish();

  void article(const importer::ArticleRecord& a);
  void supplement(const importer::SupplementRecord& b);
  void withdrawal(const importer::WithdrawalRecord& w);
  // Their lines are taken over.
  void article_text(importer::TextRecord& t);
  void text_module(importer::TextRecord& t);
  void price_change(const importer::PriceChangeRecord& p);
  void product_group(const importer::ProductGroupRecord& g);
  void discount_group(const importer::DiscountGroupRecord& g);
  void labour_times(const importer::LabourTimesRecord& l);
  // A ZVEH article with the text lines that followed it.
  void zveh_article(const importer::ZvehArticleRecord& z, const std::vector<importer::TextLine>& lines);

  // A numbered message for the user.
  void error_message(const char* what, int error, int file);

 private:
  struct Collected {
    std::string key;
    importer::Action action = importer::Action::None;
    std::vector<importer::TextLine> lines;
    bool active = false;
    void start(const importer::TextRecord& t) {
      key = t.key;
      action = t.action;
      lines.clear();
      active = true;
    }
  };

  bool read_article(const std::string& number);
  bool article_on_file(const std::string& number);
  void new_article_record(const std::string& number);
  void apply_article_fields(const importer::ArticleRecord& a);
  bool group_checks(const importer::ArticleRecord& a);
  void store_changed_article(bool counted_new);
  void show_article(double price);
  const uint8_t* discount_group_image(std::string_view code);
  bool product_group_on_file(const std::string& code);
  void flush_article_text();
  void flush_text_module();
  void store_text(int file, const std::string& key, const std::vector<importer::TextLine>& lines);
  void delete_text(int file, const std::string& key);
  std::vector<importer::TextLine> resolve_inserts(const std::vector<importer::TextLine>& lines);
  void note_text_reference(const std::string& number);
  void write_failed(const char* what);
  void commit();

  ImportOptions options_;
  ImportReport& report_;
  ImportView& view_;
  std::string supplier_;  // 5 characters
  Collected article_text_, text_module_;
  int articles_in_batch_ = 0;
  uint64_t writes_in_batch_ = 0;
  bool batch_open_ = false;
  // By the four bytes of the group code.
  std::unordered_map<uint32_t, std::optional<std::vector<uint8_t>>> discount_groups_;
  // In front of it, the images asked for last (they stay where the map
  // keeps them until a group is stored anew).
  static constexpr int GROUP_HIT_BITS = 6;
  struct GroupHit {
    uint32_t code = 0;
    const uint8_t* image = nullptr;
    bool known = false;
  };
  std::array<GroupHit, size_t(1) << GROUP_HIT_BITS> group_hits_{};
  std::unordered_map<std::string, bool> product_groups_;
  // Long-text numbers named by articles whose text was not found yet, and
  // the texts written last (a text usually stands next to its article).
  std::unordered_set<std::string> pending_texts_;
  // Article texts stored before their article came.
  std::unordered_set<std::string> texts_waiting_;
  RecentTexts recent_texts_;
  std::string last_recent_;  // the number added last, known to be there
  std::string text_bytes_;  // the record of the text being stored
};

}  // namespace supplier_import
