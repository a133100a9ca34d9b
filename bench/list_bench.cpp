// The article list (long form) over a large article file, printed to a
// file (DRUCKE.TXT). A company directory is made from the delivered files;
// the list runs over `small` articles, then the file grows to `large` and
// the list runs again. The last line gives the ratio of the two run times
// (about large / small when the list is linear).
//
//   list_bench [--quick] [small large]
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "lists/list_engine.h"
#include "lists/list_types.h"
#include "master/record_lookup.h"
#include "platform/headless.h"
#include "platform/terminal.h"
#include "print/output_sink.h"
#include "slots/aartikel.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
namespace art = slots::aartikel;

void die(const char* what) {
  std::fprintf(stderr, "list_bench: %s (store error %d)\n", what, store::last_error());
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

void add_articles(long from, long to) {
  if (store::begin_batch() != 0) die("no batch");
  for (long i = from; i < to; ++i) {
    char number[24], text[64];
    std::snprintf(number, sizeof number, "%010ld", i);
    std::snprintf(text, sizeof text, "Artikel %ld", i);
    store::clear_record(store::F_AARTIKEL);
    store::set_text(store::F_AARTIKEL, art::LIEFERANT, "00001");
    store::set_text(store::F_AARTIKEL, art::ARTIKELNR, number);
    store::set_text(store::F_AARTIKEL, art::TEXT1, text);
    store::set_double(store::F_AARTIKEL, art::EK_NETTO, double(i % 1000) / 10.0);
    if (store::add_record(store::F_AARTIKEL, store::record_of(store::F_AARTIKEL)) != 0) die("add failed");
  }
  if (store::end_batch() != 0) die("commit failed");
}

double run_list(long expected, double& cpu) {
  lists::ListDefinition list;
  if (!lists::list_definition(10, list)) die("no article list");
  (void)std::remove("DRUCKE.TXT");
  auto t = Clock::now();
  cpu = cpu_seconds();
  if (print::open_print_job(print::Device::DRUCKE_TXT, {}, print::PrinterCodes()) != print::PRINT_OK) die("no job");
  lists::ListSelection all;
  all.key_slot = 1;  // by number, the whole file
  lists::RunResult r = lists::print_list(list, all, {});
  if (print::close_print_job() != print::PRINT_OK) die("not delivered");
  double s = seconds_since(t);
  cpu = cpu_seconds() - cpu;
  if (r.records != expected) {
    std::fprintf(stderr, "list_bench: %ld of %ld records listed\n", long(r.records), expected);
    die("list incomplete");
  }
  std::printf("list_%-8ld %9.2f s %12.0f records/s %6d pages  (CPU %.2f s)\n", expected, s, double(expected) / s,
              r.pages, cpu);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  long small = 100000, large = 1000000;
  int given = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) {
      small = 10000;
      large = 100000;
    } else if (given++ == 0) {
      small = std::max(1L, std::atol(argv[i]));
    } else {
      large = std::max(small, std::atol(argv[i]));
    }
  }
  std::string tmpl = (fs::temp_directory_path() / "list-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) die("no temporary directory");
  fs::path dir = tmpl;
  for (const auto& e : fs::directory_iterator(AUFTRAG_DELIVERED_DIR))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.') fs::copy_file(e.path(), dir / e.path().filename());
  fs::current_path(dir);
  platform::terminal_open_headless();
  platform::headless_reset();
  for (int f = 0; f < store::FILE_COUNT; ++f)
    if (store::load_dictionary(f) != 0) die("dictionary missing");
  if (store::open_file_set("AUFTRAG.CTP") != 0) die("open failed");
  // The current supplier as the status line would give it; the list walks
  // that supplier's articles.
  master::set_supplier_status({[] { return "00001"; }, [](const char*) {}});

  add_articles(0, small);
  double cpu_small = 0, cpu_large = 0;
  double t_small = run_list(small, cpu_small);
  add_articles(small, large);
  double t_large = run_list(large, cpu_large);
  if (store::close_file_set() != 0) die("close failed");
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir);
  std::printf("CPU time ratio %.2f\n", cpu_small > 0 ? cpu_large / cpu_small : 0.0);
  std::printf("ratio list_%ld/list_%ld=%.2f\n", large, small, t_small > 0 ? t_large / t_small : 0.0);
  return 0;
}
