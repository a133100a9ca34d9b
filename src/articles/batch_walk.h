#pragma once
// The walk of the batch tools: the articles of the current supplier (or
// all Jumbo articles) from a "from" number to a "to" number in primary key
// order. Each record is read under lock mode 2 into the file's working
// record, so it cannot change between the read and its rewrite; the next
// one is the first key above the one visited, so a record whose key the
// change moved is not met again. A record another workstation holds is
// counted as failed and passed by. Writes are grouped into transactions of
// `batch_size` records: a run stopped with ESC keeps every record it
// finished, and what a failed commit lost is counted as failed, not as
// changed.
#include <functional>
#include <string>

namespace articles {

struct RunCounts {
  long changed = 0, skipped = 0, failed = 0;
};

// What the change of one record gives back besides a store error.
constexpr int CHANGE_DONE = 0;
constexpr int CHANGE_REFUSED = -1;  // left unchanged, already reported

struct RunControl {
  // Shown for each record that passes the filter (it is in the working record).
  std::function<void()> progress;
  // Asked after each record; true ends the run.
  std::function<bool()> stop;
  // A store error of one record, or of a commit (then file is -1 and
  // `lost` records were not stored).
  std::function<void(int error, int file, long lost)> failure;
};

struct WalkRange {
  int file = 0;           // aartikel (within the current supplier) or ajumbo
  const char* from = "";  // the number fields as entered, blank padded
  const char* to = "";
  int batch_size = 100;   // 0: each change makes its own transaction
};

// `passes` decides on the working record; `change` changes it and returns
// CHANGE_DONE, CHANGE_REFUSED or the store's error.
RunCounts walk_records(const WalkRange& range, const RunControl& control, const std::function<bool()>& passes,
                       const std::function<int()>& change);

// Number widths the range compares: 15 for articles, 14 for Jumbos.
int number_width(int file);

}  // namespace articles
