/*
 * Gives a test a directory of its own and reads and writes whole files as raw bytes. The
 * constructor fills the directory before entering it, and the destructor leaves it before deleting
 * it. The working directory belongs to the whole process, so objects that overlap must end in
 * reverse order.
 */
#include "test_env.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testenv {

fs::path delivered_dir() { return AUFTRAG_DELIVERED_DIR; }
fs::path source_dir() { return AUFTRAG_SOURCE_DIR; }
fs::path binary_dir() { return AUFTRAG_BINARY_DIR; }

CompanyDir::CompanyDir(bool with_delivered) {
  std::string tmpl = (fs::temp_directory_path() / "auftrag-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, so tmpl must be a writable copy.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = tmpl;
  if (with_delivered && fs::exists(delivered_dir())) {
    for (const auto& e : fs::directory_iterator(delivered_dir()))
      if (e.is_regular_file() && e.path().filename().string()[0] != '.')
        fs::copy_file(e.path(), dir_ / e.path().filename());
  }
  previous_ = fs::current_path();
  fs::current_path(dir_);
}

CompanyDir::~CompanyDir() {
  // The error_code overloads keep a failed cleanup from throwing out of the destructor.
  std::error_code ec;
  fs::current_path(previous_, ec);
  fs::remove_all(dir_, ec);
}

void CompanyDir::write_file(const std::string& name, const std::string& bytes) const { write_bytes(dir_ / name, bytes); }

std::string CompanyDir::read_file(const std::string& name) const { return file_bytes(dir_ / name); }

std::string file_bytes(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void write_bytes(const fs::path& path, const std::string& bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace testenv
