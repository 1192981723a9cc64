#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "linelist/lines/compute.h"
#include "linelist/lines/summary.h"
#include "linelist/words/fault.h"
#include "linelist/words/pipe_series.h"

// A list's properties as any file may give them (the default edition and
// head factor, the pipe series, the summary's brackets) are read or refused
// with the property at fault; brackets that read are written as a text that
// reads back to them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Three texts, at the first two line breaks.
  const std::size_t first = text.find('\n');
  const std::size_t second = first == std::string_view::npos ? first : text.find('\n', first + 1);
  const std::string_view edition = text.substr(0, first);
  const std::string_view factor = first == std::string_view::npos
                                      ? std::string_view()
                                      : text.substr(first + 1, second - first - 1);
  const std::string_view series =
      second == std::string_view::npos ? std::string_view() : text.substr(second + 1);
  for (const char separator : {'.', ','}) {
    try {
      linelist::ReadDefaults(edition, factor, separator, series);
    } catch (const linelist::FaultError& e) {
      if (e.fault().column.empty()) std::abort();
    }
    if (const auto brackets = linelist::ReadBrackets(text, separator)) {
      const std::string written = linelist::BracketsText(*brackets, separator);
      if (linelist::ReadBrackets(written, separator) != brackets) std::abort();
    }
  }
  linelist::PipeSeriesNamed(text);
  return 0;
}
