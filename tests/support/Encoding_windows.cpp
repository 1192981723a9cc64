#include <windows.h>

#include "support/Encoding.h"

namespace support {

// GBK where the system has no GB18030 (Wine), as the program reads it there.
std::string ToGb18030(const std::string& utf8) {
  const int wideSize =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                      wideSize);
  const UINT gb18030 = IsValidCodePage(54936) ? 54936 : 936;
  const int size =
      WideCharToMultiByte(gb18030, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(gb18030, 0, wide.data(), wideSize, out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace support
