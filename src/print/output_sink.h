#pragma once
// The one output sink every printed document, list and export writes to.
//
// Document code writes text runs (CP437 bytes), numbered printer controls,
// line ends and form feeds; it never writes raw control bytes inline. The
// sink collects one print job between open_print_job and close_print_job
// and hands it to the backend its device is mapped to:
//   - printer bytes: CP437, CR LF, form feeds and the configured control
//     sequences, byte-exact, appended to a file or sent to a print queue;
//   - PDF: A4 pages, one per form feed (or when a page is full);
//   - the screen viewer ("CON"), the print preview.
// The sink is process-wide and re-pointed like a printer stream: opening a
// job on another device closes the one before. A job that wrote nothing
// produces nothing (no empty PDF, no empty queue job), so re-pointing
// several times before the first line costs nothing.
//
// Nothing is reported as printed that was not: close_print_job returns
// PRINT_OK only when the backend has taken every byte; a failed delivery
// goes through the device-error dialog with the device named.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace print {

// Devices a job can be opened on. LPT1-LPT3 and PRN go where the printer
// table says; CON is the viewer; DRUCKE.TXT and EXPORT.DIF are files in the
// company directory, opened for appending.
enum class Device { LPT1, LPT2, LPT3, PRN, CON, DRUCKE_TXT, EXPORT_DIF };
constexpr int DEVICE_COUNT = 7;

// "LPT1" ... "EXPORT.DIF" (case-insensitive); false for any other name.
bool device_from_name(std::string_view name, Device& device);
const char* device_name(Device device);

// One printer's control sequences as the company parameters hold them:
// nine sequences of five values, in record order (codes 0, 1, 2, 3, 10, 11,
// 13, 12, 99). A value below 999 is one byte to send; 999 or more sends
// nothing.
constexpr int CONTROL_SEQUENCES = 9;
constexpr int CONTROL_VALUES = 5;
constexpr int16_t CONTROL_NOTHING = 999;
struct PrinterCodes {
  std::array<std::array<int16_t, CONTROL_VALUES>, CONTROL_SEQUENCES> sequence{};
  PrinterCodes();  // every value CONTROL_NOTHING
};

// Position in PrinterCodes::sequence of a control code, or -1 for a code
// that sends nothing (every code but 0, 1, 2, 3, 10, 11, 12, 13, 99).
int control_slot(int code);
// The bytes a control code sends with these codes (empty for 999s and for
// codes without a sequence).
std::string control_bytes(const PrinterCodes& codes, int code);

// What a job is, for the PDF file name and the queue's job title:
// e.g. kind "Rechnung", number "123456", date "23.12.26" (any may be empty).
struct JobTitle {
  std::string kind;    // CP437
  std::string number;
  std::string date;
};

// Results of open_print_job / close_print_job.
constexpr int PRINT_OK = 0;
constexpr int PRINT_FAILED = -1;     // the backend did not take the job
constexpr int PRINT_CANCELLED = 1;   // closed unfinished; nothing delivered

// Starts a job on `device` (closing any open job first, as delivered).
// `codes` are the control sequences of the selected printer; CON, PDF and
// files get the same bytes, so a page looks the same everywhere. Returns
// PRINT_OK, or PRINT_FAILED when the printer table maps the device to an
// invalid target (the device-error dialog has been shown).
int open_print_job(Device device, const JobTitle& title, const PrinterCodes& codes);
int open_print_job(std::string_view device_name, const JobTitle& title, const PrinterCodes& codes);
bool print_job_open();
Device print_job_device();

// Text run in CP437. '\n' is a line end (CR LF, text mode); '\f' a form
// feed; every other byte is sent unchanged.
void out_text(std::string_view cp437);
void out_char(char c, int count = 1);
void out_spaces(int n);
void out_line_end(int n = 1);
void out_form_feed();
// The configured sequence of a control code (see control_slot).
void out_control(int code);
// Bytes sent exactly as given, without line-end translation (form files
// with their own escape sequences).
void out_raw(std::string_view bytes);
// Lines (line ends) written in this job so far; form feeds do not count.
long out_line_count();

// Ends the job. completed = false (the user cancelled) discards what a PDF
// or the viewer would show but keeps bytes a printer has already been
// given, as a real printer would; returns PRINT_CANCELLED then. Otherwise
// delivers the job: PRINT_OK, or PRINT_FAILED after the device-error
// dialog was answered with "A". Without an open job: PRINT_FAILED when the
// last open_print_job was refused, else PRINT_OK (nothing to deliver).
int close_print_job(bool completed = true);

// At the end of the program: a job still open gives a byte file or
// DRUCKE.TXT/EXPORT.DIF what it was sent, as a printer stream is flushed
// when a program ends; a PDF, queue or viewer job is dropped. One attempt,
// no dialog (the program is ending).
void abandon_print_job();

// Where the last delivered job went (a PDF file, a byte file, a queue
// name, "CON"); for the message after printing and for tests.
const std::string& last_delivery();

void reset_print_state();  // tests: no job open, nothing delivered

}  // namespace print
