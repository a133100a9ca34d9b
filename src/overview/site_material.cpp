// The material recorded for the site (aufmat) as the measured material
// cost: each record's quantity at its price, with the surcharge of the
// article's discount group.
#include <cstring>
#include <vector>

#include "overview/overview_figures.h"
#include "slots/aartikel.h"
#include "slots/aufmat.h"
#include "slots/rabatt.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "tools/prefix_scan.h"

namespace overview {

namespace {

namespace M = slots::aufmat;
namespace AR = slots::aartikel;
namespace R = slots::rabatt;

// The three working records the lookups use are given back as they were.
class KeepRecords {
 public:
  KeepRecords() {
    for (int f : files_) saved_.emplace_back(store::record_of(f), store::record_of(f) + store::WORK_RECORD_SIZE);
  }
  ~KeepRecords() {
    for (size_t i = 0; i < saved_.size(); ++i) std::memcpy(store::record_of(files_[i]), saved_[i].data(), saved_[i].size());
  }
  KeepRecords(const KeepRecords&) = delete;
  KeepRecords& operator=(const KeepRecords&) = delete;

 private:
  const int files_[3] = {store::F_AUFMAT, store::F_AARTIKEL, store::F_RABATT};
  std::vector<std::vector<uint8_t>> saved_;
};

// The surcharge % of the article's discount group; false when the
// article or its group is not on file.
bool group_surcharge(double& percent) {
  const uint8_t* sup = store::field_ptr(store::F_AUFMAT, M::LIEFERANT);
  const uint8_t* nr = store::field_ptr(store::F_AUFMAT, M::ARTIKELNR);
  if (store::read_by_fields(store::F_AARTIKEL, 1, {{AR::LIEFERANT, sup, 5}, {AR::ARTIKELNR, nr, 15}},
                            store::record_of(store::F_AARTIKEL)) != 0)
    return false;
  const uint8_t* asup = store::field_ptr(store::F_AARTIKEL, AR::LIEFERANT);
  const uint8_t* group = store::field_ptr(store::F_AARTIKEL, AR::RABATTGRUPPE);
  if (store::read_by_fields(store::F_RABATT, 1, {{R::LIEFERANT, asup, 5}, {R::RABATTGRUPPE, group, 4}},
                            store::record_of(store::F_RABATT)) != 0)
    return false;
  percent = store::get_double(store::F_RABATT, R::ZUSCHLAG_MATERIAL);
  return true;
}

}  // namespace

void add_site_material(OverviewFigures& f, const calc::OrderHeader& h, const OverviewCompany& company) {
  OverviewColumn& m = f.measured;
  m.material_cost = 0;
  const double fallback =
      h.titles[0].material_cost >= 0.009 ? h.titles[0].material_cost : company.material_cost_percent;
  {
    KeepRecords keep;
    tools::PrefixScan scan;
    if (tools::scan_init_field(scan, store::F_AUFMAT, 1, M::AUFTRAGSNR,
                               reinterpret_cast<const uint8_t*>(h.order_number), 6)) {
      uint8_t* rec = store::record_of(store::F_AUFMAT);
      for (int rc = tools::scan_first(scan, rec); rc == 0; rc = tools::scan_step(scan, rec, 1)) {
        const double value = store::get_double(store::F_AUFMAT, M::PREIS) * store::get_double(store::F_AUFMAT, M::MENGE);
        double pct = fallback;
        if (!group_surcharge(pct)) pct = fallback;
        m.material_cost += value * 0.01 * pct + value;
      }
    }
  }
  m.material_cost += f.surcharge_material_cost;
  derive_column(m);
  derive_column(f.quoted);
}

}  // namespace overview
