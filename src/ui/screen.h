#pragma once
// Screen output, colours, windows, screen pages and the stored screen and
// window images. Coordinates given to the output operations are relative to
// the interior of the current window.
#include <cstdarg>
#include <cstdint>

namespace ui {

constexpr int MAX_WINDOWS = 8;
constexpr int SHADOW_ON = 99;  // last argument of open_window

struct ColourScheme {
  // Fixed roles; FARBEN.DAT recolours them through the colour table.
  static constexpr int NORMAL_FG = 0, NORMAL_BG = 7;
  static constexpr int BORDER = 3;
  static constexpr int SELECT_FG = 0, SELECT_BG = 3;
  static constexpr int ERROR_FRAME_FG = 8, ERROR_FRAME_BG = 3;
  static constexpr int ERROR_TEXT_FG = 15, ERROR_TEXT_BG = 10;
  static constexpr int DATE_FG = 0, DATE_BG = 7;
  static constexpr int LIST_FG = 0, LIST_BG = 7;
  static constexpr int QUESTION_FG = 0, QUESTION_BG = 3;
  static constexpr int ALERT_FG = 15, ALERT_BG = 4;
  static constexpr int MARKER_FG = 14;
  static constexpr int SHADOW_FG = 8, SHADOW_BG = 0;
};

// Colour table and display start. Missing or short FARBEN.DAT: identity for
// the entries not read.
void load_colour_table(const char* path = "FARBEN.DAT");
uint8_t translate_attribute(uint8_t logical);

// Cursor and colours.
void set_cursor(int row, int col);
int cursor_row();  // relative to the current window interior
int cursor_col();
void save_cursor_position();
void restore_cursor_position();
void set_foreground(int f);
void set_background(int b);
void set_colours(int f, int b);
uint8_t current_attribute();
void save_attribute();
void restore_attribute();
void set_cursor_size(int n);
void set_video_mode(int m);
void set_border_colour(int c);

// Output, clipped at the last column of the current window.
void write_char(uint8_t ch);
void write_text(const char* text);
void write_text_n(const char* text, int n);
void print_at_cursor(const char* format, ...) __attribute__((format(printf, 1, 2)));
void vprint_at_cursor(const char* format, va_list args);
void repeat_char(uint8_t ch, int n);
void paint_attributes(int fg, int bg, int n);
void clear_to_end_of_line();
void clear_window();
void scroll_window_up(int from_row, int to_row, int n);
void scroll_window_down(int from_row, int to_row, int n);

// Windows: outer coordinates absolute; shadow when shadow == SHADOW_ON.
int open_window(int top, int left, int bottom, int right, int fg, int bg, int style, bool explode, int shadow);
int close_window();
int window_depth();
void enter_full_screen();
void leave_full_screen();
void write_window_title(const char* text, int fg, int bg);
int last_row();  // limits of the current window, absolute
int last_col();
int window_top();  // interior origin of the current window, absolute
int window_left();

// Stored screens (AUFTRAG.MAS) and window images (AUFTRAG.WND).
int show_screen(int screen_no, int pages);
int load_window_image(int n);
void show_window_image(bool explode, int shadow);

// Screen pages 0..3.
void select_output_page(int p);
void show_page(int p);
int output_page();
int visible_page();
void save_page(int p);
void restore_page(int p);
uint8_t* page_memory(int p);  // 4000 bytes of page p (display memory when visible)

// Row and cell save stacks.
void save_row();
void restore_row();
void save_cell();
void restore_cell();

// Hook for the clock and status fields that show_screen writes on every
// page it fills (set by the status line module; may be empty).
struct ScreenHooks {
  bool (*clock_on)() = nullptr;
  void (*stamp_page)() = nullptr;  // today's date, time, supplier status
};
void set_screen_hooks(const ScreenHooks& hooks);

// Releases every buffer; used by the exit actions and by tests.
void release_screen_buffers();
void reset_screen_state();  // tests: as at program start

}  // namespace ui
