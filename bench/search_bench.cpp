// The keyword search (F8) on a large article file against a bare walk of
// the same index. A company directory is made from the delivered files
// with `records` articles of one supplier; their texts are two common
// words and a number, and a rare word stands in 10 of them, spread over
// the index. Measured on the headless screen, until the list is usable
// (it then takes Enter at once):
//   scan     every entry of the article text index, nothing else done
//   rare     the rare word: the whole index is walked for its few hits
//   missing  a word in no text: the whole index, then no list
//   common   a word in every eighth text: the list fills at once
// The last line gives rare search / scan.
//
//   search_bench [--quick] [records]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "master/record_lookup.h"
#include "platform/headless.h"
#include "platform/terminal.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int TEXT_KEY_SLOT = 2;
constexpr int ARTICLE_NUMBER = 0, ARTICLE_TEXT = 1, ARTICLE_SUPPLIER = 30;
constexpr int RARE_HITS = 10;

void die(const char* what) {
  std::fprintf(stderr, "search_bench: %s (store error %d)\n", what, store::last_error());
  std::exit(1);
}

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void add_articles(long n) {
  const char* words[] = {"Schraube", "Mutter", "Duebel", "Nagel", "Scheibe", "Winkel", "Kabel", "Muffe"};
  std::mt19937_64 rng(20261223);
  if (store::begin_batch() != 0) die("no batch");
  for (long i = 0; i < n; ++i) {
    char text[64], number[24];
    const char* second = i % (n / RARE_HITS) == n / RARE_HITS / 2 ? "Zapfwelle" : words[rng() % 8];
    std::snprintf(text, sizeof text, "%s %s %08llx", words[rng() % 8], second, (unsigned long long)(rng() & 0xffffffff));
    std::snprintf(number, sizeof number, "%ld", i);
    store::clear_record(store::F_AARTIKEL);
    store::set_text(store::F_AARTIKEL, ARTICLE_SUPPLIER, "00001");
    store::set_text(store::F_AARTIKEL, ARTICLE_NUMBER, number);
    store::set_text(store::F_AARTIKEL, ARTICLE_TEXT, text);
    if (store::add_record(store::F_AARTIKEL, store::record_of(store::F_AARTIKEL)) != 0) die("add failed");
  }
  if (store::end_batch() != 0) die("commit failed");
}

double bare_scan(long& entries) {
  auto t = Clock::now();
  store::IndexWalk walk(store::key_number(store::F_AARTIKEL, TEXT_KEY_SLOT));
  walk.start(nullptr, true);
  uint8_t key[store::KEY_BUFFER_SIZE];
  entries = 0;
  while (walk.step(key) > 0) ++entries;
  return seconds_since(t);
}

// The search as F8 in the article form runs it; the list takes Enter as
// soon as it waits for a key.
double keyword_search(const char* word, int& rc) {
  store::clear_record(store::F_AARTIKEL);
  store::set_text(store::F_AARTIKEL, ARTICLE_TEXT, word);
  auto t = Clock::now();
  rc = master::keyword_search(store::F_AARTIKEL, TEXT_KEY_SLOT, int(std::strlen(word)));
  return seconds_since(t);
}

}  // namespace

int main(int argc, char** argv) {
  long n = 1000000;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) n = 200000;
    else n = std::max(long(RARE_HITS) * 2, std::atol(argv[i]));
  }
  std::string tmpl = (fs::temp_directory_path() / "search-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) die("no temporary directory");
  fs::path dir = tmpl;
  for (const auto& e : fs::directory_iterator(AUFTRAG_DELIVERED_DIR))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.') fs::copy_file(e.path(), dir / e.path().filename());
  fs::current_path(dir);

  platform::terminal_open_headless();
  platform::headless_reset();
  platform::set_idle_hook([] {
    platform::push_char(13);
    return true;
  });
  for (int f = 0; f < store::FILE_COUNT; ++f)
    if (store::load_dictionary(f) != 0) die("dictionary missing");
  if (store::open_file_set("AUFTRAG.CTP") != 0) die("open failed");

  std::printf("%ld articles, keyword search over the article text index\n", n);
  auto t = Clock::now();
  add_articles(n);
  std::printf("%-10s %9.2f s\n", "fill", seconds_since(t));
  if (store::close_file_set() != 0) die("close failed");
  t = Clock::now();
  if (store::open_file_set("AUFTRAG.CTP") != 0) die("open failed");
  std::printf("%-10s %9.2f ms\n", "open", seconds_since(t) * 1000);

  long entries = 0;
  bare_scan(entries);  // once to warm the cache, like the searches after it
  double scan = bare_scan(entries);
  if (entries != n) die("scan incomplete");
  int rc_rare = 0, rc_missing = 0, rc_common = 0;
  double rare = keyword_search("zapfwelle", rc_rare);
  double missing = keyword_search("quirl", rc_missing);
  double common = keyword_search("winkel", rc_common);
  if (rc_rare != 0 || rc_common != 0) die("a word that is there was not found");
  if (rc_missing != store::ERR_NOT_FOUND) die("a missing word was found");
  std::printf("%-10s %9.3f s  (%ld entries)\n", "scan", scan, entries);
  std::printf("%-10s %9.3f s  (%d hits)\n", "rare", rare, RARE_HITS);
  std::printf("%-10s %9.3f s\n", "missing", missing);
  std::printf("%-10s %9.3f s\n", "common", common);

  if (store::close_file_set() != 0) die("the file set did not close");
  fs::current_path(dir.parent_path());
  std::error_code ec;
  fs::remove_all(dir, ec);
  std::printf("ratio search/scan=%.2f\n", rare / scan);
  return 0;
}
