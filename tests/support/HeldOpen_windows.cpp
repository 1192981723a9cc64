#include <windows.h>

#include "support/HeldOpen.h"

namespace support {

HeldOpen::HeldOpen(const std::string& path) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
  std::wstring name(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, name.data(), n);
  // Excel's way with a workbook it has open: shared for reading alone.
  const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) handle_ = handle;
}

HeldOpen::~HeldOpen() {
  if (handle_ != nullptr) CloseHandle(handle_);
}

}  // namespace support
