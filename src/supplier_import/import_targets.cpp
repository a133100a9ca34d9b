/*
 * Turns the records of an import into store writes for one supplier. A handler typically reads the
 * stored record by its key into the file's shared work record, sets the fields the import brings,
 * recalculates prices and writes it back. Texts are collected over several records and stored at
 * the next key, article boundary or file end. Writes are grouped in batches: article_boundary()
 * comes before an article and commits a full batch, end_of_file() after a file, finish() last.
 * Texts and articles may arrive in either order; two sets hold what still waits for its
 * counterpart.
 */
#include "supplier_import/import_targets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "calc/money.h"
#include "calc/article_recalculation.h"
#include "import/text_lines.h"
#include "slots/aartikel.h"
#include "slots/rabatt.h"
#include "slots/wgruppe.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"

namespace supplier_import {

namespace {

namespace art = slots::aartikel;
namespace rab = slots::rabatt;
namespace wg = slots::wgruppe;
using importer::Action;

constexpr int A = store::F_AARTIKEL;
constexpr int TEXT_LINE = 50;
constexpr size_t RECENT_TEXTS = 4096;
constexpr int MISSING_TEXTS_SHOWN = 20;

// Gives exactly n characters, cut or filled with blanks, as the fixed-width key fields need: "42"
// with n = 5 becomes "42" and three blanks.
std::string padded(std::string_view s, size_t n) {
  std::string out(s.substr(0, std::min(s.size(), n)));
  out.resize(n, ' ');
  return out;
}

// The key image of a text file's key 1 from its key bytes.
int text_key(int file, const std::string& key_bytes, uint8_t* key) {
  return store::key_of_fields(file, 1, {{0, key_bytes.data(), int(key_bytes.size())}}, key);
}

// Whether a line stands for a text module (most texts have none).
bool has_inserts(const std::vector<importer::TextLine>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const importer::TextLine& l) { return !l.insert_module.empty(); });
}

// A discount group code as its four key bytes, padded with blanks.
uint32_t group_code(std::string_view code) {
  // The number is a compact map key and is turned back into characters by another memcpy, so byte
  // order does not matter. "A" alone and "A" with three blanks give the same code; anything after
  // four characters is ignored.
  char c[4] = {' ', ' ', ' ', ' '};
  std::memcpy(c, code.data(), std::min(code.size(), sizeof c));
  uint32_t v;
  std::memcpy(&v, c, sizeof v);
  return v;
}

}  // namespace

std::string StoredArticle::number() const { return store::get_trimmed(A, art::ARTIKELNR); }
std::string StoredArticle::text1() const { return store::get_trimmed(A, art::TEXT1); }
std::string StoredArticle::text2() const { return store::get_trimmed(A, art::TEXT2); }
double StoredArticle::net() const { return store::get_double(A, art::EK_NETTO); }

ImportTargets::ImportTargets(const ImportOptions& options, ImportReport& report, ImportView& view)
    : options_(options), report_(report), view_(view), supplier_(padded(options.supplier, 5)),
      recent_texts_(RECENT_TEXTS) {
  if (options_.batch_articles < 1) options_.batch_articles = 1;
  batch_open_ = store::begin_batch() == 0;
}

ImportTargets::~ImportTargets() {
  if (batch_open_) (void)store::end_batch();  // finish() has ended it on every normal path
}

// The number is raised before it is printed. Error 5 in file 12 as the third message of the run
// reads "#005 in 012 Nr.003" after the text; the line is cut at 95 characters.
void ImportTargets::error_message(const char* what, int error, int file) {
  char line[96];
  ++report_.errors;
  std::snprintf(line, sizeof line, "%s #%03d in %03d Nr.%03d", what, error, file, report_.errors);
  view_.message(line);
}

// Must directly follow the failed store call, since the error and file are taken from the store's
// last error. Handlers use it as `return write_failed(...)`, which skips their success counters.
void ImportTargets::write_failed(const char* what) {
  ++report_.write_errors;
  error_message(what, store::last_error(), store::last_error_file());
}

// When ending the batch fails, the writes counted since it began are added to write_errors as a
// whole. The next batch is opened straight away, so the handlers need not deal with batches.
void ImportTargets::commit() {
  if (batch_open_) {
    int rc = store::end_batch();
    if (rc != 0) {
      report_.write_errors += writes_in_batch_;
      error_message("Speicher-Fehler", rc, store::last_error_file());
    }
  }
  writes_in_batch_ = 0;
  articles_in_batch_ = 0;
  batch_open_ = store::begin_batch() == 0;
}

// Collected texts are stored before the count is checked, so they belong to the batch of the
// articles they came with. Boundaries are counted, not writes: a price record with many blocks
// counts once.
void ImportTargets::article_boundary() {
  flush_article_text();
  flush_text_module();
  if (++articles_in_batch_ >= options_.batch_articles) commit();
}

void ImportTargets::end_of_file() {
  flush_article_text();
  flush_text_module();
  commit();
}

void ImportTargets::finish() {
  // Comes first because the last collected text may itself join texts_waiting_, and because it
  // commits what came before and opens the batch used for the deletions below.
  end_of_file();
  for (const std::string& number : texts_waiting_) {
    if (article_on_file(number)) continue;
    delete_text(store::F_DIMTEXT, supplier_ + padded(number, 15));
    ++report_.texts_without_article;
    --report_.article_texts;
  }
  texts_waiting_.clear();
  int shown = 0;
  // All are counted, but a message is shown for the first 20: with 25 missing, missing_texts rises
  // by 25 and five go unnamed.
  for (const std::string& number : pending_texts_) {
    ++report_.missing_texts;
    if (shown++ < MISSING_TEXTS_SHOWN) view_.message("Langtext " + number + " fehlt");
  }
  pending_texts_.clear();
  if (batch_open_) {
    int rc = store::end_batch();
    if (rc != 0) error_message("Speicher-Fehler", rc, store::last_error_file());
    batch_open_ = false;
  }
  (void)store::flush_disk_buffers();  // nothing is left open: every batch has been ended
}

// --- articles -----------------------------------------------------------

bool ImportTargets::read_article(const std::string& number) {
  // A hit leaves the article in the shared work record, where the set, rewrite and delete calls
  // that follow expect it. Any failed read counts as not on file.
  std::string n = padded(number, 15);
  return store::read_by_fields(A, 1, {{art::LIEFERANT, supplier_.data(), 5}, {art::ARTIKELNR, n.data(), 15}},
                               store::record_of(A)) == 0;
}

bool ImportTargets::article_on_file(const std::string& number) {
  std::string n = padded(number, 15);
  uint8_t scratch[store::WORK_RECORD_SIZE];
  return store::read_by_fields(A, 1, {{art::LIEFERANT, supplier_.data(), 5}, {art::ARTIKELNR, n.data(), 15}},
                               scratch) == 0;
}

// Clearing first keeps fields of the article handled before out of the new one. PREISEINHEIT
// starts at 1 because apply_article_fields() sets it only when the record brings one.
void ImportTargets::new_article_record(const std::string& number) {
  store::clear_record(A);
  store::set_text(A, art::LIEFERANT, supplier_);
  store::set_text(A, art::ARTIKELNR, number);
  store::set_int16(A, art::PREISEINHEIT, 1);
}

// Fields the record lacks keep what the work record holds: stored values for a change, cleared
// ones for a new article. Recalculation comes last so that it sees the new prices and group code.
void ImportTargets::apply_article_fields(const importer::ArticleRecord& a) {
  if (a.text1) store::set_text(A, art::TEXT1, *a.text1);
  if (a.text2) store::set_text(A, art::TEXT2, *a.text2);
  if (a.unit) store::set_text(A, art::EINHEIT, *a.unit);
  if (a.price_unit) store::set_int16(A, art::PREISEINHEIT, int16_t(std::clamp(*a.price_unit, 1, 32767)));
  // The list prices lie in consecutive fields: kind 2 goes to LISTENPREIS + 1. A kind outside 1 to
  // 3 would hit some other field, so its price is left out.
  if (a.price && a.price_kind >= 1 && a.price_kind <= 3)
    store::set_double(A, art::LISTENPREIS + a.price_kind - 1, *a.price);
  if (a.discount_group) store::set_text(A, art::RABATTGRUPPE, *a.discount_group);
  if (a.product_group) store::set_text(A, art::WARENGRUPPE, *a.product_group);
  if (a.text_number) store::set_text(A, art::LANGTEXTNR, *a.text_number);
  calc::recalculate_article_prices(0, 0.01, [this](std::string_view g) { return discount_group_image(g); });
}

const uint8_t* ImportTargets::discount_group_image(std::string_view code) {
  // Asked for three times an article, mostly for the same few groups:
  // those asked for last answer first, by the key bytes alone.
  const uint32_t key = group_code(code);
  // The product wraps at 32 bits and its top GROUP_HIT_BITS bits pick the slot. Two codes may
  // share a slot: the full code is compared next, so a clash costs a map lookup and never gives
  // the wrong group.
  GroupHit& hit = group_hits_[(key * 2654435761u) >> (32 - GROUP_HIT_BITS)];
  if (hit.known && hit.code == key) return hit.image;
  auto it = discount_groups_.find(key);
  if (it == discount_groups_.end()) {
    std::vector<uint8_t> image(store::WORK_RECORD_SIZE);
    char c[4];
    std::memcpy(c, &key, sizeof c);
    int rc = store::read_by_fields(store::F_RABATT, 1,
                                   {{rab::LIEFERANT, supplier_.data(), 5}, {rab::RABATTGRUPPE, c, 4}},
                                   image.data());
    it = discount_groups_.emplace(key, rc == 0 ? std::optional(std::move(image)) : std::nullopt).first;
  }
  // The slot points into the map's image and holds no copy, which is why discount_group() has to
  // clear the slots when it erases an entry. A group not on file is remembered too, as null.
  hit = {key, it->second ? it->second->data() : nullptr, true};
  return hit.image;
}

// Both answers, yes and no, are kept by the padded code; product_group() sets the entry to true
// when it stores a group, so an earlier no does not stay.
bool ImportTargets::product_group_on_file(const std::string& code) {
  std::string c = padded(code, 3);
  auto it = product_groups_.find(c);
  if (it != product_groups_.end()) return it->second;
  uint8_t scratch[store::WORK_RECORD_SIZE];
  bool found = store::read_by_fields(store::F_WGRUPPE, 1,
                                     {{wg::LIEFERANT, supplier_.data(), 5}, {wg::WARENGRUPPE, c.data(), 3}},
                                     scratch) == 0;
  product_groups_.emplace(c, found);
  return found;
}

// The product group is tested first, so an article failing both tests is counted under
// skipped_product_group alone.
bool ImportTargets::group_checks(const importer::ArticleRecord& a) {
  if (options_.skip_without_product_group && !product_group_on_file(a.product_group.value_or(""))) {
    ++report_.skipped_product_group;
    return false;
  }
  if (options_.skip_without_discount_group && !discount_group_image(a.discount_group.value_or(""))) {
    ++report_.skipped_discount_group;
    return false;
  }
  return true;
}

void ImportTargets::show_article(double price) { view_.article(StoredArticle(price)); }

void ImportTargets::article(const importer::ArticleRecord& a) {
  if (a.action == Action::Renumber) {
    ++report_.other_records;  // where the new number stands is not known: nothing is guessed
    return;
  }
  if (a.action == Action::Delete) {
    // The read is needed although no field is changed: delete_record() gets no key and works on
    // the record read before it. The article's own text is deleted afterwards; text modules are
    // left alone.
    if (!read_article(a.number)) {
      ++report_.missing_articles;
      error_message("L\x94sch - Fehler", store::ERR_NOT_FOUND, A);
      return;
    }
    if (store::delete_record(A) != 0) return write_failed("L\x94sch - Fehler");
    delete_text(store::F_DIMTEXT, supplier_ + padded(a.number, 15));
    ++report_.articles_deleted;
    ++writes_in_batch_;
    return;
  }
  if (!group_checks(a)) return;
  bool on_file = false;
  if (a.action == Action::New) {
    new_article_record(a.number);
    apply_article_fields(a);
    int rc = store::add_record(A, store::record_of(A));
    // The article was added without looking first, so a taken key shows up here. The stored
    // article is read over the record just built, and the fields are applied again below, so that
    // values the import lacks survive. Such an article counts in new_on_file and, once rewritten,
    // in articles_changed.
    if (rc == store::ERR_DUPLICATE_KEY) {
      ++report_.new_on_file;
      error_message("Neuanlage-Fehler", rc, A);
      on_file = read_article(a.number);
      if (!on_file) return write_failed("Neuanlage-Fehler");
    } else if (rc != 0) {
      return write_failed("Neuanlage-Fehler");
    } else {
      ++report_.articles_new;
    }
  } else {
    on_file = read_article(a.number);
    if (!on_file) {
      new_article_record(a.number);
      apply_article_fields(a);
      if (store::add_record(A, store::record_of(A)) != 0) return write_failed("Neuanlage-Fehler");
      ++report_.articles_new;
    }
  }
  if (on_file) {
    apply_article_fields(a);
    if (store::rewrite_record(A, store::record_of(A)) != 0) return write_failed("\x8E" "nderungs-Fehler");
    ++report_.articles_changed;
  }
  ++writes_in_batch_;
  show_article(a.price.value_or(0));
  if (a.text_number && !a.text_number->empty()) note_text_reference(*a.text_number);
  // If its text came first, it no longer waits, so finish() has no need to look this article up.
  if (!texts_waiting_.empty()) texts_waiting_.erase(a.number);
}

void ImportTargets::supplement(const importer::SupplementRecord& b) {
  if (!read_article(b.number)) {
    ++report_.supplements_skipped;
    return;
  }
  if (b.matchcode) store::set_text(A, art::MATCHCODE, *b.matchcode);
  if (b.weight_basis) store::set_int16(A, art::ZUSATZ_EINHEIT, int16_t(*b.weight_basis));
  if (b.raw_material_key) store::set_int16(A, art::ZUSATZ_ZAHL, int16_t(std::clamp(*b.raw_material_key, 0, 32767)));
  if (b.raw_material_value) store::set_double(A, art::ZUSATZ_WERT, *b.raw_material_value);
  if (b.extra_text) store::set_text(A, art::ZUSATZ_TEXT, *b.extra_text);
  if (store::rewrite_record(A, store::record_of(A)) != 0) return write_failed("\x8E" "nderungs-Fehler");
  ++report_.supplements;
  ++writes_in_batch_;
}

// Goes through article() as a deletion, so counting, messages and removal of the text are the
// same. A deletion returns there before the group checks, so the empty group fields do not matter.
void ImportTargets::withdrawal(const importer::WithdrawalRecord& w) {
  importer::ArticleRecord a;
  a.action = Action::Delete;
  a.number = w.number;
  article(a);
}

void ImportTargets::price_change(const importer::PriceChangeRecord& p) {
  for (const importer::PriceBlock& b : p.blocks) {
    if (!read_article(b.number)) {
      ++report_.prices_skipped;
      continue;
    }
    if (b.price && b.price_kind >= 1 && b.price_kind <= 3)
      store::set_double(A, art::LISTENPREIS + b.price_kind - 1, *b.price);
    // Each kind has its own field; of two discounts of the same kind the later one wins.
    // Recalculation waits for the end of the loop because the group code may change in it.
    for (const importer::Discount& d : b.discounts) {
      switch (d.kind) {
        case importer::DiscountKind::Group: store::set_text(A, art::RABATTGRUPPE, d.group); break;
        case importer::DiscountKind::Percent: store::set_double(A, art::RABATT_EIGEN, d.value); break;
        case importer::DiscountKind::Multiplier: store::set_double(A, art::MULTIPLIKATOR, d.value); break;
        case importer::DiscountKind::Surcharge: store::set_double(A, art::AUFSCHLAG_EIGEN, d.value); break;
      }
    }
    calc::recalculate_article_prices(0, 0.01, [this](std::string_view g) { return discount_group_image(g); });
    if (store::rewrite_record(A, store::record_of(A)) != 0) {
      write_failed("\x8E" "nderungs-Fehler");
      continue;
    }
    ++report_.prices;
    ++writes_in_batch_;
    show_article(b.price.value_or(0));
  }
}

void ImportTargets::labour_times(const importer::LabourTimesRecord& l) {
  for (const importer::LabourTime& t : l.entries) {
    if (!read_article(t.number)) {
      ++report_.labour_skipped;
      continue;
    }
    store::set_double(A, art::MINUTEN, t.minutes);
    if (store::rewrite_record(A, store::record_of(A)) != 0) {
      write_failed("\x8E" "nderungs-Fehler");
      continue;
    }
    ++report_.labour_times;
    ++writes_in_batch_;
  }
}

// For an article on file the values are updated and its texts left alone. A new one takes the
// first line as TEXT1, the second as TEXT2 and the rest as a long text: of five lines, three go
// there.
void ImportTargets::zveh_article(const importer::ZvehArticleRecord& z, const std::vector<importer::TextLine>& lines) {
  auto set_values = [&](int16_t count_if_value) {
    if (z.minutes) store::set_double(A, art::MINUTEN, *z.minutes);
    if (z.price) store::set_double(A, art::NETTOPREIS, *z.price);
    if (z.value) store::set_double(A, art::ZUSATZ_WERT, *z.value);
    if (calc::amount_present(z.value.value_or(0)) && z.value.value_or(0) > 0) {
      store::set_int16(A, art::ZUSATZ_EINHEIT, 100);
      store::set_int16(A, art::ZUSATZ_ZAHL, count_if_value);
    }
    calc::recalculate_article_prices(0, 0.01, [this](std::string_view g) { return discount_group_image(g); });
  };
  if (read_article(z.number)) {
    set_values(300);
    if (store::rewrite_record(A, store::record_of(A)) != 0) return write_failed("\x8E" "nderungs-Fehler");
    ++report_.articles_changed;
  } else {
    new_article_record(z.number);
    if (!lines.empty()) store::set_text(A, art::TEXT1, lines[0].text);
    if (lines.size() > 1) store::set_text(A, art::TEXT2, lines[1].text);
    set_values(0);
    if (store::add_record(A, store::record_of(A)) != 0) return write_failed("Neuanlage-Fehler");
    ++report_.articles_new;
    if (lines.size() > 2) {
      store_text(store::F_DIMTEXT, supplier_ + padded(z.number, 15), {lines.begin() + 2, lines.end()});
      ++report_.article_texts;
    }
  }
  ++writes_in_batch_;
  show_article(z.price.value_or(0));
}

// --- texts --------------------------------------------------------------

void ImportTargets::article_text(importer::TextRecord& t) {
  if (article_text_.active && article_text_.key != t.key) flush_article_text();
  if (t.action == Action::Delete) {
    // A collection under the same key is closed first; left active, it would be stored again after
    // the deletion.
    flush_article_text();
    delete_text(store::F_DIMTEXT, supplier_ + padded(t.key, 15));
    return;
  }
  if (!article_text_.active) article_text_.start(t);
  importer::add_text_lines(article_text_.lines, std::move(t.lines));
}

void ImportTargets::text_module(importer::TextRecord& t) {
  if (text_module_.active && text_module_.key != t.key) flush_text_module();
  if (t.action == Action::Delete) {
    flush_text_module();
    delete_text(store::F_ARTTEXT, supplier_ + padded(t.key, 8));
    return;
  }
  if (!text_module_.active) text_module_.start(t);
  importer::add_text_lines(text_module_.lines, std::move(t.lines));
}

// Stored from where they were collected; the room of the lines is kept
// for the next text.
void ImportTargets::flush_article_text() {
  if (!article_text_.active) return;
  Collected& c = article_text_;
  c.active = false;
  if (has_inserts(c.lines)) c.lines = resolve_inserts(c.lines);
  store_text(store::F_DIMTEXT, supplier_ + padded(c.key, 15), c.lines);
  ++report_.article_texts;
  // A text before its article waits for it; one whose article never comes
  // is taken out again at the end.
  if (!article_on_file(c.key)) texts_waiting_.insert(c.key);
  c.lines.clear();
}

void ImportTargets::flush_text_module() {
  if (!text_module_.active) return;
  Collected& c = text_module_;
  c.active = false;
  if (has_inserts(c.lines)) c.lines = resolve_inserts(c.lines);
  store_text(store::F_ARTTEXT, supplier_ + padded(c.key, 8), c.lines);
  ++report_.text_modules;
  // A reference noted before the module arrived is now met. recent_texts_ and last_recent_ let
  // note_text_reference() answer later ones without a store lookup.
  if (!pending_texts_.empty()) pending_texts_.erase(c.key);
  recent_texts_.add(c.key);
  last_recent_ = c.key;
  view_.text_module(c.key);
  c.lines.clear();
}

// The lines of a text module for each line that stands for one.
std::vector<importer::TextLine> ImportTargets::resolve_inserts(const std::vector<importer::TextLine>& lines) {
  // Works one level deep: the lines put in carry no insert of their own. A module that cannot be
  // read drops its line and raises missing_texts.
  std::vector<importer::TextLine> out;
  for (const importer::TextLine& l : lines) {
    if (l.insert_module.empty()) {
      out.push_back(l);
      continue;
    }
    uint8_t key[store::KEY_BUFFER_SIZE] = {};
    std::string key_bytes = supplier_ + padded(l.insert_module, 8);
    std::vector<uint8_t> buffer(store::WORK_RECORD_SIZE);
    // -1 stands for any failure. The length is asked after the first read because it belongs to
    // the record just found; the buffer then grows if needed and the whole record is read.
    int n = -1;
    if (text_key(store::F_ARTTEXT, key_bytes, key) > 0 &&
        store::read_equal(store::key_number(store::F_ARTTEXT, 1), key, buffer.data()) == 0) {
      n = store::variable_record_length(store::F_ARTTEXT);
      if (n >= 0) buffer.resize(std::max(buffer.size(), size_t(n)));
      if (n < 0 || store::read_variable_record(store::F_ARTTEXT, buffer.data(), n) != 0) n = -1;
    }
    if (n < 0) {
      ++report_.missing_texts;
      continue;
    }
    // The text follows the 13 key bytes in pieces of 50. A record of 163 bytes gives lines at 13,
    // 63 and 113; a tail shorter than 50 is ignored.
    for (int at = int(key_bytes.size()); at + TEXT_LINE <= n; at += TEXT_LINE) {
      std::string text(reinterpret_cast<const char*>(buffer.data()) + at, TEXT_LINE);
      text.erase(text.find_last_not_of(' ') + 1);
      out.push_back({0, text, ""});
    }
  }
  return out;
}

void ImportTargets::store_text(int file, const std::string& key_bytes, const std::vector<importer::TextLine>& lines) {
  // Blank lines at the end are dropped, those in between kept. If nothing is left, a stored text
  // under this key is deleted rather than replaced by an empty one.
  size_t count = lines.size();
  while (count > 0 && lines[count - 1].text.find_first_not_of(' ') == std::string::npos) --count;
  if (count == 0) return delete_text(file, key_bytes);
  std::string& bytes = text_bytes_;  // its room is kept from text to text
  bytes.assign(key_bytes);
  bytes.reserve(key_bytes.size() + count * TEXT_LINE);
  for (size_t i = 0; i < count; ++i) {
    // Each line takes exactly 50 bytes, cut or filled, since lines are later found by position: a
    // 20-byte key and three lines make 170 bytes.
    size_t at = bytes.size();
    bytes.append(lines[i].text, 0, TEXT_LINE);
    bytes.resize(at + TEXT_LINE, ' ');
  }
  if (bytes.size() > size_t(store::MAX_VARIABLE_RECORD)) bytes.resize(size_t(store::MAX_VARIABLE_RECORD) / TEXT_LINE * TEXT_LINE);
  // Most texts are new: added at once, replaced only when the key is taken.
  int rc = store::add_variable_record(file, bytes.data(), int(bytes.size()));
  if (rc == store::ERR_DUPLICATE_KEY) {
    uint8_t key[store::KEY_BUFFER_SIZE] = {};
    uint8_t scratch[store::WORK_RECORD_SIZE];
    if (text_key(file, key_bytes, key) <= 0) return write_failed("Text-Fehler");
    rc = store::read_equal(store::key_number(file, 1), key, scratch);
    if (rc == 0) rc = store::rewrite_variable_record(file, bytes.data(), int(bytes.size()));
  }
  if (rc != 0) return write_failed("Text-Fehler");
  ++writes_in_batch_;
}

void ImportTargets::delete_text(int file, const std::string& key_bytes) {
  uint8_t key[store::KEY_BUFFER_SIZE] = {};
  uint8_t scratch[store::WORK_RECORD_SIZE];
  if (text_key(file, key_bytes, key) <= 0) return;
  int rc = store::read_equal(store::key_number(file, 1), key, scratch);
  // A text that is not there is neither an error nor a counted write: article() asks for the
  // deletion without knowing whether the article had one.
  if (rc == store::ERR_NOT_FOUND) return;
  if (rc == 0) rc = store::delete_variable_record(file);
  if (rc != 0) return write_failed("L\x94sch - Fehler");
  ++writes_in_batch_;
}

// The checks go from cheap to dear: last stored, recent ones, already pending, then the store. A
// number found nowhere stays pending until its module is stored; finish() reports those left over.
void ImportTargets::note_text_reference(const std::string& number) {
  // Mostly the text stored just before its article.
  if (number == last_recent_ || recent_texts_.contains(number)) return;
  if (!pending_texts_.empty() && pending_texts_.count(number)) return;
  uint8_t key[store::KEY_BUFFER_SIZE] = {};
  uint8_t scratch[store::WORK_RECORD_SIZE];
  std::string key_bytes = supplier_ + padded(number, 8);
  if (text_key(store::F_ARTTEXT, key_bytes, key) > 0 &&
      store::find_key(store::key_number(store::F_ARTTEXT, 1), key, scratch) > 0)
    return;
  pending_texts_.insert(number);
}

// --- groups -------------------------------------------------------------

void ImportTargets::product_group(const importer::ProductGroupRecord& g) {
  // Stores one group; a record may bring two, main and sub, which go into the same file as
  // separate records. A group on file keeps its name when none is given.
  auto store_group = [&](const std::string& code, const std::optional<std::string>& name) {
    constexpr int F = store::F_WGRUPPE;
    std::string c = padded(code, 3);
    bool found = store::read_by_fields(F, 1, {{wg::LIEFERANT, supplier_.data(), 5}, {wg::WARENGRUPPE, c.data(), 3}},
                                       store::record_of(F)) == 0;
    if (!found) {
      store::clear_record(F);
      store::set_text(F, wg::LIEFERANT, supplier_);
      store::set_text(F, wg::WARENGRUPPE, c);
    }
    if (name) store::set_text(F, wg::NAME, *name);
    int rc = found ? store::rewrite_record(F, store::record_of(F)) : store::add_record(F, store::record_of(F));
    if (rc != 0) return write_failed(found ? "\x8E" "nderungs-Fehler" : "Neuanlage-Fehler");
    product_groups_[c] = true;
    ++report_.product_groups;
    ++writes_in_batch_;
  };
  if (!g.code.empty()) store_group(g.code, g.name);
  if (g.sub_code && !g.sub_code->empty()) store_group(*g.sub_code, g.sub_name);
}

void ImportTargets::discount_group(const importer::DiscountGroupRecord& g) {
  constexpr int F = store::F_RABATT;
  std::string c = padded(g.code, 4);
  bool found = store::read_by_fields(F, 1, {{rab::LIEFERANT, supplier_.data(), 5}, {rab::RABATTGRUPPE, c.data(), 4}},
                                     store::record_of(F)) == 0;
  if (!found) {
    store::clear_record(F);
    store::set_text(F, rab::LIEFERANT, supplier_);
    store::set_text(F, rab::RABATTGRUPPE, c);
  }
  if (g.percent) store::set_double(F, rab::RABATT, *g.percent);
  if (g.multiplier) store::set_double(F, rab::MULTIPLIKATOR, *g.multiplier);
  if (g.surcharge) store::set_double(F, rab::AUFSCHLAG, *g.surcharge);
  if (g.name) store::set_text(F, rab::TEXT, *g.name);
  int rc = found ? store::rewrite_record(F, store::record_of(F)) : store::add_record(F, store::record_of(F));
  // Done before the result is checked, so articles that follow read the group afresh whether or
  // not the write succeeded. All slots are cleared because one may point into the image just
  // erased.
  discount_groups_.erase(group_code(c));
  group_hits_ = {};
  if (rc != 0) return write_failed(found ? "\x8E" "nderungs-Fehler" : "Neuanlage-Fehler");
  ++report_.discount_groups;
  ++writes_in_batch_;
}

}  // namespace supplier_import
