#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "linelist/lines/compute.h"

// What the take-off sheet shows of a line beyond its fields: the rule it sets
// itself, its grey defaults, and the columns its list may still add.
namespace linelist {

class Document;

// The parts of a computed line's rule that the line sets itself to other than
// the list's defaults; none for a line with an error or of no kind.
RuleParts OwnRule(const Document& document, std::size_t row);

// Whether a line's empty field of a known column stands for that column's
// default, shown in grey: only where the line's kind reads the column, and a
// tracing gap and arrangement only on a traced pipe (one with a tracing
// diameter). False for a column the list lacks or a field that is not empty.
bool ShowsDefault(const Document& document, std::size_t row, Column column);

// Whether a line reads its field of a known column: its kind takes the
// column, and a tracing gap and arrangement only a traced pipe (one with a
// tracing diameter). A field a line does not read is kept, and counts for
// nothing: a vessel's 伴热方式 is no tracing.
bool LineReads(const Document& document, std::size_t row, Column column);
// The same for a line's fields as laid out by layout, of the kind it was
// computed as.
bool LineReads(const Layout& layout, std::span<const std::string_view> fields, Kind kind,
               Column column);

// The columns the take-off sheet can add to a list that lacks them, by their
// names in the file: the known columns in order, then `line` and `notes`.
std::vector<std::string_view> MissingColumns(const Document& document);

}  // namespace linelist
