#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/platform.h"
// windows.h names its own ReplaceFile so; ours is the one meant here.
#undef ReplaceFile

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <stdexcept>
#include <string>

namespace platform {
namespace {

// Names are UTF-8 inside the program; the wide API takes any name whatever
// the code page.
std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

std::string Utf8(const wchar_t* text, std::size_t size) {
  if (size == 0) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(size), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(size), narrow.data(), n, nullptr, nullptr);
  return narrow;
}

thread_local Trouble last = Trouble::Other;

Trouble TroubleOfSystemError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return Trouble::Missing;
    case ERROR_ACCESS_DENIED:
      return Trouble::Denied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return Trouble::InUse;
    case ERROR_WRITE_PROTECT:
      return Trouble::ReadOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return Trouble::DiskFull;
    default:
      return Trouble::Other;
  }
}

// The C library's words for the common failures, so that messages read as on
// Linux; the system's own text for the rest.
bool Failed(std::string* why, DWORD error) {
  last = TroubleOfSystemError(error);
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      *why = std::strerror(ENOENT);
      return false;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      *why = std::strerror(EACCES);
      return false;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      *why = std::strerror(ENOSPC);
      return false;
    default:
      break;
  }
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text),
      0, nullptr);
  std::string message = Utf8(text, n);
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  *why = message.empty() ? "system error " + std::to_string(error) : message;
  return false;
}

FileId IdOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// A handle as a C stream; closes the handle when it cannot be one.
std::FILE* Stream(HANDLE handle, const char* mode, std::string* why) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    *why = std::strerror(EMFILE);
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, mode);
  if (file == nullptr) {
    *why = std::strerror(errno);
    _close(fd);
  }
  return file;
}

std::string RandomName() {
  static std::mt19937 random{std::random_device{}() ^ GetCurrentProcessId()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = ".tarvalin-";
  for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

// A console is typed into, so it is read as a stream; NUL and other
// character devices are devices.
FileKind KindOfHandle(HANDLE handle) {
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK: {
      BY_HANDLE_FILE_INFORMATION info;
      const bool folder = GetFileInformationByHandle(handle, &info) &&
                          (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      return folder ? FileKind::Folder : FileKind::Regular;
    }
    case FILE_TYPE_CHAR: {
      DWORD mode;
      return GetConsoleMode(handle, &mode) ? FileKind::Stream : FileKind::Device;
    }
    default:
      return FileKind::Stream;
  }
}

// Windows takes CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 for its
// devices in every folder and with any suffix ("CON.csv", "nul .txt").
bool IsReservedName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\:");
  std::string stem = path.substr(slash == std::string::npos ? 0 : slash + 1);
  stem = stem.substr(0, stem.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" ||
      stem == "CONOUT$") {
    return true;
  }
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
         stem[3] >= '1' && stem[3] <= '9';
}

bool Admitted(FileKind kind, bool regularOnly) {
  return kind == FileKind::Regular || (kind == FileKind::Stream && !regularOnly);
}

UINT consoleOutput = 0;

void RestoreConsole() {
  SetConsoleOutputCP(consoleOutput);
}

}  // namespace

std::FILE* OpenToRead(const std::string& path, bool regularOnly, FileKind* kind, std::string* why) {
  if (IsReservedName(path)) {
    *kind = FileKind::Device;
    why->clear();
    return nullptr;
  }
  const std::wstring name = Wide(path);
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  // Looked at first without the right to read: a device is never opened to read.
  const HANDLE probe = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, share, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (probe == INVALID_HANDLE_VALUE) {
    Failed(why, GetLastError());
    return nullptr;
  }
  *kind = KindOfHandle(probe);
  CloseHandle(probe);
  why->clear();
  if (!Admitted(*kind, regularOnly)) return nullptr;
  const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    Failed(why, GetLastError());
    return nullptr;
  }
  *kind = KindOfHandle(handle);  // the name may stand for another file by now
  if (!Admitted(*kind, regularOnly)) {
    CloseHandle(handle);
    return nullptr;
  }
  return Stream(handle, "rb", why);
}

bool KindOf(std::FILE* file, FileKind* kind, std::string* why) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (handle == INVALID_HANDLE_VALUE) return Failed(why, ERROR_INVALID_HANDLE);
  *kind = KindOfHandle(handle);
  return true;
}

bool RegularFileIdentity(std::FILE* file, std::optional<FileId>* id, std::string* why) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (handle == INVALID_HANDLE_VALUE) return Failed(why, ERROR_INVALID_HANDLE);
  *id = std::nullopt;
  if (GetFileType(handle) != FILE_TYPE_DISK) return true;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) return Failed(why, GetLastError());
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) *id = IdOf(info);
  return true;
}

Trouble LastTrouble() {
  return last;
}

bool Inspect(const std::string& path, Target* target, std::string* why) {
  *target = Target{};
  if (IsReservedName(path)) {
    // Opening it would open the device, or fail with an invalid handle.
    target->exists = true;
    target->device = true;
    last = Trouble::ReservedName;
    return true;
  }
  const HANDLE handle = CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || Failed(why, error);
  }
  BY_HANDLE_FILE_INFORMATION info;
  const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
  const bool known = disk && GetFileInformationByHandle(handle, &info);
  const DWORD error = GetLastError();
  CloseHandle(handle);
  target->exists = true;
  if (!disk) return true;  // NUL, CON, a pipe: not a file to replace
  if (!known) return Failed(why, error);
  target->regular = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  target->id = IdOf(info);
  target->writable = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
  if (!target->writable) {
    *why = std::strerror(EACCES);
    last = Trouble::ReadOnly;
  }
  return true;
}

// Replacing a linked name replaces the link, which on Windows is rare enough
// that it is left so.
bool FollowLinks(std::string*, std::string*) {
  return true;
}

std::FILE* CreateBeside(const std::string& target, std::string* temporary, std::string* why) {
  const std::string folder = Folder(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = folder + "/" + RandomName();
    // Shared for deletion, so that an interrupted program can remove it open.
    const HANDLE handle =
        CreateFileW(Wide(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      Failed(why, error);
      return nullptr;
    }
    std::FILE* file = Stream(handle, "wb", why);
    if (file == nullptr) {
      DeleteFileW(Wide(name).c_str());
      return nullptr;
    }
    *temporary = name;
    return file;
  }
  Failed(why, ERROR_FILE_EXISTS);
  return nullptr;
}

std::FILE* UnnamedTemporaryFile(std::string* folder, std::string* why) {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
  if (n == 0) {
    *folder = "%TEMP%";
    Failed(why, GetLastError());
    return nullptr;
  }
  const std::wstring where(buffer, n);
  *folder = Utf8(where.data(), where.size());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring name = where + Wide(RandomName().substr(1));
    const HANDLE handle =
        CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      Failed(why, error);
      return nullptr;
    }
    return Stream(handle, "w+b", why);
  }
  Failed(why, ERROR_FILE_EXISTS);
  return nullptr;
}

bool SyncFile(std::FILE* file, std::string* why) {
  if (std::fflush(file) != 0) {
    *why = std::strerror(errno);
    return false;
  }
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  return FlushFileBuffers(handle) || Failed(why, GetLastError());
}

bool SyncPath(const std::string& path, std::string* why) {
  const HANDLE handle = CreateFileW(Wide(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Failed(why, GetLastError());
  const bool flushed = FlushFileBuffers(handle);
  const DWORD error = GetLastError();
  CloseHandle(handle);
  return flushed || Failed(why, error);
}

// NTFS journals the rename itself; a folder cannot be flushed.
bool SyncFolder(const std::string&, std::string*) {
  return true;
}

// Ctrl+C's handler runs on a thread of its own and only removes a file that
// is named; there is nothing to hold back.
void WithSignalsHeld(const std::function<void()>& work) {
  work();
}

bool ReplaceFile(const std::string& from, const std::string& to, std::string* why) {
  const std::wstring target = Wide(to);
  if (MoveFileExW(Wide(from).c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  DWORD error = GetLastError();
  // A file another program holds open without sharing its deletion (Excel
  // holds a workbook so) is refused as access denied: asked for the right to
  // delete it, Windows names the sharing violation.
  if (error == ERROR_ACCESS_DENIED) {
    const HANDLE held =
        CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_SHARING_VIOLATION) error = ERROR_SHARING_VIOLATION;
    } else {
      CloseHandle(held);
    }
  }
  return Failed(why, error);
}

void RemoveFile(const std::string& path) {
  DeleteFileW(Wide(path).c_str());
}

std::string Folder(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) {
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) + "." : ".";
  }
  // C:\name is in C:\, not in C: (the drive's current folder).
  if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

void PrepareStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // Messages are UTF-8; a Chinese console reads code page 936 unless told.
  consoleOutput = GetConsoleOutputCP();
  if (consoleOutput != 0 && consoleOutput != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
    std::atexit(RestoreConsole);
  }
}

void UseParentConsole() {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error != nullptr && error != INVALID_HANDLE_VALUE) return;  // a pipe, a file, tarvalin.com
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;              // started from Explorer
  std::freopen("CONOUT$", "w", stdout);
  std::freopen("CONOUT$", "w", stderr);
  // The prompt was printed when the console stopped waiting: the messages
  // start on a line of their own.
  std::fputs("\n", stderr);
}

char UserDecimalSeparator() {
  wchar_t separator[8];
  const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
  // n counts the terminating zero.
  return n == 2 && separator[0] > 0 && separator[0] < 0x80 ? static_cast<char>(separator[0]) : '.';
}

bool HasWindowSystem() {
  return true;
}

std::string DesktopSession() {
  DWORD session = 0;
  if (!ProcessIdToSessionId(GetCurrentProcessId(), &session)) return {};
  return "session=" + std::to_string(session);
}

void MarkRunning() {
  // Never closed: the system releases it when the process ends, however it ends.
  CreateMutexW(nullptr, FALSE, L"Local\\Tarvalin.Running");
}

void LetTakeForeground(std::int64_t processId) {
  AllowSetForegroundWindow(static_cast<DWORD>(processId));
}

// The Windows heap keeps freed blocks for reuse by itself.
void ReuseFreedMemory() {}

QuietStandardError::QuietStandardError() {
  std::fflush(stderr);
  const int null = _open("NUL", _O_WRONLY | _O_BINARY);
  if (null < 0) return;
  saved_ = _dup(2);
  if (saved_ >= 0) _dup2(null, 2);
  _close(null);
}

QuietStandardError::~QuietStandardError() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  _dup2(saved_, 2);
  _close(saved_);
}

// No open_memstream: an unnamed temporary file, which the system keeps in
// memory while it is small.
MemoryStream::MemoryStream() {
  std::string folder, why;
  file_ = UnnamedTemporaryFile(&folder, &why);
  if (file_ == nullptr) throw std::bad_alloc();
}

MemoryStream::~MemoryStream() {
  if (file_ != nullptr) std::fclose(file_);
}

std::string MemoryStream::Take() {
  std::string text;
  if (std::fflush(file_) == 0) {
    const long size = std::ftell(file_);
    std::rewind(file_);
    text.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    text.resize(std::fread(text.data(), 1, text.size(), file_));
  }
  std::fclose(file_);
  file_ = nullptr;
  return text;
}

struct Gb18030Decoder::State {
  UINT codePage;
  std::wstring wide;
};

// Code page 54936 is GB18030. Wine has none: there the Chinese code page 936
// (GBK) reads the one- and two-byte characters, which is all a spreadsheet on
// Chinese Windows writes, and a four-byte character is refused.
Gb18030Decoder::Gb18030Decoder() : state_(new State{IsValidCodePage(54936) ? 54936u : 936u, {}}) {
  if (!IsValidCodePage(state_->codePage)) throw std::runtime_error("GB18030 is not available here");
}

Gb18030Decoder::~Gb18030Decoder() = default;

std::optional<std::size_t> Gb18030Decoder::Decode(const char* in, std::size_t size,
                                                  std::string* out) {
  // The system converts whole texts only: find where the last whole character
  // ends. One byte below 0x80; else a lead byte and one more, or four when the
  // second is a digit.
  const auto* bytes = reinterpret_cast<const unsigned char*>(in);
  std::size_t whole = 0;
  while (whole < size) {
    const unsigned char lead = bytes[whole];
    std::size_t length = 1;
    if (lead >= 0x80) {
      if (lead == 0x80 || lead == 0xFF) return std::nullopt;
      if (whole + 1 >= size) break;
      length = bytes[whole + 1] >= 0x30 && bytes[whole + 1] <= 0x39 ? 4 : 2;
    }
    if (whole + length > size) break;
    whole += length;
  }
  if (whole == 0) return 0;
  const int n = MultiByteToWideChar(state_->codePage, MB_ERR_INVALID_CHARS, in,
                                    static_cast<int>(whole), nullptr, 0);
  if (n == 0) return std::nullopt;
  state_->wide.resize(static_cast<std::size_t>(n));
  MultiByteToWideChar(state_->codePage, MB_ERR_INVALID_CHARS, in, static_cast<int>(whole),
                      state_->wide.data(), n);
  *out += Utf8(state_->wide.data(), state_->wide.size());
  return whole;
}

}  // namespace platform
