#include "supplier_import/import_run.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "import/record_reader.h"
#include "platform/clock.h"
#include "supplier_import/import_targets.h"

namespace supplier_import {

namespace {

// The counters are repainted by time, not by records: a screen update
// costs far more than a record, and records come at very different rates.
constexpr uint64_t CLOCK_EVERY = 64;  // records between looks at the clock
constexpr uint64_t REPAINT_MS = 40;

uint64_t total_size(const std::vector<importer::ImportFile>& files) {
  uint64_t total = 0;
  for (const importer::ImportFile& f : files) {
    std::error_code ec;
    uint64_t n = std::filesystem::file_size(f.path, ec);
    if (!ec) total += n;
  }
  return total;
}

// One file through its reader; `on_record` takes each record (and may
// take over its parts) and returns false to end the file there.
template <typename OnRecord>
void read_file(const importer::ImportFile& file, importer::FileKind kind, const ImportOptions& options,
               ImportReport& report, ImportView& view, uint64_t done_before, uint64_t total, OnRecord on_record) {
  importer::RecordReader reader;
  importer::ReaderOptions ro;
  ro.kind = kind;
  ro.encoding = options.encoding;
  if (int rc = reader.open(file.path, ro); rc != 0) {
    ++report.errors;
    view.message("Datei " + file.name + " nicht lesbar");
    return;
  }
  ++report.files;
  view.file_started(file);
  importer::Record record;
  uint64_t count = 0, shown_at = platform::millis();
  for (;;) {
    importer::ReadStatus status = reader.next(record);
    if (status == importer::ReadStatus::End) break;
    if (++count % CLOCK_EVERY == 0) {
      uint64_t now = platform::millis();
      if (now - shown_at >= REPAINT_MS) {
        shown_at = now;
        view.progress(done_before + reader.bytes_read(), total, report);
      }
    }
    if (status == importer::ReadStatus::Error) {
      ++report.bad_records;
      view.message(importer::describe(reader.error()));
      if (reader.error().code == importer::ErrorCode::ReadFailed) break;
      continue;
    }
    if (record.kind == importer::RecordKind::Header) view.header(record.header);
    if (!on_record(record)) break;
  }
  report.lines_cut += reader.lines_cut();
  view.progress(done_before + reader.file_size(), total, report);
}

// Every file of a run through `read_one`, which takes a file with the
// run's targets and returns false to end the run after it. The counters
// of bytes done go on by whole files.
template <typename ReadOne>
ImportReport run_files(const std::vector<importer::ImportFile>& files, const ImportOptions& options,
                       ImportView& view, ReadOne read_one) {
  ImportReport report;
  if (files.empty()) {
    report.no_files = true;
    return report;
  }
  uint64_t total = total_size(files), done = 0;
  ImportTargets targets(options, report, view);
  for (const importer::ImportFile& file : files) {
    bool go_on = read_one(file, targets, report, done, total);
    targets.end_of_file();
    std::error_code ec;
    uint64_t n = std::filesystem::file_size(file.path, ec);
    done += ec ? 0 : n;
    if (!go_on) break;
  }
  targets.finish();
  return report;
}

}  // namespace

ImportReport run_datanorm(const ImportOptions& options, ImportView& view) {
  using importer::RecordKind;
  auto read_one = [&](const importer::ImportFile& file, ImportTargets& targets, ImportReport& report, uint64_t done,
                      uint64_t total) {
    auto kind = file.role == importer::FileRole::LabourTimes ? importer::FileKind::Minutes : importer::FileKind::Datanorm;
    read_file(file, kind, options, report, view, done, total, [&](importer::Record& r) {
      // Articles, price lines and labour lines each start a unit: what came
      // before is whole, so the batch may be committed and the run stopped.
      if (r.kind == RecordKind::Article || r.kind == RecordKind::Withdrawal || r.kind == RecordKind::PriceChange ||
          r.kind == RecordKind::LabourTimes) {
        targets.article_boundary();
        if (view.stop_wanted()) {
          report.stopped = true;
          return false;
        }
      }
      switch (r.kind) {
        case RecordKind::Article: targets.article(r.article); break;
        case RecordKind::Supplement: targets.supplement(r.supplement); break;
        case RecordKind::Withdrawal: targets.withdrawal(r.withdrawal); break;
        case RecordKind::TextModule: targets.text_module(r.text); break;
        case RecordKind::ArticleText: targets.article_text(r.text); break;
        case RecordKind::PriceChange: targets.price_change(r.price_change); break;
        case RecordKind::ProductGroup: targets.product_group(r.product_group); break;
        case RecordKind::DiscountGroup: targets.discount_group(r.discount_group); break;
        case RecordKind::LabourTimes: targets.labour_times(r.labour_times); break;
        case RecordKind::Header: break;
        default: ++report.other_records; break;
      }
      return true;
    });
    return !report.stopped;
  };
  return run_files(importer::find_datanorm_files(options.folder), options, view, read_one);
}

ImportReport run_zveh(const ImportOptions& options, ImportView& view) {
  using importer::RecordKind;
  auto read_one = [&](const importer::ImportFile& file, ImportTargets& targets, ImportReport& report, uint64_t done,
                      uint64_t total) {
    std::optional<importer::ZvehArticleRecord> pending;
    std::vector<importer::TextLine> lines;
    auto flush = [&] {
      if (pending) targets.zveh_article(*pending, lines);
      pending.reset();
      lines.clear();
    };
    read_file(file, importer::FileKind::Zveh, options, report, view, done, total, [&](importer::Record& r) {
      switch (r.kind) {
        case RecordKind::ZvehArticle:
          flush();
          targets.article_boundary();
          if (view.stop_wanted()) {
            report.stopped = true;  // this chapter ends; the next one is read
            return false;
          }
          pending = r.zveh_article;
          break;
        case RecordKind::ZvehText:
          if (pending) lines.insert(lines.end(), r.text.lines.begin(), r.text.lines.end());
          break;
        case RecordKind::Header: break;
        default: ++report.other_records; break;
      }
      return true;
    });
    flush();
    return true;
  };
  return run_files(importer::find_zveh_files(options.folder), options, view, read_one);
}

}  // namespace supplier_import
