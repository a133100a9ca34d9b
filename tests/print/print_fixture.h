#pragma once
// A company directory with the headless terminal, for print tests.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"
#include "platform/terminal.h"
#include "print/output_sink.h"
#include "print/printer_table.h"
#include "shell/process_wiring.h"
#include "support/test_env.h"

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::reset_process_state();
    platform::terminal_open_headless();
    platform::headless_reset();
  }

  // Codes with bold on (ESC E) as control 2 and off (ESC F) as control 3.
  static print::PrinterCodes bold_title_codes() {
    print::PrinterCodes c;
    c.sequence[size_t(print::control_slot(2))] = {27, 'E', 999, 999, 999};
    c.sequence[size_t(print::control_slot(3))] = {27, 'F', 999, 999, 999};
    return c;
  }

  void write_table(const std::string& text) const { dir.write_file(print::PRINTER_TABLE_FILE, text); }

  testenv::CompanyDir dir{false};
};
