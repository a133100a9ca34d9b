// Screen positions of the dictionary fields come from the field markers of
// the screens, so that screen and dictionary cannot disagree.
#include <map>
#include <set>

#include "fileset_layout.h"
#include "screen_source.h"

namespace formc {

void link_screen_fields(std::vector<FileLayout>& layouts, const fs::path& forms, Diagnostics& diag) {
  // The screen compiler reports the screens' own faults; here only the
  // good screens matter.
  Diagnostics scratch;
  std::vector<FormSource> screens = parse_screens(forms, scratch);
  std::map<std::string, FileLayout*> by_name;
  for (auto& l : layouts) by_name[l.name] = &l;
  std::map<int, const FormSource*> by_number;
  for (const auto& s : screens) by_number[s.number] = &s;

  for (const auto& s : screens) {
    std::set<std::string> seen;
    for (const FieldMarker& m : s.fields) {
      size_t dot = m.name.find('.');
      std::string file = m.name.substr(0, dot), field = dot == std::string::npos ? "" : m.name.substr(dot + 1);
      auto it = by_name.find(file);
      if (it == by_name.end()) {
        diag.error(s.file, m.line, "field '" + m.name + "': no data file '" + file + "'");
        continue;
      }
      FileLayout& l = *it->second;
      LayoutField* f = l.field(field);
      if (!f) {
        diag.error(s.file, m.line, "field '" + m.name + "': " + file + " has no field '" + field + "'");
        continue;
      }
      if (m.width != f->width) {
        diag.error(s.file, m.line, "field '" + m.name + "' is " + std::to_string(f->width) + " wide, its marker " +
                                       std::to_string(m.width));
        continue;
      }
      if (l.form != s.number) continue;
      if (!seen.insert(m.name).second) {
        diag.error(s.file, m.line, "field '" + m.name + "' is marked twice on the form of " + file);
        continue;
      }
      f->row = m.row;
      f->col = m.col;
      f->page = m.page;
    }
  }

  for (auto& l : layouts) {
    if (!l.form) continue;
    auto it = by_number.find(l.form);
    if (it == by_number.end()) {
      if (!l.pages) l.pages = 1;  // the screen follows; its fields stay at 0, 0
      continue;
    }
    int pages = int(it->second->pages.size());
    if (l.pages && l.pages != pages)
      diag.error(l.source, 0, "form " + std::to_string(l.form) + " has " + std::to_string(pages) + " pages, not " +
                                  std::to_string(l.pages));
    l.pages = pages;
  }
}

}  // namespace formc
