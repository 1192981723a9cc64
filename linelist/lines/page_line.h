#pragma once

#include <array>
#include <optional>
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
  // The vessel page's thickness and diameter when the item was added: the
  // thickness it was worked at, and the vessel it was added to.
  std::string thickness, vesselDiameter;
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
  // The line computes, to other results than the page shows: no list line
  // should be made of it.
  bool differs = false;
  std::string Field(std::string_view column) const;
};

// Whether the diameter on a pipe page was widened more than once in a row,
// which no line can say (a line widens once).
bool WidenedMoreThanOnce(const PipePage& page);

// Where a vessel page's nozzle totals were worked, when that is not the
// vessel now typed: the thicknesses and the vessel diameters their items were
// added at that are not the page's own (80.0 is 80). Empty for both when the
// boxes hold no items' totals.
struct NozzlesElsewhere {
  std::vector<std::string> thicknesses, diameters;
};
NozzlesElsewhere NozzlesAddedElsewhere(const VesselPage& page, char decimalSeparator);
// The totals of the page's nozzle items worked again at the page's own
// thickness, as the nozzle dialog would show them (area, volume); none when
// the items or the thickness cannot be computed.
std::optional<std::pair<std::string, std::string>> NozzleTotalsAtPage(const VesselPage& page,
                                                                      char decimalSeparator);

// The fields a line from a calculator page adds to its own so that it keeps
// the page's rule (this program's edition and head factor) in a list whose
// defaults differ: the edition, and a vessel's head factor.
using NamedFields = std::vector<std::pair<std::string, std::string>>;
NamedFields PageRuleFields(const NamedFields& fields, const Rule& listDefaults,
                           char decimalSeparator);

// The tracing pipes of a traced pipe line, each a line of its own: bare (thickness
// 0) and as long as the line, so that it is painted and its length counted. One
// per diameter written in tracing_diameter (25+32 is two), and two of one size
// for 双管. Named after the line's `line` (P-101 伴热管) and noted as belonging to it;
// a line without a name by its diameter and length; the line's coating is
// theirs too. None for any other line.
std::vector<NamedFields> TracerLines(const NamedFields& fields);

// A line's notes without what a calculator page wrote in them about its
// figures (what the page showed, a widening, nozzle totals): true of the
// inputs it was written for, and of no others. The rest is left as it is.
std::string WithoutPageNotes(std::string_view notes);

PageLine LineFromPipePage(const PipePage& page, char decimalSeparator);
PageLine LineFromVesselPage(const VesselPage& page, char decimalSeparator);

}  // namespace linelist
