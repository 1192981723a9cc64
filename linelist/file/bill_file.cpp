#include "linelist/file/bill_file.h"

#include <array>
#include <string>

namespace linelist {

namespace {

// Where 工程量 and 综合单价 stand in 表-08, as a formula names them.
constexpr char kQuantityColumn = 'F';
constexpr char kPriceColumn = 'G';

}  // namespace

void WriteBillCsv(Writer& writer, const std::vector<BillRow>& rows) {
  const std::array<std::string_view, kBillColumns>& captions = BillCaptions();
  std::vector<Cell> cells;
  for (std::size_t i = 0; i < 6; ++i) cells.push_back({captions[i]});
  writer.Row(cells, RowStyle::Header);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::array<std::string, kBillColumns> texts = BillCells(rows[r], r + 1);
    cells.clear();
    for (std::size_t i = 0; i < 6; ++i) cells.push_back({texts[i]});
    writer.Row(cells, RowStyle::Body);
  }
  writer.Finish();
}

void WriteBillTables(Writer& writer, std::string_view project, const std::vector<BillRow>& rows) {
  WriteBillTables(writer, project, [&] { return rows; });
}

void WriteBillTables(Writer& writer, std::string_view project,
                     const std::function<std::vector<BillRow>()>& bill) {
  if (!writer.NewTable("分部分项工程量清单")) return;
  const std::vector<BillRow> rows = bill();
  const std::string title = "工程名称：" + std::string(project);
  writer.Row(std::array<Cell, 1>{Cell{title}}, RowStyle::Body);
  std::vector<Cell> cells;
  for (const std::string_view caption : BillCaptions()) cells.push_back({caption});
  writer.Row(cells, RowStyle::Header);
  std::string total;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::array<std::string, kBillColumns> texts = BillCells(rows[r], r + 1);
    // The title and the header above: the first item is on the third row.
    const std::string at = std::to_string(r + 3);
    total = "=IF(" + std::string(1, kPriceColumn) + at + "=\"\",\"\"," + kQuantityColumn + at +
            "*" + kPriceColumn + at + ")";
    cells.clear();
    for (std::size_t i = 0; i < texts.size(); ++i) cells.push_back({texts[i]});
    cells[3].wrap = true;
    cells[5] = {texts[5], true, 2};
    cells[7] = {total};
    cells[7].formula = true;
    writer.Row(cells, RowStyle::Body);
  }

  writer.NewTable("定额工程量");
  writer.Row(std::array<Cell, 1>{Cell{title}}, RowStyle::Body);
  constexpr std::array<std::string_view, 6> kNormCaptions = {"序号",       "项目编码", "项目名称",
                                                             "定额工程量", "计量单位", "工程量"};
  cells.clear();
  for (const std::string_view caption : kNormCaptions) cells.push_back({caption});
  writer.Row(cells, RowStyle::Header);
  std::string number;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const BillRow& row = rows[r];
    number = std::to_string(r + 1);
    // A number, as in 分部分项工程量清单, though its row is bold.
    const std::array<Cell, 6> item = {Cell{number, true, -1}, Cell{row.code},
                                      Cell{row.name},         Cell{},
                                      Cell{row.unit},         Cell{row.quantity, true, 2}};
    writer.Row(item, RowStyle::Totals);
    for (const NormRow& norm : row.norm) {
      const int places =
          static_cast<int>(norm.quantity.size() - norm.quantity.find_first_of(".,") - 1);
      const std::array<Cell, 6> line = {Cell{},          Cell{},
                                        Cell{},          Cell{norm.description},
                                        Cell{norm.unit}, Cell{norm.quantity, true, places}};
      writer.Row(line, RowStyle::Body);
    }
  }
}

}  // namespace linelist
