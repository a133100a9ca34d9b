// Print queues through a stand-in `lp` on PATH that records its argument
// vector and what it was given; a queue named "fehlt" does not exist.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/headless.h"
#include "print/output_sink.h"
#include "print/print_fixture.h"
#include "print/print_internal.h"

namespace {

using namespace print;

// Puts a directory with a shell script named lp at the front of PATH, so that the print code
// starts the script instead of a real lp. Each call overwrites lp.argv, one argument per line, and
// lp.input, so the tests see the last call only.
class QueueTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    bin = dir.path() / "bin";
    testenv::write_bytes(bin / "lp",
                         "#!/bin/sh\n"
                         "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + (dir.path() / "lp.argv").string() +
                             "\"\n"
                             "cat > \"" + (dir.path() / "lp.input").string() + "\"\n"
                             "[ \"$2\" = fehlt ] && { echo 'lp: The printer or class does not exist.' >&2; exit 1; }\n"
                             "exit 0\n");
    // The script is started as a program and therefore needs its execute permission.
    chmod((bin / "lp").c_str(), 0755);
    const char* p = std::getenv("PATH");
    old_path = p ? p : "";
    // The old PATH stays behind the new directory because the script itself needs cat from there.
    setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
  }
  // The environment belongs to the whole process, so without this later tests would still look for
  // lp in this test's directory.
  void TearDown() override { setenv("PATH", old_path.c_str(), 1); }

  std::string argv() const { return dir.read_file("lp.argv"); }

  testenv::fs::path bin;
  std::string old_path;
};

TEST_F(QueueTest, RawBytesGoToLpWithTheQueueAndTitle) {
  write_table("LPT1 lp buero\n");
  ASSERT_EQ(open_print_job(Device::LPT1, {"Rechnung", "123456", "23.12.26"}, bold_title_codes()), PRINT_OK);
  out_control(2);
  out_text("Rechnung \x84\n");
  out_control(3);
  out_form_feed();
  ASSERT_EQ(close_print_job(), PRINT_OK);
  EXPECT_EQ(argv(), "-d\nbuero\n-t\nRechnung 123456 23.12.26\n-o\nraw\n");
  // The \n became CR LF, while the byte \x84 goes out unchanged as the printer's own character
  // code.
  EXPECT_EQ(dir.read_file("lp.input"), "\x1B" "ERechnung \x84\r\n\x1B" "F\f");
  EXPECT_EQ(last_delivery(), "buero");
}

TEST_F(QueueTest, PdfGoesToLpAsPdf) {
  write_table("PRN lp-pdf buero\n");
  ASSERT_EQ(open_print_job(Device::PRN, {"Auftragsbest\x84tigung", "", ""}, PrinterCodes{}), PRINT_OK);
  out_text("Seite 1\n\f");
  ASSERT_EQ(close_print_job(), PRINT_OK);
  // The title is passed as UTF-8, unlike raw print data, and its empty parts leave no blanks
  // behind. There is no "-o raw" for a PDF.
  EXPECT_EQ(argv(), "-d\nbuero\n-t\nAuftragsbestätigung\n");
  EXPECT_EQ(dir.read_file("lp.input").rfind("%PDF-", 0), 0u);
}

TEST_F(QueueTest, MissingQueueIsReportedWithTheDeviceAndNotAsPrinted) {
  write_table("LPT2 lp fehlt\n");
  // Opening succeeds even though the queue does not exist; the failure shows only when
  // close_print_job hands the bytes to lp.
  ASSERT_EQ(open_print_job(Device::LPT2, {"Rechnung", "", ""}, PrinterCodes{}), PRINT_OK);
  out_text("x\n");
  bool dialog_named_device = false;
  int answers = 0;
  platform::set_idle_hook([&] {
    // The flag keeps its value once true, since the dialog may be gone from the screen at a later
    // call.
    dialog_named_device = dialog_named_device || platform::screen_contains("Fehler auf Einheit \"LPT2\"");
    platform::push_char(++answers == 1 ? 'W' : 'A');  // retry once, then give up
    return answers <= 2;
  });
  EXPECT_EQ(close_print_job(), PRINT_FAILED);
  EXPECT_TRUE(dialog_named_device);
  EXPECT_EQ(answers, 2) << "retried once";
  EXPECT_EQ(last_delivery(), "");
}

TEST_F(QueueTest, HostileQueueNameNeverStartsLp) {
  for (const char* name : {"a;touch pwned", "$(touch pwned)", "-oraw", "a b", "`id`", ""})
    EXPECT_EQ(send_to_queue(name, "t", "x", true), EINVAL) << name;
  // Must be checked before the valid call below, which runs the script and creates lp.argv.
  EXPECT_FALSE(testenv::fs::exists(dir.path() / "lp.argv"));
  EXPECT_FALSE(testenv::fs::exists(dir.path() / "pwned"));
  // The title reaches lp as one argument, whatever it holds.
  EXPECT_EQ(send_to_queue("buero", "R; touch pwned $(id)", "x", false), 0);
  EXPECT_EQ(argv(), "-d\nbuero\n-t\nR; touch pwned $(id)\n");
  EXPECT_FALSE(testenv::fs::exists(dir.path() / "pwned"));
}

TEST_F(QueueTest, NoLpInstalledIsAFailure) {
  // Replaces PATH completely with a directory that is never created, so neither the script nor an
  // installed lp can be found; TearDown restores the old value.
  setenv("PATH", (dir.path() / "leer").c_str(), 1);
  EXPECT_EQ(send_to_queue("buero", "t", "x", true), ENOENT);
}

}  // namespace
