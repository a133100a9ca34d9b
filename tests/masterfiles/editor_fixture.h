#pragma once
// The record editor on the headless screen with the delivered forms.
#include "../records/records_fixture.h"
#include "master/master_editor.h"

namespace masterfiles_test {

using namespace records_test;

// Keys of "Wirklich beenden (J/N) ?" answered yes.
inline std::vector<int> quit_edit() { return {ESC, 'J', ENTER}; }

class EditorTest : public RecordsTest {
 protected:
  // Runs the editor with the keys; returns the screens at the SNAPs.
  static std::vector<std::string> edit(int file, int mode, std::vector<int> keys, int long_text_file = 0) {
    Script s(std::move(keys));
    master::edit_master_file(file, long_text_file, mode);
    EXPECT_EQ(ui::window_depth(), 0);
    return s.snapshots;
  }
  static std::vector<int> text(const std::string& utf8) { return typed(platform::utf8_to_cp437(utf8)); }
};

}  // namespace masterfiles_test
