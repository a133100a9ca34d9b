#pragma once
// Importing a supplier's DATANORM or ZVEH files from a folder into the
// articles, texts, product groups and discount groups of that supplier.
// No screen code: the screens watch the run through an ImportView.
#include <cstdint>
#include <string>
#include <vector>

#include "import/import_files.h"
#include "import/import_records.h"

namespace supplier_import {

struct ImportOptions {
  std::string supplier;  // supplier number, 5 characters
  std::string folder;
  bool skip_without_product_group = false;   // articles whose product group is not on file
  bool skip_without_discount_group = false;  // articles whose discount group is not on file
  importer::Encoding encoding = importer::Encoding::Auto;
  int batch_articles = 10000;  // articles per store transaction
};

struct ImportReport {
  int files = 0;
  uint64_t articles_new = 0, articles_changed = 0, articles_deleted = 0, supplements = 0;
  uint64_t article_texts = 0, text_modules = 0, product_groups = 0, discount_groups = 0;
  uint64_t prices = 0, labour_times = 0;
  uint64_t prices_skipped = 0;        // price blocks of articles not on file
  uint64_t labour_skipped = 0;        // labour times of articles not on file
  uint64_t supplements_skipped = 0;   // supplements of articles not on file
  uint64_t skipped_product_group = 0, skipped_discount_group = 0;
  uint64_t new_on_file = 0;           // "new" articles that were on file: stored as changes
  uint64_t missing_articles = 0;      // changes/deletes of articles not on file
  uint64_t write_errors = 0;          // store writes that failed
  uint64_t bad_records = 0;           // lines the reader could not take
  uint64_t other_records = 0;         // record kinds not imported
  uint64_t missing_texts = 0;         // long-text numbers without their text
  uint64_t texts_without_article = 0; // article texts whose article never came
  uint64_t lines_cut = 0;
  int errors = 0;                     // running number of the messages shown
  bool stopped = false;               // ended by the user
  bool no_files = false;
};

// An article as just stored, read from its record only when asked and
// only during the call that hands it over: a screen shows a few of the
// many articles it is told of.
class StoredArticle {
 public:
  explicit StoredArticle(double price) : price_(price) {}
  [[nodiscard]] std::string number() const;
  [[nodiscard]] std::string text1() const;
  [[nodiscard]] std::string text2() const;
  [[nodiscard]] double price() const { return price_; }  // the price of the record read
  [[nodiscard]] double net() const;                      // the net price as stored

 private:
  double price_;
};

class ImportView {
 public:
  virtual ~ImportView() = default;
  virtual void file_started(const importer::ImportFile& file) { (void)file; }
  // The file's header record (also a second one inside the file).
  virtual void header(const importer::HeaderRecord& header) { (void)header; }
  virtual void article(const StoredArticle& article) { (void)article; }
  virtual void text_module(const std::string& number) { (void)number; }
  // A numbered error or warning line (CP437).
  virtual void message(const std::string& line) { (void)line; }
  // Bytes done of all files, and the counters so far.
  virtual void progress(uint64_t done, uint64_t total, const ImportReport& report) {
    (void)done, (void)total, (void)report;
  }
  // Asked between articles: true ends the import (DATANORM) or the
  // chapter (ZVEH) there; what was imported stays.
  virtual bool stop_wanted() { return false; }
};

// Every DATANORM file in the folder: groups, texts, articles, prices,
// labour times.
ImportReport run_datanorm(const ImportOptions& options, ImportView& view);
// The ZVEH chapter files in the folder, chapter by chapter.
ImportReport run_zveh(const ImportOptions& options, ImportView& view);

}  // namespace supplier_import
