#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace linelist {

// Tab-separated cells as spreadsheets put them on the clipboard: one record a
// line (LF or CRLF), cells holding a tab, a quote or a line break quoted as in
// CSV. A last empty line is no record.
std::vector<std::vector<std::string>> ParseTsv(std::string_view text);
std::string FormatTsv(const std::vector<std::vector<std::string>>& records);

// Where each pasted cell goes: for a block whose first record names columns of
// the header (by the header's text, its sheet caption or a known column's
// name or caption), that record is
// a header and each cell goes to the column it names (-1: no such column);
// otherwise cells fill the given columns in order. Says whether the first
// record was a header.
// Whether a block's first record, which names no column, still looks like a
// header: words only (no figure, DN size or kind) over a later record with a
// figure beneath one of them. Pasted, it would be a line of errors.
bool LooksLikeHeader(const std::vector<std::vector<std::string>>& block);

// A pasted cell as the list's column will read it: a plain size under a
// header of nominal sizes (公称直径, DN) put into a diameter column of
// millimetres becomes a DN size ("50" becomes "DN50", "57.5" the "DN57.5"
// no series has), as opening the block as a file would read it. None where
// the column cannot hold what the cell says: a figure in millimetres put
// into a diameter column of DN sizes, which reads every figure as a DN size.
// Any other cell is returned as it is.
std::optional<std::string> PastedCell(std::string_view pastedHeader, std::string_view listHeader,
                                      std::string cell);

bool PastedColumns(const std::vector<std::string>& header,
                   const std::vector<std::vector<std::string>>& block,
                   const std::vector<int>& inOrder, std::vector<int>& target);

}  // namespace linelist
