// The printer table: its text, its checks, and where a device's job goes.
#include <string>

#include "print/output_sink.h"
#include "print/print_fixture.h"
#include "print/printer_table.h"

namespace {

using namespace print;

// The company directory has no table yet, so loading must both fill t with the defaults and write
// the file that is read back below.
TEST_F(PrintTest, TableIsWrittenOnFirstUseWithPdfFilesAsDefault) {
  PrinterTable t;
  std::string error;
  ASSERT_TRUE(load_printer_table(t, error)) << error;
  for (const PrinterTarget& target : t.target) {
    EXPECT_EQ(target.kind, TargetKind::PDF_DIRECTORY);
    EXPECT_EQ(target.where, "druck");
  }
  std::string text = dir.read_file(PRINTER_TABLE_FILE);
  EXPECT_NE(text.find("LPT1    pdf     druck\n"), std::string::npos) << text;
  EXPECT_NE(text.find("PRN     pdf     druck\n"), std::string::npos) << text;
}

TEST_F(PrintTest, TableTextRoundTripsAndKeepsDefaultsForDevicesNotNamed) {
  PrinterTable t;
  std::string error;
  // One text covers the tolerated forms: comment lines and trailing comments, CR LF, blank lines,
  // leading blanks, and device and kind in either case. LPT1 is not named and so keeps its PDF
  // default. The targets are indexed LPT1, LPT2, LPT3, PRN from 0 to 3.
  ASSERT_TRUE(parse_printer_table("# Kommentar\r\n\n  lpt2 DATEI  aus/lpt2.prn  # hinten\n"
                                  "LPT3 lp buero-1.oben\nPRN lp-pdf Buero_2\n",
                                  t, error))
      << error;
  EXPECT_EQ(t.target[0].kind, TargetKind::PDF_DIRECTORY);
  EXPECT_EQ(t.target[1].kind, TargetKind::BYTE_FILE);
  EXPECT_EQ(t.target[1].where, "aus/lpt2.prn");
  EXPECT_EQ(t.target[2].kind, TargetKind::QUEUE_BYTES);
  EXPECT_EQ(t.target[2].where, "buero-1.oben");
  EXPECT_EQ(t.target[3].kind, TargetKind::QUEUE_PDF);

  PrinterTable again;
  // Formatting and parsing again must give the same four targets, so what the program writes is
  // always text that it can read.
  ASSERT_TRUE(parse_printer_table(format_printer_table(t), again, error)) << error;
  for (int i = 0; i < TABLE_DEVICES; ++i) {
    EXPECT_EQ(again.target[i].kind, t.target[i].kind);
    EXPECT_EQ(again.target[i].where, t.target[i].where);
  }
  ASSERT_TRUE(save_printer_table(t, error)) << error;
  ASSERT_TRUE(load_printer_table(again, error)) << error;
  EXPECT_EQ(again.target[3].where, "Buero_2");
}

// Blank lines count towards the reported number: the LPT5 entry follows an empty line and is
// reported as "Zeile 2".
TEST_F(PrintTest, BadLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* text;
    const char* error_start;
  } cases[] = {
      {"LPT1 pdf\n", "Zeile 1: erwartet"},
      {"\nLPT5 pdf druck\n", "Zeile 2: Gerät \"LPT5\""},
      {"LPT1 fax druck\n", "Zeile 1: Art \"fax\""},
      {"LPT1 lp a;rm\n", "Zeile 1: Warteschlange"},
      {"LPT1 lp $(reboot)\n", "Zeile 1: Warteschlange"},
      {"LPT1 lp -oraw\n", "Zeile 1: Warteschlange"},
      {"LPT1 lp-pdf b|c\n", "Zeile 1: Warteschlange"},
      {"LPT1 pdf ../andere\n", "Zeile 1: Pfad"},
      {"LPT1 datei druck/../../etc/x\n", "Zeile 1: Pfad"},
      {"LPT1 datei a/..\n", "Zeile 1: Pfad"},
      {"LPT1 pdf druck extra\n", "Zeile 1: erwartet"},
  };
  for (const Case& c : cases) {
    PrinterTable t;
    std::string error;
    EXPECT_FALSE(parse_printer_table(c.text, t, error)) << c.text;
    // rfind with position 0 matches only at the start, so this compares the beginning of the
    // message and leaves its remaining wording free.
    EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << c.text << " gave: " << error;
  }
  // Only a path part that is exactly ".." is refused; an absolute path is accepted.
  EXPECT_TRUE(safe_path("/srv/druck/..x"));  // a name beginning with dots is no step up
  // Each letter would be allowed, so it is the length of 128 that is refused.
  EXPECT_FALSE(safe_queue_name(std::string(128, 'a')));
}

TEST_F(PrintTest, DeviceGoesWhereTheTableSays) {
  write_table("LPT2 datei lpt2.prn\nPRN datei aus.prn\n");
  PrinterCodes codes;
  codes.sequence[size_t(control_slot(2))] = {27, 'E', 999, 999, 999};
  // LPT2 gets two jobs with one for PRN between them. A byte file is appended to, not overwritten,
  // so lpt2.prn holds both jobs in order. The 999 entries in the code sequence send nothing.
  for (Device d : {Device::LPT2, Device::PRN, Device::LPT2}) {
    ASSERT_EQ(open_print_job(d, {"Liste", "", ""}, codes), PRINT_OK);
    out_control(2);
    out_text(device_name(d));
    out_line_end();
    ASSERT_EQ(close_print_job(), PRINT_OK);
  }
  EXPECT_EQ(dir.read_file("lpt2.prn"), "\x1B" "ELPT2\r\n\x1B" "ELPT2\r\n");
  EXPECT_EQ(dir.read_file("aus.prn"), "\x1B" "EPRN\r\n");
  EXPECT_EQ(last_delivery(), "lpt2.prn");
}

TEST_F(PrintTest, BadTableRefusesTheJobThroughTheDeviceDialog) {
  write_table("LPT1 lp a;b\n");
  // The answer must be queued before the job is opened, because the device dialog appears inside
  // open_print_job and takes its key there.
  platform::push_char('A');
  EXPECT_EQ(open_print_job(Device::LPT1, {}, PrinterCodes{}), PRINT_FAILED);
  EXPECT_FALSE(print_job_open());
  EXPECT_EQ(platform::pending_keys(), 0u) << "the dialog took the answer";
  out_text("nirgends\n");  // no job: nothing happens
  EXPECT_EQ(close_print_job(), PRINT_FAILED) << "a job that could not start is not printed";
  EXPECT_EQ(last_delivery(), "");
}

}  // namespace
