// PDF output: one file per job in the PDF folder, one page per form feed
// (or full page), fonts embedded, and the text on its pages the same as
// the printer bytes of the same job, line by line.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "print/output_sink.h"
#include "print/print_fixture.h"
#include "print/print_internal.h"

namespace {

using namespace print;
using Pages = std::vector<std::vector<std::string>>;

bool have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

std::string run(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}

// An invoice of three pages with rules, umlauts, box characters, a bold
// title and lines wider than 80 columns.
void print_sample_invoice() {
  for (int page = 1; page <= 3; ++page) {
    out_line_end(2);
    out_spaces(5);
    out_control(2);
    out_text("Rechnung - Nr. 12/12/3456");
    out_control(3);
    out_line_end();
    out_spaces(5);
    out_char('\xC4', 90);
    out_line_end();
    char line[120];
    std::snprintf(line, sizeof line, "     Kunden-Nummer      : 10001%48sDatum : 23.12.26   Seite %2d\n", "", page);
    out_text(line);
    for (int i = 1; i <= 12; ++i) {
      std::snprintf(line, sizeof line, "     %3d       %5.2f St  Fliesen \x84\x94\x81\xE1 \xB3\xDA\xBF%40.2f DM\n", i,
                    i * 1.5, i * 12.25);
      out_text(line);
    }
    out_spaces(5);
    out_char('\xCD', 90);
    out_line_end();
    out_form_feed();
  }
}

// Text of the pages with blank lines dropped, trailing blanks cut and the
// indentation common to a page removed (text extraction measures columns
// from the leftmost character of a page).
Pages normalise(const std::string& utf8, const char* line_end) {
  Pages pages;
  std::stringstream in(utf8);
  for (std::string page; std::getline(in, page, '\f');) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < page.size()) {
      size_t end = page.find(line_end, start);
      if (end == std::string::npos) end = page.size();
      std::string l = page.substr(start, end - start);
      start = end + std::string(line_end).size();
      size_t last = l.find_last_not_of(' ');
      if (last == std::string::npos) continue;
      lines.push_back(l.substr(0, last + 1));
    }
    if (lines.empty()) continue;
    size_t indent = std::string::npos;
    for (const std::string& l : lines) indent = std::min(indent, l.find_first_not_of(' '));
    for (std::string& l : lines) l.erase(0, indent);
    pages.push_back(lines);
  }
  return pages;
}

std::string only_pdf_in(const testenv::fs::path& folder) {
  std::string found;
  for (const auto& e : testenv::fs::directory_iterator(folder)) found += e.path().filename().string() + ";";
  return found;
}

TEST_F(PrintTest, PdfPagesMatchThePrinterBytes) {
  if (!have("pdftotext") || !have("pdfinfo")) GTEST_SKIP() << "pdftotext/pdfinfo (poppler-utils) not installed";
  JobTitle title{"Rechnung", "123456", "23.12.26"};
  ASSERT_EQ(open_print_job(Device::DRUCKE_TXT, title, bold_title_codes()), PRINT_OK);
  print_sample_invoice();
  ASSERT_EQ(close_print_job(), PRINT_OK);
  ASSERT_EQ(open_print_job(Device::LPT1, title, bold_title_codes()), PRINT_OK);  // the default: PDF in druck/
  print_sample_invoice();
  ASSERT_EQ(close_print_job(), PRINT_OK);

  testenv::fs::path pdf = dir.path() / "druck" / "Rechnung_123456_23-12-26.pdf";
  ASSERT_TRUE(testenv::fs::exists(pdf)) << only_pdf_in(dir.path() / "druck");
  EXPECT_EQ(last_delivery(), "druck/Rechnung_123456_23-12-26.pdf");
  std::string info = run("pdfinfo '" + pdf.string() + "'");
  EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
  EXPECT_NE(info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info;

  std::string fonts = run("pdffonts '" + pdf.string() + "'");
  EXPECT_NE(fonts.find("DejaVuSansMono-Bold"), std::string::npos) << fonts;
  std::stringstream fl(fonts);
  int font_lines = 0;
  for (std::string l; std::getline(fl, l);)
    if (l.find("DejaVuSansMono") != std::string::npos) {
      ++font_lines;
      EXPECT_NE(l.find(" yes yes yes "), std::string::npos) << "not embedded: " << l;
    }
  EXPECT_GE(font_lines, 2);

  std::string bytes = dir.read_file("DRUCKE.TXT");
  std::string plain;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1B') { ++i; continue; }  // ESC E / ESC F
    plain += bytes[i];
  }
  std::string utf8;  // control bytes stay, the rest as their glyphs
  for (char c : plain) utf8 += uint8_t(c) < 0x20 ? std::string(1, c) : platform::cp437_to_utf8(std::string(1, c));
  Pages expected = normalise(utf8, "\r\n");
  // Told the character pitch, text extraction maps the grid to columns
  // exactly; on its own it guesses blanks from the glyph gaps.
  char pitch[32];
  std::snprintf(pitch, sizeof pitch, "%.4f", pdf_character_pitch(lay_out_pages(bytes)));
  Pages got = normalise(run(std::string("pdftotext -layout -fixed ") + pitch + " '" + pdf.string() + "' -"), "\n");
  ASSERT_EQ(got.size(), 3u);
  ASSERT_EQ(expected.size(), got.size());
  for (size_t p = 0; p < got.size(); ++p) {
    ASSERT_EQ(got[p].size(), expected[p].size()) << "page " << p + 1;
    for (size_t l = 0; l < got[p].size(); ++l) EXPECT_EQ(got[p][l], expected[p][l]) << "page " << p + 1;
  }

  // A reprint gets a file of its own.
  ASSERT_EQ(open_print_job(Device::LPT1, title, PrinterCodes{}), PRINT_OK);
  out_text("Kopie\n");
  ASSERT_EQ(close_print_job(), PRINT_OK);
  EXPECT_TRUE(testenv::fs::exists(dir.path() / "druck" / "Rechnung_123456_23-12-26_2.pdf"));
}

TEST_F(PrintTest, PageIsClosedByFormFeedOrWhenFull) {
  struct Case {
    std::string bytes;
    size_t pages;
  } cases[] = {
      {"a\r\n\f", 1},
      {"a\r\n\fb\r\n", 2},            // text after the last form feed is a page
      {"a\r\n\f\f", 2},               // two feeds: a blank sheet between
      {std::string(LINES_PER_PAGE, '\n'), 1},
      {std::string(LINES_PER_PAGE, '\n') + "x", 2},
      {std::string(LINES_PER_PAGE - 1, '\n') + "x\r\n\f", 1},  // the feed after a full page adds none
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(lay_out_pages(c.bytes).size(), c.pages) << testing::PrintToString(c.bytes);
}

TEST_F(PrintTest, PrinterControlsBecomeStylesOfTheCells) {
  using namespace std::string_literals;
  auto pages = lay_out_pages("a\x1B" "Eb\x1B" "Fc\x0E" "d\r\ne\x0F" "f\x12" "g\x1B-\x01h\x1B-\x00i\x1BW1j\x1BW0k\x1B!\x08l"s);
  ASSERT_EQ(pages.size(), 1u);
  const PrintedLine& l0 = pages[0][0];
  const PrintedLine& l1 = pages[0][1];
  ASSERT_EQ(line_text(l0), "abcd");
  ASSERT_EQ(line_text(l1), "efghijkl");
  EXPECT_EQ(l0[0].style, 0);
  EXPECT_EQ(l0[1].style, STYLE_BOLD);
  EXPECT_EQ(l0[3].style, STYLE_WIDE) << "SO: wide until the line end";
  EXPECT_EQ(l1[0].style, 0);
  EXPECT_EQ(l1[1].style, STYLE_CONDENSED);
  EXPECT_EQ(l1[3].style, STYLE_UNDERLINE);
  EXPECT_EQ(l1[5].style, STYLE_WIDE);
  EXPECT_EQ(l1[7].style, STYLE_BOLD) << "ESC ! master select";
}

TEST_F(PrintTest, PdfFileNamesStayInTheirFolder) {
  EXPECT_EQ(pdf_file_name({"Auftragsbest\x84tigung", "12/3456", "23.12.26"}), "Auftragsbestaetigung_12-3456_23-12-26");
  EXPECT_EQ(pdf_file_name({"../../etc/passwd", "", ""}), "etc-passwd");
  EXPECT_EQ(pdf_file_name({}), "Ausdruck");
}

}  // namespace
