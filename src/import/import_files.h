#pragma once
// Finds the supplier files in an import folder. Names match without regard
// to case; every file present is listed, in the order they are imported.
#include <cstdint>
#include <string>
#include <vector>

namespace importer {

enum class FileRole : uint8_t {
  ProductGroups,   // DATANORM.WRG
  DiscountGroups,  // DATANORM.RAB
  Texts,           // DATATEXT.nnn
  Articles,        // DATANORM, DATANORM.nnn
  Prices,          // DATPREIS, DATPREIS.nnn
  LabourTimes,     // MINUTEN, MINUTEN.nnn
  ZvehChapter,     // ZVEHKFE.nnn, chapters 0 to 98
};

struct ImportFile {
  std::string path;  // folder joined with the name as it is on disk
  std::string name;  // the name as it is on disk
  FileRole role = FileRole::Articles;
  int number = 0;    // the extension's number (0 without one)
};

// The DATANORM files of a folder: groups, texts, articles (by number),
// prices, labour times. Empty when there are none or the folder cannot be
// read.
std::vector<ImportFile> find_datanorm_files(const std::string& folder);
// The ZVEH chapter files of a folder by chapter number.
std::vector<ImportFile> find_zveh_files(const std::string& folder);

}  // namespace importer
