#pragma once

#include <string>

namespace support {

// UTF-8 text as GB18030, as a spreadsheet on Chinese Windows saves it.
std::string ToGb18030(const std::string& utf8);

}  // namespace support
