#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "linelist/document/document.h"
#include "linelist/lines/summary.h"
#include "linelist/words/fault.h"

// Any file the sheet opens is read or refused, and whatever edits follow
// (cells, lines in and out, moves, the defaults and brackets) leave a list
// that counts its errors, sums, summarises, writes and reads back; nothing
// crashes. The input is the file; its own bytes, read backwards, script the
// edits.
namespace {

std::string TempFile() {
  char name[] = "/tmp/document-fuzz-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) std::abort();
  close(fd);
  return name;
}

void Put(const std::string& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    std::abort();
  }
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = TempFile();
  static const std::string again = TempFile();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Put(path, bytes);
  std::optional<linelist::Document> read;
  try {
    read = linelist::Document::Read(path, '.');
  } catch (const linelist::ListError& e) {
    if (e.line < 1) std::abort();
  } catch (const std::runtime_error&) {
  }
  if (!read) return 0;
  linelist::Document& doc = *read;

  // A short text of the input's own, and a number below n.
  std::size_t at = size;
  const auto next = [&]() -> unsigned { return at > 0 ? data[--at] : 0; };
  const auto text = [&] {
    const unsigned from = next() % (size + 1), length = next() % 8;
    return std::string(bytes.substr(from, length));
  };
  for (int step = 0; step < 24 && at > 0; ++step) {
    const std::size_t rows = doc.RowCount();
    const std::size_t columns = doc.ColumnCount();
    switch (next() % 8) {
      case 0:
        if (rows > 0 && columns > 0) doc.SetField(next() % rows, next() % columns, text());
        break;
      case 1: {
        std::vector<std::string> line(columns);
        for (std::string& field : line) field = text();
        doc.InsertRows(rows == 0 ? 0 : next() % (rows + 1), {line});
        break;
      }
      case 2:
        if (rows > 0) {
          const std::size_t row = next() % rows;
          doc.RemoveRows(row, 1 + next() % (rows - row));
        }
        break;
      case 3:
        if (rows > 1) doc.MoveRow(next() % rows, next() % rows);
        break;
      case 4:
        try {
          doc.SetDefaults(text(), text(), text());
        } catch (const linelist::FaultError&) {
        }
        break;
      case 5:
        if (const auto brackets = linelist::ReadBrackets(text(), '.')) doc.SetBrackets(*brackets);
        break;
      case 6:
        // A name the list has already is refused, and nothing changes.
        try {
          if (columns < linelist::Document::kMaxColumns) doc.AddColumn(text());
        } catch (const std::runtime_error&) {
          if (doc.ColumnCount() != columns) std::abort();
        }
        break;
      default:
        doc.SetProject(text());
        break;
    }
    if (doc.ErrorCount() < 0 || static_cast<std::size_t>(doc.ErrorCount()) > doc.RowCount()) {
      std::abort();
    }
  }
  doc.Totals();
  doc.Summary();
  doc.StrayByteRows();
  const std::string saved = doc.CsvText();
  Put(again, saved);
  try {
    linelist::Document::Read(again, '.');
  } catch (const std::runtime_error&) {
  }
  return 0;
}
