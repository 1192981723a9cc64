#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "linelist/file/writers.h"
#include "linelist/lines/bill.h"

// The bill of quantities as its outputs hold it: a CSV of its rows for
// scripts, and a workbook's two worksheets for a pricing suite.
namespace linelist {

// The bill as one table: 序号, 项目编码, 项目名称, 项目特征描述 (its numbered
// lines in one field), 计量单位, 工程量. Then finishes the output.
void WriteBillCsv(Writer& writer, const std::vector<BillRow>& rows);

// Two further tables of an output that holds more than one (a workbook):
// 分部分项工程量清单 in the columns of 表-08 under a 工程名称 row, its
// features wrapped in one cell, its money columns empty and 合价 their
// product once 综合单价 is filled in; and 定额工程量, each item with the norm
// lines that price it. Quantities as numbers.
void WriteBillTables(Writer& writer, std::string_view project, const std::vector<BillRow>& rows);
// The same, asking for the rows only of a writer that takes more tables.
void WriteBillTables(Writer& writer, std::string_view project,
                     const std::function<std::vector<BillRow>()>& rows);

}  // namespace linelist
