// The printer bytes of a job, exactly: CR LF line ends, form feeds, the
// configured control sequences, appended to the file.
#include <string>

#include "print/output_sink.h"
#include "print/print_fixture.h"

namespace {

using namespace print;

TEST_F(PrintTest, TextLineEndsFormFeedAndControlsAreByteExact) {
  PrinterCodes codes;
  // 999 marks an unused place in a sequence and sends nothing.
  codes.sequence[size_t(control_slot(0))] = {27, 'E', 999, 999, 999};
  codes.sequence[size_t(control_slot(1))] = {27, 'F', 999, 999, 999};
  codes.sequence[size_t(control_slot(12))] = {15, 999, 999, 999, 999};   // stored after 13
  codes.sequence[size_t(control_slot(13))] = {18, 999, 999, 999, 999};
  codes.sequence[size_t(control_slot(99))] = {1, 2, 3, 4, 5};
  ASSERT_EQ(open_print_job(Device::DRUCKE_TXT, {"Rechnung", "123456", "23.12.26"}, codes), PRINT_OK);
  out_spaces(5);
  out_control(12);
  // These are code page 437 bytes and must reach the file unchanged, not as UTF-8.
  out_text("Summe \x84\x94\x81\xE1 ");
  out_control(0);
  out_text("12,50");
  out_control(1);
  out_control(13);
  out_line_end();
  out_char('\xC4', 3);
  out_text("\nzwei\n");
  out_control(4);    // no sequence: nothing
  out_control(100);  // nothing
  out_control(99);
  out_raw("roh\n\x1B@");  // form-file bytes: no line-end translation
  out_form_feed();
  // One from out_line_end and two from the line feeds in "\nzwei\n". The line feed inside out_raw
  // and the form feed do not count.
  EXPECT_EQ(out_line_count(), 3);
  ASSERT_EQ(close_print_job(), PRINT_OK);
  // The literals are split after \x1B, because a hex escape would otherwise take the following E
  // or F as a further digit.
  EXPECT_EQ(dir.read_file("DRUCKE.TXT"),
            std::string("     \x0FSumme \x84\x94\x81\xE1 \x1B" "E12,50\x1B" "F\x12\r\n"
                        "\xC4\xC4\xC4\r\nzwei\r\n\x01\x02\x03\x04\x05roh\n\x1B@\f"));
  EXPECT_EQ(last_delivery(), "DRUCKE.TXT");
}

TEST_F(PrintTest, ControlSequencesSendOnlyValuesBelow999) {
  struct Case {
    std::array<int16_t, 5> values;
    std::string bytes;
  } cases[] = {
      {{999, 999, 999, 999, 999}, ""},
      {{27, 999, 999, 999, 999}, "\x1B"},
      {{27, 'W', 1, 999, 999}, "\x1BW\x01"},
      {{999, 27, 1000, 'x', 30000}, "\x1Bx"},  // a 999 in between sends nothing, the rest goes
      {{0, 999, 999, 999, 999}, std::string(1, '\0')},
  };
  // A value of 0 is a real byte, which is why its expected string is built with an explicit
  // length. Code 3 is never set and shows that fresh PrinterCodes send nothing.
  for (const Case& c : cases) {
    PrinterCodes codes;
    codes.sequence[size_t(control_slot(2))] = c.values;
    EXPECT_EQ(control_bytes(codes, 2), c.bytes);
    EXPECT_EQ(control_bytes(codes, 3), "");
  }
  // Record order: 0, 1, 2, 3, 10, 11, 13, 12, 99.
  int order[] = {0, 1, 2, 3, 10, 11, 13, 12, 99};
  // The slot is the position in the record, so 13 is in slot 6 and 12 in slot 7.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(control_slot(order[i]), i);
  // Codes between and beyond the known ones have no slot; -1 must not be used as an index.
  for (int code : {-1, 4, 9, 14, 98, 100, 999}) EXPECT_EQ(control_slot(code), -1) << code;
}

TEST_F(PrintTest, JobsAppendAndAnEmptyJobWritesNothing) {
  PrinterCodes codes;
  // A device may be given by its name in small letters too. With no output, closing succeeds and
  // no file appears.
  ASSERT_EQ(open_print_job("export.dif", {}, codes), PRINT_OK);
  ASSERT_EQ(close_print_job(), PRINT_OK);
  EXPECT_FALSE(testenv::fs::exists(dir.path() / "EXPORT.DIF"));

  // The second job opens the same file again and must add to it instead of replacing it.
  for (const char* line : {"eins\n", "zwei\n"}) {
    ASSERT_EQ(open_print_job(Device::EXPORT_DIF, {}, codes), PRINT_OK);
    out_text(line);
    ASSERT_EQ(close_print_job(), PRINT_OK);
  }
  EXPECT_EQ(dir.read_file("EXPORT.DIF"), "eins\r\nzwei\r\n");

  // Re-pointing closes the job before: its bytes are delivered.
  ASSERT_EQ(open_print_job(Device::DRUCKE_TXT, {}, codes), PRINT_OK);
  out_text("a\n");
  // Opened without closing the job before. The "a" must still be in DRUCKE.TXT afterwards, and "b"
  // must go only to the new device.
  ASSERT_EQ(open_print_job(Device::EXPORT_DIF, {}, codes), PRINT_OK);
  out_text("b\n");
  ASSERT_EQ(close_print_job(), PRINT_OK);
  EXPECT_EQ(dir.read_file("DRUCKE.TXT"), "a\r\n");
  EXPECT_EQ(dir.read_file("EXPORT.DIF"), "eins\r\nzwei\r\nb\r\n");
  EXPECT_FALSE(print_job_open());
}

TEST_F(PrintTest, DeviceNames) {
  Device d;
  // Each name must lead back to its own device, so no two devices can share one.
  for (int i = 0; i < DEVICE_COUNT; ++i) {
    ASSERT_TRUE(device_from_name(device_name(Device(i)), d));
    EXPECT_EQ(d, Device(i));
  }
  EXPECT_TRUE(device_from_name("lpt2", d));
  EXPECT_EQ(d, Device::LPT2);
  // Only a complete name counts: a missing number or extension, an unknown port or a path in front
  // is refused.
  for (const char* bad : {"", "LPT4", "LPT", "COM1", "DRUCKE", "../LPT1"}) EXPECT_FALSE(device_from_name(bad, d)) << bad;
}

}  // namespace

namespace {

TEST_F(PrintTest, JobOpenAtTheEndGivesAPrinterFileItsBytesAndNoPdf) {
  // Only LPT2 is set up as a plain file. LPT1 has no line in the table, and its half-finished job
  // must leave no druck folder behind.
  write_table("LPT2 datei lpt2.prn\n");
  print::PrinterCodes codes;
  ASSERT_EQ(print::open_print_job(print::Device::LPT2, {}, codes), print::PRINT_OK);
  print::out_text("gesendet\n");
  print::abandon_print_job();
  EXPECT_EQ(dir.read_file("lpt2.prn"), "gesendet\r\n");
  EXPECT_FALSE(print::print_job_open());
  ASSERT_EQ(print::open_print_job(print::Device::LPT1, {}, codes), print::PRINT_OK);
  print::out_text("halb\n");
  print::abandon_print_job();
  EXPECT_FALSE(testenv::fs::exists(dir.path() / "druck"));
}

}  // namespace
