// The least work a workbook writer must do with libxlsxwriter: the cells of
// a computed list (the CSV tarvalin-batch writes) as one worksheet in
// constant-memory mode, the header in bold, a cell that reads whole as a
// number written as one, any other as an inline string; no checks, no 汇总.
//   xlsx_reference COMPUTED.csv OUT.xlsx
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One record of a CSV file (quotes doubled inside quoted fields); false at
// the end of the file.
bool Record(std::FILE* in, std::vector<std::string>& fields) {
  fields.assign(1, std::string());
  bool quoted = false, any = false;
  for (int c; (c = std::getc(in)) != EOF;) {
    any = true;
    if (quoted) {
      if (c != '"') {
        fields.back() += static_cast<char>(c);
      } else {
        const int next = std::getc(in);
        if (next == '"') {
          fields.back() += '"';
        } else {
          quoted = false;
          if (next != EOF) std::ungetc(next, in);
        }
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c == '\n') {
      if (!fields.back().empty() && fields.back().back() == '\r') fields.back().pop_back();
      return true;
    } else {
      fields.back() += static_cast<char>(c);
    }
  }
  return any;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xlsx_reference COMPUTED.csv OUT.xlsx\n");
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "rb");
  if (in == nullptr) return 1;
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* workbook = workbook_new_opt(argv[2], &options);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  lxw_format* bold = workbook_add_format(workbook);
  format_set_bold(bold);
  std::vector<std::string> fields;
  for (lxw_row_t row = 0; Record(in, fields); ++row) {
    for (lxw_col_t col = 0; col < fields.size(); ++col) {
      const std::string& field = fields[col];
      if (field.empty()) continue;
      char* end = nullptr;
      const double value = std::strtod(field.c_str(), &end);
      if (row > 0 && *end == '\0') {
        worksheet_write_number(sheet, row, col, value, nullptr);
      } else {
        worksheet_write_string(sheet, row, col, field.c_str(), row == 0 ? bold : nullptr);
      }
    }
  }
  std::fclose(in);
  return workbook_close(workbook) == LXW_NO_ERROR ? 0 : 1;
}
