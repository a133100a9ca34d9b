// Every item of "Diverse Programme" that the article tools serve opens
// its tool, not the notice of a module missing from the build.
#include "articles_fixture.h"
#include "shell/dispatch.h"
#include "shell/menu_tables.h"

namespace articles_test {
namespace {

// Starts each listed menu action through the shell with scripted keys and looks at the one screen
// captured while the tool is open. The title must be on it, the word "Ausbaustufe" must not, and
// no window may be left once ESC has closed the tool.
class MenuItemsTest : public ArticlesTest {};

TEST_F(MenuItemsTest, EachItemShowsItsTool) {
  using shell::Action;
  struct Case {
    Action action;
    const char* title;
    std::vector<int> keys;  // what leaves the tool
  };
  const Case cases[] = {
      {Action::ARTICLE_PRICES, "Artikel  -  Preisänderung", {SNAP, ESC}},
      {Action::ARTICLE_MATCHCODES, "Artikel  Matchcode  ändern", {SNAP, ESC}},
      {Action::JUMBO_MATCHCODES, "Jumbo    Matchcode  ändern", {SNAP, ESC}},
      {Action::ARTICLE_SUPPLIER, "Artikel-Lieferanten  ändern", {SNAP, ESC}},
      {Action::JUMBO_COMPONENTS, "Jumbo-Artikel  ändern", {SNAP, ESC}},
      {Action::AVERAGE_PRICE, "φ-EK mit EK  gleichsetzen", {SNAP, ESC}},
      {Action::BUILD_DISCOUNT_GROUPS, "Rabattgrupen erstellen", {SNAP, ESC}},
      {Action::BUILD_PRODUCT_GROUPS, "Warengruppen erstellen", {SNAP, ESC}},
      {Action::ASSIGN_DISCOUNT_GROUP, "Rabattgruppen zuordnen", {SNAP, ESC}},
      {Action::ASSIGN_PRODUCT_GROUP, "Warengruppen zuordnen", {SNAP, ESC}},
      {Action::MATCHCODE_BY_KEYWORD, "Artikel-Matchcode über Stichwort ändern", {SNAP, ESC}},
  };
  for (const Case& c : cases) {
    // The script has to exist before the action runs, since it supplies the keys; a new one for
    // each case keeps the snapshots apart.
    Script s(c.keys);
    shell::run_action({c.action}, "Eintrag");
    // Stops here if there is no snapshot, because the next lines index the first one.
    ASSERT_EQ(s.snapshots.size(), 1u) << c.title;
    EXPECT_NE(s.snapshots[0].find(c.title), std::string::npos) << c.title << "\n" << s.snapshots[0];
    EXPECT_EQ(s.snapshots[0].find("Ausbaustufe"), std::string::npos) << c.title;
    // A window left open would still lie under the next case.
    EXPECT_EQ(ui::window_depth(), 0) << c.title;
  }
}

}  // namespace
}  // namespace articles_test
