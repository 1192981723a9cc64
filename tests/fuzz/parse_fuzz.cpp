#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "quantities/quantities.h"

// Any text either fails as a number or reads as a finite value whose shown
// form reads back to the same shown form.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  quantities::Number x;
  try {
    x = quantities::ParseNumber(text, '.');
  } catch (const quantities::Error&) {
    return 0;
  }
  if (!std::isfinite(x)) std::abort();
  const std::string shown = quantities::FormatNumber(x, '.');
  if (quantities::FormatNumber(quantities::ParseNumber(shown, '.'), '.') != shown) std::abort();
  return 0;
}
