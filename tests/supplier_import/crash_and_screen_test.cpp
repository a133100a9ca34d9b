// An import killed in the middle leaves only whole articles with their
// texts; the DATANORM module on the headless screen from the supplier
// choice to the end report.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../input/input_fixture.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "shell/process_wiring.h"
#include "supplier_import/import_screens.h"
#include "supplier_import_fixture.h"
#include "ui/screen.h"

namespace import_test {

namespace {

std::string articles_with_texts(int n) {
  std::string file = v4_header();
  for (int i = 1; i <= n; ++i) {
    std::string no = std::to_string(100000 + i);
    file += "A;N;" + no + ";00;Artikel " + no + ";;1;0;Stk;00000100;;;;\r\n";
    file += "D;N;" + no + ";01;F;;Zeile 1 von " + no + ";02;F;;Zeile 2 von " + no + ";\r\n";
  }
  return file;
}

// Kills its own process in the middle of a batch, after an article was
// written and before its texts are.
struct KillingView : supplier_import::ImportView {
  int articles = 0;
  void article(const supplier_import::StoredArticle&) override {
    if (++articles == 1234) raise(SIGKILL);
  }
};

// The counters are repainted when time has passed, whatever the number of
// records, and once at the end of each file.
TEST_F(ImportTest, CountersAreRepaintedByTimeNotByRecords) {
  struct Counting : supplier_import::ImportView {
    int repaints = 0;
    void progress(uint64_t, uint64_t, const supplier_import::ImportReport&) override { ++repaints; }
  };
  write("DATANORM.001", articles_with_texts(640));  // with its header 1,281 records: 20 looks at the clock
  uint64_t now = 0, step = 0;
  platform::set_millis_source([&] { return now += step; });
  for (auto [ms, repaints] : {std::pair{0, 1}, {40, 21}, {20, 11}}) {
    step = uint64_t(ms);
    Counting view;
    (void)supplier_import::run_datanorm(options(), view);  // the counters are what is looked at
    EXPECT_EQ(view.repaints, repaints) << ms << " ms per look";
  }
  platform::set_millis_source(nullptr);
}

TEST_F(ImportTest, KilledImportLeavesWholeArticlesWithTheirTexts) {
  write("DATANORM.001", articles_with_texts(3000));
  ASSERT_EQ(store::close_file_set(), 0);
  pid_t child = fork();
  if (child == 0) {
    if (store::open_file_set("AUFTRAG.CTP") != 0) _exit(1);
    KillingView view;
    auto o = options();
    o.batch_articles = 100;
    (void)supplier_import::run_datanorm(o, view);
    _exit(2);  // not reached: the view kills the process first
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

  ASSERT_EQ(store::open_file_set("AUFTRAG.CTP"), 0);
  EXPECT_EQ(store::check_file_set(), 0);
  int articles = count(store::F_AARTIKEL);
  EXPECT_GT(articles, 0);
  EXPECT_LT(articles, 1234);
  EXPECT_EQ(count(store::F_DIMTEXT), articles);
  for (int i = 1; i <= articles; ++i) {
    std::string no = std::to_string(100000 + i);
    ASSERT_TRUE(article(no)) << no;
    EXPECT_EQ(text(art::TEXT1), "Artikel " + no);
    ASSERT_EQ(article_text(no), (std::vector<std::string>{"Zeile 1 von " + no, "Zeile 2 von " + no})) << no;
  }
}

// The module in the working directory of the company: the folder offered
// first is "." (nothing remembered yet).
class ImportScreen : public ImportTest {
 protected:
  void SetUp() override {
    shell::reset_process_state();
    platform::terminal_open_headless();
    platform::headless_reset();
    ImportTest::SetUp();
    shell::wire_module_hooks();
    folder = dir.path().string();
  }
  void TearDown() override {
    EXPECT_EQ(ui::window_depth(), 0) << "a window was left open";
    ui::reset_input_state();
    ImportTest::TearDown();
  }
};

using input_test::ENTER;
using input_test::ESC;
using input_test::F1;
using input_test::SNAP;

TEST_F(ImportScreen, RunsFromTheSupplierToTheReport) {
  write("DATANORM.001", articles_with_texts(2));
  input_test::Script script({ENTER, F1, SNAP, ENTER});
  supplier_import::import_datanorm();
  ASSERT_EQ(script.snapshots.size(), 1u);
  const std::string& screen = script.snapshots[0];
  EXPECT_NE(screen.find("Sanitaer Grosshandel"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Preisliste 2024"), std::string::npos) << screen;  // header text
  EXPECT_NE(screen.find("01.02.24"), std::string::npos) << screen;         // date of the data
  EXPECT_NE(screen.find("Artikel neu 2"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Übernahme beendet"), std::string::npos) << screen;
  EXPECT_TRUE(article("100002"));
  std::string remembered;
  EXPECT_EQ(store::read_store_note("import.datanorm.folder", remembered), 0);
  EXPECT_EQ(remembered, ".");
}

TEST_F(ImportScreen, EscAsksAndStops) {
  write("DATANORM.001", articles_with_texts(50));
  input_test::Script script({ENTER, F1, ESC, 'J', ENTER, SNAP, ENTER});
  supplier_import::import_datanorm();
  ASSERT_EQ(script.snapshots.size(), 1u);
  EXPECT_NE(script.snapshots[0].find("Abgebrochen"), std::string::npos) << script.snapshots[0];
  EXPECT_LT(count(store::F_AARTIKEL), 50);
}

TEST_F(ImportScreen, FolderWithoutFilesSaysSo) {
  input_test::Script script({ENTER, F1, SNAP, ENTER, ESC});
  supplier_import::import_datanorm();
  ASSERT_EQ(script.snapshots.size(), 1u);
  EXPECT_NE(script.snapshots[0].find("Keine DATANORM-Datei auf der Diskette !!!"), std::string::npos)
      << script.snapshots[0];
}

}  // namespace

}  // namespace import_test

namespace import_test {
namespace {

TEST_F(ImportScreen, ZvehShowsTheChapterAndReport) {
  write("ZVEHKFE.003", fixed({{0, "V"}, {1, "Kapitel drei"}}) + "\r\n" +
                           fixed({{0, "P"}, {1, "1234567"}, {8, "000045"}, {14, "000012345"}}) + "\r\n" +
                           fixed({{0, "T"}, {1, "Steckdose"}}) + "\r\n");
  write("ZVEHKFE.007", fixed({{0, "V"}, {1, "Kapitel sieben"}}) + "\r\n" +
                           fixed({{0, "P"}, {1, "7654321"}, {8, "000010"}, {14, "000000100"}}) + "\r\n");
  input_test::Script script({ENTER, F1, SNAP, ENTER});
  supplier_import::import_zveh();
  ASSERT_EQ(script.snapshots.size(), 1u);
  const std::string& screen = script.snapshots[0];
  EXPECT_NE(screen.find("Kapitel :   7"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Kapitel sieben"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Artikel neu 2"), std::string::npos) << screen;
  EXPECT_TRUE(article("1234567"));
  EXPECT_TRUE(article("7654321"));
}

}  // namespace
}  // namespace import_test
