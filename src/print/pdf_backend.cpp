// The job as an A4 PDF, drawn with cairo in DejaVu Sans Mono, which has a
// glyph for every character of code page 437; cairo embeds the subset of
// the font it uses, so the file looks the same on every machine.
//
// The page is the printer's fixed grid: 10 characters an inch (12 elite,
// 17.1 condensed, twice as wide for wide print) and lines of equal height.
// A job with lines wider than the paper is narrowed as a whole, so its
// columns stay aligned from page to page.
#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/cp437.h"
#include "print/print_internal.h"

namespace print {

namespace {

constexpr double A4_WIDTH = 595.276, A4_HEIGHT = 841.89;  // points
constexpr double SIDE_MARGIN = 9.0, TOP_MARGIN = 18.0;
constexpr double LINE_HEIGHT = (A4_HEIGHT - 2 * TOP_MARGIN) / LINES_PER_PAGE;
// DejaVu Sans Mono advances 1233/2048 of an em for every glyph.
constexpr double ADVANCE_PER_EM = 1233.0 / 2048.0;

double cell_width(uint8_t style) {
  double cpi = (style & STYLE_CONDENSED) ? 17.14 : (style & STYLE_ELITE) ? 12.0 : 10.0;
  double w = 72.0 / cpi;
  return (style & STYLE_WIDE) ? 2 * w : w;
}

double line_width(const PrintedLine& line) {
  double w = 0, visible = 0;
  for (const Cell& c : line) {
    w += cell_width(c.style);
    if (c.ch != ' ') visible = w;
  }
  return visible;
}

// cairo and fontconfig keep their font caches for the life of the
// process; they are given back at its end, so leak checkers see only our
// own memory.
void release_font_caches() {
  cairo_debug_reset_static_data();
  FcFini();
}

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void draw_page(cairo_t* cr, const PrintedPage& page, double narrow) {
  for (size_t l = 0; l < page.size(); ++l) {
    double baseline = TOP_MARGIN + LINE_HEIGHT * double(l) + LINE_HEIGHT * 0.78;
    double x = SIDE_MARGIN;
    const PrintedLine& line = page[l];
    for (size_t i = 0; i < line.size();) {
      // A run of one style is one text object, so text extraction keeps
      // words together.
      uint8_t style = line[i].style;
      std::string utf8;
      double run_x = x;
      size_t j = i;
      for (; j < line.size() && line[j].style == style; ++j) {
        utf8 += platform::cp437_to_utf8(std::string_view(reinterpret_cast<const char*>(&line[j].ch), 1));
        x += cell_width(style) * narrow;
      }
      bool blank = utf8.find_first_not_of(' ') == std::string::npos;
      if (!blank) {
        cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                               (style & STYLE_BOLD) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        // The glyphs keep their shape at every pitch (text extraction
        // measures blanks by the font size); wide print is stretched.
        double em = (cell_width(uint8_t(style & ~STYLE_WIDE)) * narrow) / ADVANCE_PER_EM;
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, cell_width(style) * narrow / ADVANCE_PER_EM, em);
        cairo_set_font_matrix(cr, &m);
        cairo_move_to(cr, run_x, baseline);
        cairo_show_text(cr, utf8.c_str());
      }
      if (style & STYLE_UNDERLINE) {
        cairo_set_line_width(cr, 0.6);
        cairo_move_to(cr, run_x, baseline + 1.8);
        cairo_line_to(cr, x, baseline + 1.8);
        cairo_stroke(cr);
      }
      i = j;
    }
  }
}

double narrowing(const std::vector<PrintedPage>& pages) {
  double widest = 0;
  for (const PrintedPage& p : pages)
    for (const PrintedLine& l : p) widest = std::max(widest, line_width(l));
  double usable = A4_WIDTH - 2 * SIDE_MARGIN;
  return widest > usable ? usable / widest : 1.0;
}

int render(const std::vector<PrintedPage>& pages, cairo_surface_t* surface) {
  static const bool registered = std::atexit(release_font_caches) == 0;
  (void)registered;
  double narrow = narrowing(pages);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // Advances exactly as the grid says: rounded metrics would drift a
  // column in a long line.
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, fo);
  cairo_font_options_destroy(fo);
  for (const PrintedPage& p : pages) {
    draw_page(cr, p, narrow);
    cairo_show_page(cr);
  }
  cairo_status_t st = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (st == CAIRO_STATUS_SUCCESS) st = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (st == CAIRO_STATUS_SUCCESS) return 0;
  return st == CAIRO_STATUS_NO_MEMORY ? ENOMEM : EIO;
}

}  // namespace

double pdf_character_pitch(const std::vector<PrintedPage>& pages) { return 7.2 * narrowing(pages); }

int render_pdf_to_bytes(const std::vector<PrintedPage>& pages, std::string& out) {
  out.clear();
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(append_to_string, &out, A4_WIDTH, A4_HEIGHT);
  cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATOR, "auftrag");
  return render(pages, s);
}

int render_pdf(const std::vector<PrintedPage>& pages, const std::string& path) {
  std::string pdf;
  if (int e = render_pdf_to_bytes(pages, pdf)) return e;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int e = 0;
  size_t done = 0;
  while (done < pdf.size() && e == 0) {
    ssize_t n = ::write(fd, pdf.data() + done, pdf.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) e = n < 0 ? errno : ENOSPC;
    else done += size_t(n);
  }
  if (e == 0 && ::fsync(fd) != 0 && errno != EINVAL) e = errno;
  if (::close(fd) != 0 && e == 0) e = errno;
  if (e != 0) (void)::unlink(path.c_str());  // no half file that looks like a printout
  return e;
}

// Kind, number and date of the job, in characters every file system
// takes: "Rechnung_123456_23-12-26.pdf"; umlauts are spelt out.
std::string pdf_file_name(const JobTitle& title) {
  auto clean = [](const std::string& cp437) {
    std::string out;
    for (char ch : cp437) {
      uint8_t c = uint8_t(ch);
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out += ch;
      else if (c == 0x84) out += "ae";
      else if (c == 0x94) out += "oe";
      else if (c == 0x81) out += "ue";
      else if (c == 0x8E) out += "Ae";
      else if (c == 0x99) out += "Oe";
      else if (c == 0x9A) out += "Ue";
      else if (c == 0xE1) out += "ss";
      else if (!out.empty() && out.back() != '-') out += '-';
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
  };
  std::string name;
  for (const std::string* part : {&title.kind, &title.number, &title.date}) {
    std::string p = clean(*part);
    if (p.empty()) continue;
    if (!name.empty()) name += '_';
    name += p;
  }
  return name.empty() ? std::string("Ausdruck") : name;
}

int write_pdf_job(const std::string& directory, const PrintJob& job, std::string& where) {
  // The folder and those above it are made as needed ("ausgabe/pdf").
  for (size_t at = directory.find('/', 1);; at = directory.find('/', at + 1)) {
    std::string part = directory.substr(0, at);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return errno;
    if (at == std::string::npos) break;
  }
  std::vector<PrintedPage> pages = lay_out_pages(job.bytes);
  std::string base = directory + "/" + pdf_file_name(job.title);
  // A reprint never overwrites the earlier file: _2, _3, ... are added.
  for (int n = 1; n < 1000; ++n) {
    std::string path = n == 1 ? base + ".pdf" : base + "_" + std::to_string(n) + ".pdf";
    int e = render_pdf(pages, path);
    if (e == EEXIST) continue;
    if (e == 0) where = path;
    return e;
  }
  return EEXIST;
}

}  // namespace print
