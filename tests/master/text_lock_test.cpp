// A text that another instance of the program is editing: the second
// editor shows the notice and leaves the text alone.
#include <sys/wait.h>
#include <unistd.h>

#include "master/text_editor.h"
#include "master_fixture.h"

namespace master_test {
namespace {

class TextLock : public MasterTest {};

TEST_F(TextLock, TextEditedByAnotherInstanceIsNotOpened) {
  const std::string key = "GESPERRT";
  store_lines(store::F_LANGTEXT, key, {"Original"});
  (void)store::close_file_set();
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The other instance opens the text for editing and keeps it.
    char c = 0;
    if (store::open_file_set("AUFTRAG.CTP") != 0) _exit(1);
    master::TextRecord t;
    if (!master::init_text(t, store::F_LANGTEXT, key.data(), 8) || master::open_text(t) != 0) _exit(2);
    if (write(ready[1], &c, 1) != 1) _exit(3);
    if (read(done[0], &c, 1) != 1) _exit(4);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(store::open_file_set("AUFTRAG.CTP"), 0);
  std::string notice;
  {
    // Were the text opened, 'x' would be typed into it and Esc store it.
    Script s({SNAP, 'x', SNAP, ESC}, [&] {
      if (notice.empty()) notice = platform::screen_text();
    });
    EXPECT_EQ(master::edit_text(store::F_LANGTEXT, key.data(), 8, master::HEAD_FOOT_WINDOW), 0);
  }
  EXPECT_NE(notice.find("Text wird bearbeitet !"), std::string::npos) << notice;
  EXPECT_NE(notice.find("ESC für Abbruch."), std::string::npos);
  EXPECT_FALSE(platform::screen_contains("Text wird bearbeitet"));  // the notice is closed again
  EXPECT_EQ(stored_lines(store::F_LANGTEXT, key), std::vector<std::string>{"Original"});
  ASSERT_EQ(write(done[1], &c, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // With the other instance gone the text opens as usual.
  Script s({'N', ESC});
  master::edit_text(store::F_LANGTEXT, key.data(), 8, master::HEAD_FOOT_WINDOW);
  EXPECT_EQ(stored_lines(store::F_LANGTEXT, key), std::vector<std::string>{"Nriginal"});
}

}  // namespace
}  // namespace master_test
