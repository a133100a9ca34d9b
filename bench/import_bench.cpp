// DATANORM 4 import throughput: a generated delivery of articles, each
// with its long text before it and a price in its record, a tenth of them
// repriced in a price file; imported into a fresh company. Compared with a
// bulk add_record of the same article records without any parsing, in the
// same batch size and flushed to disk at the end as the import is. Prints articles/s, peak memory, and as the last line
// the ratio of the two throughputs.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "slots/aartikel.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "supplier_import/import_run.h"

namespace {

namespace fs = std::filesystem;
namespace art = slots::aartikel;
using Clock = std::chrono::steady_clock;

constexpr int BATCH = 10000;  // the import's own batch size

[[noreturn]] void die(const char* what) {
  std::fprintf(stderr, "import_bench: %s (store error %d in %d)\n", what, store::last_error(), store::last_error_file());
  std::exit(1);
}

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// CPU seconds of this process (user and system): on a loaded machine a
// steadier figure than the wall clock.
double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peak_kib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

std::string v4_header() {
  std::string h(128, ' ');
  h[0] = 'V';
  h.replace(2, 6, "010224");
  h.replace(8, 20, "Bench Grosshandel");
  h.replace(123, 5, "04EUR");
  return h + "\r\n";
}

std::string number_of(long i) {
  char b[24];
  std::snprintf(b, sizeof b, "%09ld", i);
  return b;
}

void generate(const fs::path& folder, long n) {
  std::ofstream out(folder / "DATANORM.001", std::ios::binary);
  out << v4_header();
  char line[512];
  for (long i = 0; i < n; ++i) {
    std::string no = number_of(i);
    std::snprintf(line, sizeof line, "T;N;%08ld;;1;;Langtext zu Artikel %s;2;;zweite Zeile;\r\n", i, no.c_str());
    out << line;
    std::snprintf(line, sizeof line, "A;N;%s;00;Kupferrohr %ld mm;hart;1;%d;Stk;%08ld;R%02ld;W%02ld;%08ld;\r\n",
                  no.c_str(), i % 100, int(i % 3), 1000 + i % 90000, i % 50, i % 20, i);
    out << line;
  }
  std::ofstream prices(folder / "DATPREIS.001", std::ios::binary);
  prices << v4_header();
  for (long i = 0; i + 30 <= n; i += 30) {
    std::snprintf(line, sizeof line, "P;A;%s;1;%08ld;;;;;;;%s;2;%08ld;;;;;;;%s;1;%08ld;1;1500;;;;;\r\n",
                  number_of(i).c_str(), 2000 + i % 5000, number_of(i + 10).c_str(), 1500 + i % 5000,
                  number_of(i + 20).c_str(), 3000 + i % 5000);
    prices << line;
  }
}

fs::path company(const char* name) {
  std::string tmpl = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) die("no temporary directory");
  fs::path dir = tmpl;
  for (const auto& e : fs::directory_iterator(AUFTRAG_DELIVERED_DIR))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.') fs::copy_file(e.path(), dir / e.path().filename());
  return dir;
}

void open_company(const fs::path& dir) {
  fs::current_path(dir);
  if (store::open_file_set("AUFTRAG.CTP") != 0) die("open failed");
}

// The same article records as the import makes, added without parsing,
// committed in the same batches and flushed at the end as the import is.
[[gnu::noinline]] double bulk_add(long n) {
  auto t = Clock::now();
  if (store::begin_batch() != 0) die("batch");
  for (long i = 0; i < n; ++i) {
    store::clear_record(store::F_AARTIKEL);
    store::set_text(store::F_AARTIKEL, art::LIEFERANT, "00001");
    store::set_text(store::F_AARTIKEL, art::ARTIKELNR, number_of(i));
    store::set_text(store::F_AARTIKEL, art::TEXT1, "Kupferrohr " + std::to_string(i % 100) + " mm");
    store::set_text(store::F_AARTIKEL, art::TEXT2, "hart");
    store::set_text(store::F_AARTIKEL, art::EINHEIT, "Stk");
    store::set_int16(store::F_AARTIKEL, art::PREISEINHEIT, 1);
    store::set_double(store::F_AARTIKEL, art::LISTENPREIS, double(1000 + i % 90000) / 100);
    char code[24];
    std::snprintf(code, sizeof code, "R%02ld", i % 50);
    store::set_text(store::F_AARTIKEL, art::RABATTGRUPPE, code);
    std::snprintf(code, sizeof code, "W%02ld", i % 20);
    store::set_text(store::F_AARTIKEL, art::WARENGRUPPE, code);
    if (store::add_record(store::F_AARTIKEL, store::record_of(store::F_AARTIKEL)) != 0) die("add failed");
    if ((i + 1) % BATCH == 0 && (store::end_batch() != 0 || store::begin_batch() != 0)) die("commit failed");
  }
  if (store::end_batch() != 0) die("commit failed");
  // The import ends with this flush too: both are timed until what they
  // stored is on disk.
  if (store::flush_disk_buffers() != 0) die("flush failed");
  return seconds_since(t);
}

}  // namespace

int main(int argc, char** argv) {
  long n = 1000000;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) n = 100000;
    else n = std::max(1000L, std::atol(argv[i]));
  }
  fs::path import_dir = company("import-bench"), bulk_dir = company("import-bench-bulk");
  fs::current_path(import_dir);
  for (int f = 0; f < store::FILE_COUNT; ++f)
    if (store::load_dictionary(f) != 0) die("dictionary missing");
  fs::path folder = import_dir / "lieferung";
  fs::create_directory(folder);
  auto t = Clock::now();
  generate(folder, n);
  uint64_t bytes = fs::file_size(folder / "DATANORM.001") + fs::file_size(folder / "DATPREIS.001");
  std::printf("%ld articles with long texts and prices, %.1f MB of DATANORM 4 (generated in %.2f s)\n", n,
              double(bytes) / 1e6, seconds_since(t));

  open_company(import_dir);
  supplier_import::ImportOptions options;
  options.supplier = "00001";
  options.folder = folder.string();
  options.batch_articles = BATCH;
  supplier_import::ImportView view;
  t = Clock::now();
  double cpu = cpu_seconds();
  supplier_import::ImportReport r = supplier_import::run_datanorm(options, view);
  double import = seconds_since(t), import_cpu = cpu_seconds() - cpu;
  if (r.articles_new != uint64_t(n) || r.text_modules != uint64_t(n) || r.write_errors || r.bad_records)
    die("import incomplete");
  if (store::close_file_set() != 0) die("close failed");
  long after_import = peak_kib();

  open_company(bulk_dir);
  cpu = cpu_seconds();
  double bulk = bulk_add(n), bulk_cpu = cpu_seconds() - cpu;
  if (store::close_file_set() != 0) die("close failed");

  double import_rate = double(n) / import, bulk_rate = double(n) / bulk;
  std::printf("%-28s %9.2f s %10.0f articles/s  (CPU %.2f s, %.1f us/article)\n", "bulk add_record", bulk, bulk_rate,
              bulk_cpu, bulk_cpu * 1e6 / double(n));
  std::printf("%-28s %9.2f s %10.0f articles/s  (CPU %.2f s, %.1f us/article; %llu texts, %llu price changes)\n",
              "import", import, import_rate, import_cpu, import_cpu * 1e6 / double(n),
              (unsigned long long)r.text_modules, (unsigned long long)r.prices);
  std::printf("peak memory of the import %ld KiB (of the whole run %ld KiB)\n", after_import, peak_kib());
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(import_dir);
  fs::remove_all(bulk_dir);
  std::printf("ratio import/bulk_add=%.2f\n", import_rate / bulk_rate);
  return 0;
}
