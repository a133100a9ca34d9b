#pragma once
// The save and restore around a box: a routine that shows a box keeps the
// cursor position and the colours it found and gives them back, and closes
// the window it opened, which gives back the screen the window covered.
// The scope holds its own copy, so boxes inside boxes each get back what
// they found (the single saved cursor and colour of save_cursor_position
// and save_attribute serve one level only), and every way out of the
// routine restores, early returns included.
namespace ui {

class BoxScope {
 public:
  BoxScope();  // takes cursor and colours as they are now
  ~BoxScope();
  BoxScope(const BoxScope&) = delete;
  BoxScope& operator=(const BoxScope&) = delete;

  // open_window with the same arguments; true when the window is open (the
  // scope closes it at its end), false when no window slot was free.
  bool open(int top, int left, int bottom, int right, int fg, int bg, int style, bool explode, int shadow);
  // A window another routine opened for this one: the scope closes it.
  void adopt_window();
  // Cursor and colours back as the scope found them, now; the end of the
  // scope restores them again (after closing its windows).
  void restore_now() const;

 private:
  int row_ = 0, col_ = 0;   // absolute
  unsigned char attribute_ = 7;
  int depth_ = 0;           // window depth at the start
  int windows_ = 0;         // windows to close at the end
};

}  // namespace ui
