// The print preview on screen, and failed deliveries: reported with the
// device named, never counted as printed.
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sstream>
#include <string>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "print/output_sink.h"
#include "print/print_fixture.h"
#include "print/print_internal.h"

namespace {

using namespace print;

void print_numbered_pages(int pages, int lines) {
  for (int p = 1; p <= pages; ++p) {
    for (int l = 1; l <= lines; ++l) {
      char text[120];
      std::snprintf(text, sizeof text, "     Seite %d Zeile %02d%60s|\n", p, l, "");
      out_text(text);
    }
    out_form_feed();
  }
}

TEST_F(PrintTest, ViewerShowsThePagesAndScrolls) {
  platform::push_text("vorher");
  platform::headless_reset();
  ASSERT_EQ(open_print_job(Device::CON, {"Angebot", "000123", ""}, bold_title_codes()), PRINT_OK);
  out_control(2);
  out_text("     Angebot\n");
  out_control(3);
  print_numbered_pages(3, 30);
  std::vector<std::string> seen;
  uint8_t title_attr = 0, body_attr = 0;
  int step = 0;
  const uint8_t keys[] = {platform::SCAN_PGDN, platform::SCAN_DOWN, platform::SCAN_END, platform::SCAN_RIGHT,
                          platform::SCAN_HOME};
  platform::set_idle_hook([&] {
    seen.push_back(platform::screen_text());
    if (step == 0) {
      title_attr = platform::screen_attr(1, 5);
      body_attr = platform::screen_attr(2, 5);
    }
    if (step < int(sizeof keys)) platform::push_scan(keys[step]);
    else platform::push_char(0x1B);
    ++step;
    return step <= int(sizeof keys) + 1;
  });
  ASSERT_EQ(close_print_job(), PRINT_OK);
  EXPECT_EQ(last_delivery(), "CON");
  ASSERT_EQ(seen.size(), 6u);
  auto row = [&](size_t screen, int r) {
    std::stringstream s(seen[screen]);
    std::string line;
    for (int i = 0; i <= r; ++i) std::getline(s, line);
    return line;
  };
  EXPECT_NE(row(0, 0).find("Seite 1"), std::string::npos) << seen[0];
  EXPECT_EQ(row(0, 1).rfind("     Angebot", 0), 0u) << seen[0];
  EXPECT_NE(row(0, 24).find("Seite 1 von 3"), std::string::npos) << seen[0];
  EXPECT_NE(row(0, 24).find("Angebot"), std::string::npos);
  // PgDn: 24 lines on (the page rule, the title and 22 lines before).
  EXPECT_EQ(row(1, 0).rfind("     Seite 1 Zeile 23", 0), 0u) << seen[1];
  EXPECT_EQ(row(2, 0).rfind("     Seite 1 Zeile 24", 0), 0u) << seen[2];
  // End: the last line of the last page at the bottom.
  EXPECT_EQ(row(3, 23).rfind("     Seite 3 Zeile 30", 0), 0u) << seen[3];
  EXPECT_NE(row(3, 24).find("Seite 3 von 3"), std::string::npos);
  // Right: on until the end of the widest line (82 columns) is in view.
  EXPECT_EQ(row(4, 23).rfind("   Seite 3 Zeile 30", 0), 0u) << seen[4];
  EXPECT_EQ(row(4, 23).back(), '|') << seen[4];
  EXPECT_NE(row(5, 0).find("Seite 1"), std::string::npos) << seen[5];
  // Bold print is shown brighter than the rest.
  EXPECT_NE(title_attr, body_attr) << "the bold title is shown brighter";
}

TEST_F(PrintTest, ViewerGivesTheScreenBack) {
  std::string before = platform::screen_text();
  ASSERT_EQ(open_print_job(Device::CON, {}, PrinterCodes{}), PRINT_OK);
  out_text("Hallo\n\f");
  platform::push_char(0x1B);
  ASSERT_EQ(close_print_job(), PRINT_OK);
  EXPECT_EQ(platform::screen_text(), before);
}

TEST_F(PrintTest, FailedDeliveryIsReportedAndNotPrinted) {
  // A PDF folder that cannot be made (a file is in the way), a disk that is
  // full, a file in a directory that does not exist.
  dir.write_file("blockiert", "ich bin eine Datei");
  write_table("LPT1 pdf blockiert\nLPT2 datei /dev/full\nLPT3 datei fehlt/lpt3.prn\n");
  struct Case {
    Device device;
    const char* named;
  } cases[] = {{Device::LPT1, "\"LPT1\""}, {Device::LPT2, "\"LPT2\""}, {Device::LPT3, "\"LPT3\""}};
  for (const Case& c : cases) {
    ASSERT_EQ(open_print_job(c.device, {"Rechnung", "1", ""}, PrinterCodes{}), PRINT_OK);
    out_text("Rechnung\n\f");
    bool named = false;
    platform::set_idle_hook([&] {
      named = platform::screen_contains(std::string("Fehler auf Einheit ") + c.named);
      platform::push_char('A');
      return true;
    });
    EXPECT_EQ(close_print_job(), PRINT_FAILED) << c.named;
    EXPECT_TRUE(named) << c.named << "\n" << platform::screen_text();
    platform::set_idle_hook(nullptr);
  }
  EXPECT_EQ(last_delivery(), "");
  EXPECT_EQ(dir.read_file("blockiert"), "ich bin eine Datei");
  EXPECT_FALSE(testenv::fs::exists(dir.path() / "fehlt"));
}

TEST_F(PrintTest, RetryAfterAFailedAppendLeavesOneWholeJob) {
  write_table("LPT1 datei aus/lpt1.prn\n");
  ASSERT_EQ(open_print_job(Device::LPT1, {}, PrinterCodes{}), PRINT_OK);
  out_text("neu\n");
  platform::set_idle_hook([&] {
    // The user "fixes the printer" before answering: the folder is back.
    testenv::fs::create_directory(dir.path() / "aus");
    platform::push_char('W');
    return true;
  });
  EXPECT_EQ(close_print_job(), PRINT_OK);
  EXPECT_EQ(dir.read_file("aus/lpt1.prn"), "neu\r\n");
}

TEST_F(PrintTest, CancelledJobShowsNothingButKeepsPrinterBytes) {
  write_table("LPT2 datei lpt2.prn\n");
  ASSERT_EQ(open_print_job(Device::LPT1, {"Angebot", "", ""}, PrinterCodes{}), PRINT_OK);
  out_text("halb\n");
  EXPECT_EQ(close_print_job(false), PRINT_CANCELLED);
  EXPECT_FALSE(testenv::fs::exists(dir.path() / "druck")) << "no PDF of a cancelled job";
  ASSERT_EQ(open_print_job(Device::LPT2, {}, PrinterCodes{}), PRINT_OK);
  out_text("halb\n");
  EXPECT_EQ(close_print_job(false), PRINT_CANCELLED);
  EXPECT_EQ(dir.read_file("lpt2.prn"), "halb\r\n") << "what a printer was sent stays sent";
}

}  // namespace

namespace {

// A write that stops part-way (here: the file size limit, as a full disk
// would) leaves the file as it was before the job.
TEST_F(PrintTest, AppendThatFailsPartWayIsTakenBack) {
  dir.write_file("lpt.prn", "vorher\r\n");
  struct rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct sigaction ignore{}, old_action{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old_action);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int e = print::append_bytes_to_file("lpt.prn", std::string(10000, 'x'));
  setrlimit(RLIMIT_FSIZE, &old);
  sigaction(SIGXFSZ, &old_action, nullptr);
  EXPECT_EQ(e, EFBIG);
  EXPECT_EQ(dir.read_file("lpt.prn"), "vorher\r\n");
}

TEST_F(PrintTest, PdfFolderIsMadeWithTheFoldersAboveIt) {
  write_table("LPT1 pdf ausgabe/pdf/buero\n");
  ASSERT_EQ(print::open_print_job(print::Device::LPT1, {"Liste", "", ""}, print::PrinterCodes{}), print::PRINT_OK);
  print::out_text("x\n");
  ASSERT_EQ(print::close_print_job(), print::PRINT_OK);
  EXPECT_TRUE(testenv::fs::exists(dir.path() / "ausgabe/pdf/buero/Liste.pdf"));
}

}  // namespace
