#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "linelist/compute.h"

// Rules about a line that every front end asks the same way: the take-off
// sheet's grey defaults and marked rules, the rule a calculator page's line
// keeps, the columns a list may still add.
namespace linelist {

class Document;

// A kind's Chinese caption ("管道"), empty for Kind::None.
std::string_view KindCaption(Kind kind);

// The caption of one of a kind's three results (0 the anti-corrosion area, 1
// the insulation's surface, 2 its volume), as that kind's page or line shows
// it: the vessel page's own for vessels ("设备绝热后表面积"), the pipe page's
// for pipes, and the kind's caption before the pipe page's for the rest.
std::string ResultCaption(Kind kind, std::size_t quantity);

// The two parts of a line's rule: its edition and its head factor.
struct RuleParts {
  bool edition = false;
  bool headFactor = false;
  bool operator==(const RuleParts&) const = default;
};

// Which parts of its rule a line takes from the list's defaults rather than
// from its own fields: the edition when its field is blank, the head factor
// when the line is no vessel or its field is empty. A part the line sets
// itself is read from its field, and may be at fault.
inline RuleParts TakenFromList(Kind kind, std::string_view edition, std::string_view headFactor) {
  return {edition.find_first_not_of(' ') == std::string_view::npos,
          kind != Kind::Vessel || headFactor.empty()};
}

// The parts of a computed line's rule that the line sets itself to other than
// the list's defaults; none for a line with an error or of no kind.
RuleParts OwnRule(const Document& document, std::size_t row);

// Whether a line's empty field of a known column stands for that column's
// default, shown in grey: only where the line's kind reads the column, and a
// tracing gap and arrangement only on a traced pipe (one with a tracing
// diameter). False for a column the list lacks or a field that is not empty.
bool ShowsDefault(const Document& document, std::size_t row, Column column);

// The fields a line from a calculator page adds to its own so that it keeps
// the page's rule (this program's edition and head factor) in a list whose
// defaults differ: the edition, and a vessel's head factor.
using NamedFields = std::vector<std::pair<std::string, std::string>>;
NamedFields PageRuleFields(const NamedFields& fields, const Rule& listDefaults,
                           char decimalSeparator);

// A size a computed line may well have been typed wrong with: the line is
// computed and counted all the same, and the sheet marks the column for a
// second look.
enum class Doubt {
  LongPipe,             // a pipe longer than 5,000 m in one line
  ShortShell,           // a vessel shell under 100 mm: metres typed?
  SmallDiameter,        // under 10 mm
  LargeDiameter,        // over 6,000 mm
  ThickInsulation,      // over 500 mm
  ThickerThanDiameter,  // insulation thicker than the diameter it covers
};
struct SizeDoubt {
  Column column;
  Doubt doubt;
};
// The doubts about a line computed with used; none for a line with an error.
std::vector<SizeDoubt> DoubtfulSizes(const Results& results, const Used& used);

// The columns the take-off sheet can add to a list that lacks them, by their
// names in the file: the known columns in order, then `line` and `notes`.
std::vector<std::string_view> MissingColumns(const Document& document);

}  // namespace linelist
