#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "linelist/file/csv_reader.h"
#include "linelist/file/input.h"
#include "linelist/file/writers.h"
#include "linelist/lines/compute.h"

// Any file is read to its end or rejected with an error; lines that cannot
// be computed come back with their error, and nothing crashes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    char name[] = "/tmp/linelist-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    return std::string(name);
  }();
  static linelist::CsvWriter writer(std::fopen("/dev/null", "wb"), "/dev/null", false);
  // The first byte picks how many bytes are read at a time, so that reads
  // stop everywhere, even inside a character or between CR and LF.
  if (size == 0) return 0;
  const std::size_t chunk = data[0] < 128 ? 1 << 16 : data[0] % 8 + 1;
  ++data;
  --size;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  try {
    linelist::Utf8Input input(path, linelist::Encoding::Detect, chunk);
    linelist::CsvReader reader;
    std::optional<linelist::Layout> layout;
    reader.ReadAll(
        input,
        [&](long, std::span<const std::string_view> fields) {
          if (!layout) {
            layout = linelist::LayoutOf(fields);
            return;
          }
          const linelist::Results r = linelist::Compute(*layout, fields, '.');
          if (r.fault && r.fault->column.empty()) std::abort();
          const std::string error = linelist::ErrorText(r, linelist::Language::Chinese);
          const linelist::Cell cells[] = {{r.anticorrosionArea}, {r.insulationSurface}, {error}};
          writer.Row(cells, linelist::RowStyle::Body);
        },
        chunk);
    writer.Finish();
  } catch (const linelist::ListError& e) {
    if (e.line < 1) std::abort();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
