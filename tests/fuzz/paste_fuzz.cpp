#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "linelist/document/document.h"
#include "linelist/document/tsv.h"

// Whatever a clipboard holds is parsed into cells, placed under the columns
// its header names (or in order), and each cell read as its column would;
// cells written out again parse back to the same cells.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const linelist::Document list('.');
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::vector<std::string>> block = linelist::ParseTsv(text);
  if (linelist::ParseTsv(linelist::FormatTsv(block)) != block) std::abort();
  if (block.empty()) return 0;
  linelist::LooksLikeHeader(block);
  std::vector<int> inOrder;
  for (std::size_t i = 0; i < block.front().size(); ++i) {
    inOrder.push_back(static_cast<int>(i % list.ColumnCount()));
  }
  std::vector<int> target;
  const bool header = linelist::PastedColumns(list.Header(), block, inOrder, target);
  if (target.size() != block.front().size()) std::abort();
  for (const int column : target) {
    if (column < -1 || column >= static_cast<int>(list.ColumnCount())) std::abort();
  }
  for (std::size_t r = header ? 1 : 0; r < block.size(); ++r) {
    for (std::size_t c = 0; c < block[r].size() && c < target.size(); ++c) {
      if (target[c] < 0) continue;
      linelist::PastedCell(header ? std::string_view(block[0][c]) : std::string_view(),
                           list.Header()[target[c]], block[r][c]);
    }
  }
  return 0;
}
