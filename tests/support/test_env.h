#pragma once
// Test support: a fresh company directory made from the delivered files,
// and the headless terminal.
#include <filesystem>
#include <string>

namespace testenv {

namespace fs = std::filesystem;

// Creates an empty temporary directory, copies the delivered data files into
// it (unless `with_delivered` is false) and makes it the working directory;
// the destructor goes back and removes it.
class CompanyDir {
 public:
  explicit CompanyDir(bool with_delivered = true);
  ~CompanyDir();
  CompanyDir(const CompanyDir&) = delete;
  CompanyDir& operator=(const CompanyDir&) = delete;
  const fs::path& path() const { return dir_; }
  void write_file(const std::string& name, const std::string& bytes) const;
  std::string read_file(const std::string& name) const;

 private:
  fs::path dir_;
  fs::path previous_;
};

// The whole file as bytes ("" when it cannot be read), and a file written
// with exactly these bytes, its directories made as needed.
std::string file_bytes(const fs::path& path);
void write_bytes(const fs::path& path, const std::string& bytes);

fs::path delivered_dir();
fs::path source_dir();
fs::path binary_dir();

}  // namespace testenv
