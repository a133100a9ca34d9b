/*
 * Lists the files of a folder that belong to an import and puts them in import order. Both public
 * functions hand scan a classifier, which gets each regular file's name in capitals and either
 * rejects it or sets its role and, where it has one, its number. scan adds name and path as found
 * on disk and sorts at the end, since a directory is read in no fixed order.
 */
#include "import/import_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace importer {

namespace {

std::string upper_ascii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return s;
}

// "NAME" or "NAME.nnn" with one to three digits; number -1 when the name
// is neither.
int numbered(const std::string& upper, const std::string& base) {
  if (upper == base) return 0;
  if (upper.size() < base.size() + 2 || upper.compare(0, base.size(), base) != 0 || upper[base.size()] != '.') return -1;
  std::string ext = upper.substr(base.size() + 1);
  if (ext.size() > 3 || ext.find_first_not_of("0123456789") != std::string::npos) return -1;
  // At most three digits are left, so stoi cannot overflow; "001" gives 1.
  return std::stoi(ext);
}

template <typename Classify>
std::vector<ImportFile> scan(const std::string& folder, Classify classify) {
  namespace fs = std::filesystem;
  std::vector<ImportFile> out;
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? "." : folder, ec), end;
  // An unreadable folder gives an empty list; an error midway ends the scan with the files found
  // so far.
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    std::string name = it->path().filename().string();
    ImportFile f;
    if (!classify(upper_ascii(name), f)) continue;
    f.name = name;
    f.path = it->path().string();
    out.push_back(std::move(f));
  }
  std::sort(out.begin(), out.end(), [](const ImportFile& a, const ImportFile& b) {
    // Roles compare in the order FileRole declares them, so moving an enumerator changes the
    // import order.
    if (a.role != b.role) return a.role < b.role;
    if (a.number != b.number) return a.number < b.number;
    // Decides between DATANORM and DATANORM.000, both number 0.
    return a.name < b.name;
  });
  return out;
}

}  // namespace

std::vector<ImportFile> find_datanorm_files(const std::string& folder) {
  return scan(folder, [](const std::string& upper, ImportFile& f) {
    if (upper == "DATANORM.WRG") { f.role = FileRole::ProductGroups; return true; }
    if (upper == "DATANORM.RAB") { f.role = FileRole::DiscountGroups; return true; }
    static const std::pair<const char*, FileRole> NUMBERED[] = {
        {"DATATEXT", FileRole::Texts}, {"DATANORM", FileRole::Articles},
        {"DATPREIS", FileRole::Prices}, {"MINUTEN", FileRole::LabourTimes}};
    for (const auto& [base, role] : NUMBERED) {
      int n = numbered(upper, base);
      if (n >= 0) {
        f.role = role;
        f.number = n;
        return true;
      }
    }
    return false;
  });
}

std::vector<ImportFile> find_zveh_files(const std::string& folder) {
  return scan(folder, [](const std::string& upper, ImportFile& f) {
    int n = numbered(upper, "ZVEHKFE");
    // Without an extension numbered gives 0, which would pass as chapter 0.
    if (n < 0 || n > 98 || upper == "ZVEHKFE") return false;
    f.role = FileRole::ZvehChapter;
    f.number = n;
    return true;
  });
}

}  // namespace importer
