/*
 * Runs an import from the keyboard: run_module() has the supplier chosen, opens the window, lets
 * edit_settings() fill in the folder and options, hands them to run_datanorm() or run_zveh(), and
 * ends with show_report(). One bool, zveh, picks the texts, rows and fields along the whole path.
 * During the run a ScreenView receives the callbacks and thins out articles, text modules and key
 * polls by counting, so that the screen does not hold up the import.
 */
#include "supplier_import/import_screens.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "master/record_lookup.h"
#include "slots/aliefer.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "supplier_import/import_run.h"
#include "ui/global_keys.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace supplier_import {

namespace {

constexpr int DATANORM_WINDOW = 43, ZVEH_WINDOW = 61;
constexpr int VALUE_COL = 27, OPTION_COL = 49;
constexpr int FOLDER_ROW = 12, FOLDER_COL = 15, FOLDER_WIDTH = 62;
constexpr int COUNT_ROW = 14, MESSAGE_ROW = 21, VALUE_WIDTH = 50;
constexpr uint16_t DATANORM_HELP = 16700, ZVEH_HELP = 16800;  // the menu items' texts
constexpr const char* DATANORM_NOTE = "import.datanorm.folder";
constexpr const char* ZVEH_NOTE = "import.zveh.folder";
constexpr int ESC = 27;

// True when the image is loaded and shown. Whether showing worked is judged by the window depth:
// if it has not changed, the window is closed here, so a caller that gets false has nothing to
// close.
bool open_window_image(int n) {
  if (ui::load_window_image(n) != 0) return false;
  int depth = ui::window_depth();
  ui::show_window_image(false, 0);
  if (ui::window_depth() == depth) {
    ui::close_window();
    return false;
  }
  return true;
}

// Writes a field of exactly `width` characters: longer text is cut, shorter text filled with
// blanks, so what stood there before is wiped. An empty text therefore clears the field.
void show_at(int row, int col, const std::string& text, int width) {
  ui::set_colours(0, 7);
  ui::set_cursor(row, col);
  std::string t = text.substr(0, std::min(text.size(), size_t(width)));
  t.resize(size_t(width), ' ');
  ui::write_text_n(t.data(), width);
}

// The buffer takes 127 characters and the closing zero; snprintf cuts anything longer.
std::string format(const char* f, auto... args) {
  char line[128];
  std::snprintf(line, sizeof line, f, args...);
  return line;
}

// For an all-blank string find_last_not_of gives npos, and npos + 1 is 0, so the whole string is
// erased.
std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The progress and the article being stored, with ESC asking whether to
// stop. The screen is written only every so often: a large file has
// millions of records.
class ScreenView : public ImportView {
 public:
  explicit ScreenView(bool zveh) : zveh_(zveh) {}

  // A ZVEH file is one chapter, so its header rows 4 to 8 are cleared and the line count starts
  // again; otherwise lines of the previous chapter would remain under a shorter header.
  void file_started(const importer::ImportFile& file) override {
    if (zveh_) {
      show_at(3, 2, format("Kapitel : %3d", file.number), 20);
      for (int row = 4; row < 9; ++row) show_at(row, VALUE_COL, "", VALUE_WIDTH);
      header_lines_ = 0;
    }
    show_at(FOLDER_ROW + 1, 2, "Datei : " + file.name, 60);
  }

  // ZVEH header texts are appended below one another, counted in header_lines_ across calls. A
  // DATANORM header fills rows 3 to 5 anew, with blanks for missing texts, so a second header
  // replaces the first.
  void header(const importer::HeaderRecord& header) override {
    if (zveh_) {
      // One text per header line; the first five of a chapter are shown.
      for (const std::string& t : header.texts)
        if (header_lines_ < 5) show_at(4 + header_lines_++, VALUE_COL, t, VALUE_WIDTH);
      return;
    }
    int first = 3, rows = 3;
    for (int i = 0; i < rows; ++i)
      show_at(first + i, VALUE_COL, size_t(i) < header.texts.size() ? header.texts[size_t(i)] : "", VALUE_WIDTH);
    show_at(7, VALUE_COL, header.date, 8);
  }

  // Paints the 1st, 65th, 129th article and so on, counted over the whole run. The test comes
  // first because the getters fetch from the store's record, a cost the other 63 of 64 calls
  // avoid.
  void article(const StoredArticle& a) override {
    if (++articles_ % 64 != 1) return;
    if (zveh_) {
      show_at(16, VALUE_COL, a.number(), 15);
      show_at(18, VALUE_COL, a.text1(), VALUE_WIDTH);
      show_at(19, VALUE_COL, a.text2(), VALUE_WIDTH);
      show_at(20, VALUE_COL, format("%8.2f", a.net()), 10);
      return;
    }
    show_at(18, VALUE_COL, a.number(), 15);
    show_at(19, VALUE_COL, a.text1() + " " + a.text2(), VALUE_WIDTH);
    show_at(20, VALUE_COL, format("%8.2f  %8.2f", a.price(), a.net()), 20);
  }

  void text_module(const std::string& number) override {
    if (!zveh_ && ++texts_ % 64 == 1) show_at(16, VALUE_COL, format("%8.8s       ", number.c_str()), 15);
  }

  void message(const std::string& line) override { show_at(MESSAGE_ROW, VALUE_COL, line, VALUE_WIDTH); }

  void progress(uint64_t done, uint64_t total, const ImportReport& r) override {
    // With no bytes to do the share counts as 100 %, which avoids dividing by zero; 512 of 2048
    // bytes give 512 * 100 / 2048 = 25.
    int percent = total ? int(done * 100 / total) : 100;
    show_at(COUNT_ROW, 2,
            format("Neu %8llu  Ge\x84ndert %8llu  Gel\x94scht %6llu  Texte %8llu  %3d %%",
                   (unsigned long long)r.articles_new, (unsigned long long)r.articles_changed,
                   (unsigned long long)r.articles_deleted, (unsigned long long)(r.article_texts + r.text_modules),
                   percent),
            76);
    // The literal is split after \x9A because a hex escape takes in all hex digits that follow,
    // and the b and e of the word are such digits.
    show_at(COUNT_ROW + 1, 2,
            format("Preise %7llu  Gruppen %6llu  Fehler %6llu  \x9A" "bergangen %6llu",
                   (unsigned long long)r.prices, (unsigned long long)(r.product_groups + r.discount_groups),
                   (unsigned long long)(r.write_errors + r.bad_records),
                   (unsigned long long)(r.prices_skipped + r.skipped_product_group + r.skipped_discount_group)),
            76);
  }

  // Looks at the keyboard on the 1st, 33rd, 65th call and so on, so ESC may take up to 32 calls to
  // be noticed. One key is taken per look, and any other than ESC is dropped.
  bool stop_wanted() override {
    if (++polls_ % 32 != 1 || !ui::key_available()) return false;
    if (ui::read_key() != ESC) return false;
    return ui::ask_yes_no("\x9A" "bernahme abbrechen (J/N) ? : ", 'N') == 'J';
  }

 private:
  bool zveh_;
  uint64_t articles_ = 0, texts_ = 0, polls_ = 0;
  int header_lines_ = 0;
};

void show_report(const ImportReport& r, bool zveh) {
  auto n = [](uint64_t v) { return (unsigned long long)v; };
  std::string lines[7] = {
      format("Artikel neu %llu, ge\x84ndert %llu, gel\x94scht %llu, Erg\x84nzungen %llu", n(r.articles_new),
             n(r.articles_changed), n(r.articles_deleted), n(r.supplements)),
      format("Texte %llu, Textbausteine %llu, Warengruppen %llu, Rabattgruppen %llu", n(r.article_texts),
             n(r.text_modules), n(r.product_groups), n(r.discount_groups)),
      format("Preis\x84nderungen %llu, Lohnzeiten %llu, Dateien %d", n(r.prices), n(r.labour_times), r.files),
      format("\x9A" "bergangen: ohne Warengr. %llu, ohne Rabattgr. %llu, ohne Artikel %llu",
             n(r.skipped_product_group), n(r.skipped_discount_group),
             n(r.prices_skipped + r.labour_skipped + r.supplements_skipped + r.missing_articles)),
      format("Neuanlage vorhandener Artikel %llu, Langtexte fehlen %llu, Texte ohne Artikel %llu",
             n(r.new_on_file), n(r.missing_texts), n(r.texts_without_article)),
      format("Schreibfehler %llu, fehlerhafte Zeilen %llu, andere Satzarten %llu", n(r.write_errors),
             n(r.bad_records), n(r.other_records)),
      r.stopped ? (zveh ? std::string("Kapitel abgebrochen - bisher \x81" "bernommenes bleibt gespeichert")
                        : std::string("Abgebrochen - bisher \x81" "bernommenes bleibt gespeichert"))
                : std::string("\x9A" "bernahme beendet"),
  };
  for (int i = 0; i < 7; ++i) show_at(COUNT_ROW + i, 0, " " + lines[i], 78);
  ui::set_cursor(MESSAGE_ROW, VALUE_COL);
  (void)ui::read_key();
}

// The folder field and, for DATANORM, the two options: F1 starts, ESC
// leaves. Returns false on ESC.
bool edit_settings(std::string& folder, char& skip_product, char& skip_discount, bool zveh) {
  // The folder is edited in this blank-padded buffer, which has no closing zero, and copied back
  // on F1, so ESC leaves `folder` as it was. The two options are edited in place.
  char folder_buf[FOLDER_WIDTH];
  std::memset(folder_buf, ' ', sizeof folder_buf);
  std::memcpy(folder_buf, folder.data(), std::min(folder.size(), sizeof folder_buf));
  int field = 0;
  const int fields = zveh ? 1 : 3;
  for (;;) {
    ui::FieldSpec f;
    if (field == 0) {
      f.data = folder_buf;
      f.row = FOLDER_ROW, f.column = FOLDER_COL, f.width = FOLDER_WIDTH, f.type = ui::FIELD_TEXT;
    } else {
      f.data = field == 1 ? &skip_product : &skip_discount;
      f.row = int16_t(field == 1 ? 9 : 10), f.column = OPTION_COL, f.width = 1, f.type = ui::FIELD_UPPER;
    }
    ui::set_colours(0, 7);
    int r = ui::edit_field(f);
    // Checked before the key is looked at, so no key, not even F1 or ESC, leaves the field with
    // anything but J or N: the value becomes N and the field is edited again.
    if (field > 0) {
      char& c = field == 1 ? skip_product : skip_discount;
      if (c != 'J' && c != 'N') {
        ui::sound_tone(50, 5);
        c = 'N';
        show_at(f.row, OPTION_COL, "N", 1);
        continue;
      }
    }
    if (r == ui::EDIT_ESC) return false;
    if (r == ui::EDIT_HELP) {
      (void)ui::show_help(zveh ? ZVEH_HELP : DATANORM_HELP);
      continue;
    }
    if (r == ui::EDIT_F9) {
      if (ui::global_functions().special_functions) ui::global_functions().special_functions();
      continue;
    }
    if (r == ui::EDIT_F1) break;
    // Wraps round in both directions: up from field 0 of 3 gives (0 + 3 - 1) % 3 = 2. With the
    // single ZVEH field it stays at 0.
    if (r == ui::EDIT_UP) field = (field + fields - 1) % fields;
    else if (r == ui::EDIT_DOWN || r == ui::EDIT_ENTER) field = (field + 1) % fields;
  }
  folder = trimmed(std::string(folder_buf, sizeof folder_buf));
  return true;
}

void run_module(bool zveh) {
  char supplier[6] = {};
  if (master::choose_supplier(supplier) != 0) return;
  master::make_current_supplier(reinterpret_cast<const uint8_t*>(supplier));
  std::string name = store::get_trimmed(store::F_ALIEFER, slots::aliefer::NAME);
  if (!open_window_image(zveh ? ZVEH_WINDOW : DATANORM_WINDOW)) return;
  const char* note = zveh ? ZVEH_NOTE : DATANORM_NOTE;
  std::string folder = remembered_folder(note);
  char skip_product = 'N', skip_discount = 'N';
  show_at(2, VALUE_COL, std::string(supplier, 5) + " " + name, VALUE_WIDTH);
  show_at(FOLDER_ROW, FOLDER_COL, folder, FOLDER_WIDTH);
  if (!zveh) {
    show_at(9, OPTION_COL, "N", 1);
    show_at(10, OPTION_COL, "N", 1);
  }
  for (;;) {
    if (!edit_settings(folder, skip_product, skip_discount, zveh)) break;
    ImportOptions options;
    options.supplier = std::string(supplier, 5);
    options.folder = folder.empty() ? "." : folder;
    options.skip_without_product_group = skip_product == 'J';
    options.skip_without_discount_group = skip_discount == 'J';
    ScreenView view(zveh);
    ImportReport report = zveh ? run_zveh(options, view) : run_datanorm(options, view);
    // Comes before the note is written, so a folder without files is not offered next time; a run
    // the user stopped still has its folder remembered.
    if (report.no_files) {
      ui::sound_tone(50, 5);
      show_at(MESSAGE_ROW, VALUE_COL,
              zveh ? "Keine ZVEH-Datei auf der Diskette !!!" : "Keine DATANORM-Datei auf der Diskette !!!",
              VALUE_WIDTH);
      (void)ui::read_key();
      show_at(MESSAGE_ROW, VALUE_COL, "", VALUE_WIDTH);
      continue;  // another folder may be given
    }
    (void)store::write_store_note(note, options.folder);  // only the default of the next run is lost
    (void)store::flush_disk_buffers();
    show_report(report, zveh);
    break;
  }
  ui::close_window();
}

}  // namespace

// A failed read counts the same as an empty note, so callers never get an empty string.
std::string remembered_folder(const char* note) {
  std::string value;
  if (store::read_store_note(note, value) != 0 || value.empty()) return ".";
  return value;
}

void import_datanorm() { run_module(false); }
void import_zveh() { run_module(true); }

}  // namespace supplier_import
