// The output sink: collects one job as printer bytes and delivers it on
// close. Every backend starts from the same bytes, so a page is the same on
// paper, on screen and in a PDF. A job is delivered whole at its end: a PDF
// needs all its pages, a queue job is one submission, and a failed append
// can be taken back (see append_bytes_to_file) before it is retried.
#include "print/output_sink.h"

#include <strings.h>

#include <cerrno>

#include "platform/cp437.h"
#include "print/print_internal.h"
#include "ui/messages.h"

namespace print {

namespace {

struct PrintState {
  bool open = false;
  bool open_failed = false;  // the last open was refused: its close is no success
  PrintJob job;
  PrinterCodes codes;
  long lines = 0;
  std::string last_delivery;
};

PrintState& print_state() {
  static PrintState state;
  return state;
}

constexpr const char* DEVICE_NAMES[DEVICE_COUNT] = {"LPT1", "LPT2",       "LPT3",      "PRN",
                                                    "CON",  "DRUCKE.TXT", "EXPORT.DIF"};

// Record order of the sequences: codes 0, 1, 2, 3, 10, 11, 13, 12, 99.
constexpr int CODE_OF_SLOT[CONTROL_SEQUENCES] = {0, 1, 2, 3, 10, 11, 13, 12, 99};

std::string job_title_text(const JobTitle& t) {
  std::string s;
  for (const std::string* part : {&t.kind, &t.number, &t.date}) {
    if (part->empty()) continue;
    if (!s.empty()) s += ' ';
    s += platform::cp437_to_utf8(*part);
  }
  return s;
}

// Delivers once; 0 or an errno value.
int deliver(const PrintJob& job, std::string& where) {
  switch (job.device) {
    case Device::CON:
      where = "CON";
      show_print_viewer(lay_out_pages(job.bytes), job.title);
      return 0;
    case Device::DRUCKE_TXT:
    case Device::EXPORT_DIF:
      where = device_name(job.device);
      return append_bytes_to_file(where, job.bytes);
    default:
      break;
  }
  PrinterTable table;
  std::string error;
  if (!load_printer_table(table, error)) return EINVAL;
  const PrinterTarget& t = table.target[table_index(device_name(job.device))];
  if (!check_target(t).empty()) return EINVAL;
  where = t.where;
  switch (t.kind) {
    case TargetKind::BYTE_FILE:
      return append_bytes_to_file(t.where, job.bytes);
    case TargetKind::QUEUE_BYTES:
      return send_to_queue(t.where, job_title_text(job.title), job.bytes, true);
    case TargetKind::QUEUE_PDF: {
      std::string pdf;
      if (int e = render_pdf_to_bytes(lay_out_pages(job.bytes), pdf)) return e;
      return send_to_queue(t.where, job_title_text(job.title), pdf, false);
    }
    case TargetKind::PDF_DIRECTORY:
      return write_pdf_job(t.where, job, where);
  }
  return EINVAL;
}

}  // namespace

PrinterCodes::PrinterCodes() {
  for (auto& s : sequence) s.fill(CONTROL_NOTHING);
}

bool device_from_name(std::string_view name, Device& device) {
  for (int i = 0; i < DEVICE_COUNT; ++i) {
    std::string_view d = DEVICE_NAMES[i];
    if (d.size() == name.size() && strncasecmp(d.data(), name.data(), d.size()) == 0) {
      device = Device(i);
      return true;
    }
  }
  return false;
}

const char* device_name(Device device) { return DEVICE_NAMES[int(device)]; }

int control_slot(int code) {
  for (int i = 0; i < CONTROL_SEQUENCES; ++i)
    if (CODE_OF_SLOT[i] == code) return i;
  return -1;
}

std::string control_bytes(const PrinterCodes& codes, int code) {
  std::string out;
  int slot = control_slot(code);
  if (slot < 0) return out;
  for (int16_t v : codes.sequence[size_t(slot)])
    if (v >= 0 && v < CONTROL_NOTHING) out += char(uint8_t(v));
  return out;
}

int open_print_job(Device device, const JobTitle& title, const PrinterCodes& codes) {
  PrintState& s = print_state();
  if (s.open) (void)close_print_job(true);  // re-pointed: the job before is finished
  s.open = true;
  s.open_failed = false;
  s.job = PrintJob{device, title, {}};
  s.codes = codes;
  s.lines = 0;
  if (device == Device::CON || device == Device::DRUCKE_TXT || device == Device::EXPORT_DIF)
    return PRINT_OK;
  PrinterTable table;
  std::string error;
  std::string problem;
  if (!load_printer_table(table, error))
    problem = error;
  else
    problem = check_target(table.target[table_index(device_name(device))]);
  if (problem.empty()) return PRINT_OK;
  s.open = false;
  s.open_failed = true;
  (void)ui::critical_error_handler(EINVAL, device_name(device));
  return PRINT_FAILED;
}

int open_print_job(std::string_view name, const JobTitle& title, const PrinterCodes& codes) {
  Device d;
  if (!device_from_name(name, d)) {
    if (print_state().open) (void)close_print_job(true);
    print_state().open_failed = true;
    (void)ui::critical_error_handler(ENODEV, std::string(name).c_str());
    return PRINT_FAILED;
  }
  return open_print_job(d, title, codes);
}

bool print_job_open() { return print_state().open; }
Device print_job_device() { return print_state().job.device; }

void out_text(std::string_view cp437) {
  PrintState& s = print_state();
  if (!s.open) return;
  for (char c : cp437) {
    if (c == '\n') {
      s.job.bytes += "\r\n";
      ++s.lines;
    } else {
      s.job.bytes += c;
    }
  }
}

void out_char(char c, int count) {
  for (int i = 0; i < count; ++i) out_text(std::string_view(&c, 1));
}

void out_spaces(int n) { out_char(' ', n); }

void out_line_end(int n) { out_char('\n', n); }

void out_form_feed() { out_text("\f"); }

void out_control(int code) {
  PrintState& s = print_state();
  if (s.open) s.job.bytes += control_bytes(s.codes, code);
}

void out_raw(std::string_view bytes) {
  PrintState& s = print_state();
  if (s.open) s.job.bytes += bytes;
}

long out_line_count() { return print_state().lines; }

int close_print_job(bool completed) {
  PrintState& s = print_state();
  if (!s.open) {
    if (s.open_failed) return PRINT_FAILED;
    return completed ? PRINT_OK : PRINT_CANCELLED;
  }
  s.open = false;
  PrintJob job = std::move(s.job);
  s.job = PrintJob{};
  // A cancelled job still gives a printer or file what it was sent, as the
  // bytes would already be on paper; a PDF or the viewer shows nothing.
  bool to_bytes = job.device == Device::DRUCKE_TXT || job.device == Device::EXPORT_DIF;
  if (!completed && !to_bytes) {
    PrinterTable table;
    std::string error;
    int i = table_index(device_name(job.device));
    to_bytes = i >= 0 && load_printer_table(table, error) &&
               table.target[i].kind == TargetKind::BYTE_FILE;
  }
  if (!completed && !to_bytes) return PRINT_CANCELLED;
  if (job.bytes.empty()) return completed ? PRINT_OK : PRINT_CANCELLED;
  for (;;) {
    std::string where;
    int e = deliver(job, where);
    if (e == 0) {
      s.last_delivery = where;
      return completed ? PRINT_OK : PRINT_CANCELLED;
    }
    if (ui::critical_error_handler(e, device_name(job.device)) == ui::DEVICE_FAIL)
      return PRINT_FAILED;
  }
}

void abandon_print_job() {
  PrintState& s = print_state();
  if (!s.open) return;
  s.open = false;
  PrintJob job = std::move(s.job);
  s.job = PrintJob{};
  if (job.bytes.empty()) return;
  std::string path;
  if (job.device == Device::DRUCKE_TXT || job.device == Device::EXPORT_DIF) {
    path = device_name(job.device);
  } else {
    PrinterTable table;
    std::string error;
    int i = table_index(device_name(job.device));
    if (i < 0 || !load_printer_table(table, error) || table.target[i].kind != TargetKind::BYTE_FILE ||
        !check_target(table.target[i]).empty())
      return;
    path = table.target[i].where;
  }
  (void)append_bytes_to_file(path, job.bytes);  // nobody is left to tell of a failure
}

const std::string& last_delivery() { return print_state().last_delivery; }

void reset_print_state() { print_state() = PrintState{}; }

}  // namespace print
