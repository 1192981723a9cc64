#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "linelist/lines/compute.h"
#include "quantities/quantities.h"

// A calculator page's state turned into a line of a line list that recomputes
// to the very texts the page shows, or, where no line can, one that says so.
namespace linelist {

// One press of the heat-tracing dialog's Add: the pipe diameter field before
// and after, and the dialog's fields.
struct Widening {
  std::string diameter;
  std::string tracingDiameter;
  std::string gap;
  quantities::Arrangement arrangement = quantities::Arrangement::Single;
  std::string widened;
};

struct PipePage {
  std::string diameter, length, thickness;
  std::array<std::string, 3> shown;  // anticorrosion area, insulation surface, volume
  // The widenings in a row, each of the one before's result; the last one's
  // result is what the dialog last wrote into the diameter field.
  std::vector<Widening> widenings;
};

struct NozzleItem {
  std::string diameter, length;  // the nozzle dialog's fields, mm
};

struct VesselPage {
  std::string diameter, length, thickness, heads;
  std::string nozzleArea, nozzleVolume;  // the totals in the page's boxes
  std::array<std::string, 3> shown;
  // The items the nozzle dialog handed over, and the totals it handed with them.
  std::vector<NozzleItem> items;
  std::string itemsArea, itemsVolume;
};

// A new line: (column name, text) pairs, with a `notes` column where needed.
struct PageLine {
  std::vector<std::pair<std::string, std::string>> fields;
  std::string Field(std::string_view column) const;
};

// The fields a line from a calculator page adds to its own so that it keeps
// the page's rule (this program's edition and head factor) in a list whose
// defaults differ: the edition, and a vessel's head factor.
using NamedFields = std::vector<std::pair<std::string, std::string>>;
NamedFields PageRuleFields(const NamedFields& fields, const Rule& listDefaults,
                           char decimalSeparator);

PageLine LineFromPipePage(const PipePage& page, char decimalSeparator);
PageLine LineFromVesselPage(const VesselPage& page, char decimalSeparator);

}  // namespace linelist
