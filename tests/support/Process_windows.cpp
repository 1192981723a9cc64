#include <windows.h>

#include <algorithm>
#include <map>
#include <thread>

#include "support/Process.h"
#include "support/Tools.h"

namespace support {

namespace {

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

// One argument as the C runtime splits a command line: quoted when it holds
// a space or a quote, its backslashes doubled only before a quote.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

// This process's environment with the options' variables set, sorted by name
// without regard to case, as a block CreateProcessW takes.
std::wstring EnvironmentBlock(const ProcessOptions& options) {
  struct NoCase {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
      return _wcsicmp(a.c_str(), b.c_str()) < 0;
    }
  };
  std::map<std::wstring, std::wstring, NoCase> variables;
  wchar_t* strings = GetEnvironmentStringsW();
  for (const wchar_t* e = strings; *e != L'\0'; e += wcslen(e) + 1) {
    const std::wstring entry = e;
    // Entries such as "=C:=C:\\" name the drives' folders: kept as they are.
    const std::size_t equals = entry.find(L'=', 1);
    if (equals != std::wstring::npos) variables[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  FreeEnvironmentStringsW(strings);
  for (const auto& [name, value] : options.environment) variables[Wide(name)] = Wide(value);
  std::wstring block;
  for (const auto& [name, value] : variables) block += name + L"=" + value + L'\0';
  return block + L'\0';
}

void Drain(HANDLE from, std::string& to) {
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(from, buffer, sizeof buffer, &read, nullptr) && read > 0) to.append(buffer, read);
}

}  // namespace

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options) {
  ProcessResult result;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr,
         errRead = nullptr, errWrite = nullptr;
  CreatePipe(&outRead, &outWrite, &inherit, 0);
  CreatePipe(&errRead, &errWrite, &inherit, 0);
  if (options.input) {
    CreatePipe(&inRead, &inWrite, &inherit, 0);
    SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
  } else {
    inRead = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         OPEN_EXISTING, 0, nullptr);
  }
  // The child inherits only its own ends.
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);

  std::wstring command = Quoted(Wide(program));
  for (const std::string& a : arguments) command += L" " + Quoted(Wide(a));
  std::wstring environment = EnvironmentBlock(options);
  const std::wstring folder = options.workingDirectory.wstring();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inRead;
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  PROCESS_INFORMATION process{};
  const BOOL started =
      CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE,
                     CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(),
                     folder.empty() ? nullptr : folder.c_str(), &startup, &process);
  const DWORD failure = started ? 0 : GetLastError();
  CloseHandle(inRead);
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  if (!started) {
    if (inWrite != nullptr) CloseHandle(inWrite);
    CloseHandle(outRead);
    CloseHandle(errRead);
    result.err = "cannot start " + program + ": error " + std::to_string(failure);
    return result;
  }
  // Both outputs drained while the input is written, so that neither side
  // waits on a full pipe.
  std::thread out(Drain, outRead, std::ref(result.out));
  std::thread err(Drain, errRead, std::ref(result.err));
  if (inWrite != nullptr) {
    const std::string& input = *options.input;
    std::size_t written = 0;
    DWORD n = 0;
    while (written < input.size() &&
           WriteFile(inWrite, input.data() + written,
                     static_cast<DWORD>(std::min<std::size_t>(input.size() - written, 65536)), &n,
                     nullptr)) {
      written += n;
    }
    CloseHandle(inWrite);
  }
  out.join();
  err.join();
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  result.exitCode = static_cast<int>(code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  CloseHandle(outRead);
  CloseHandle(errRead);
  return result;
}

}  // namespace support

namespace support {

bool HostToolsRun() {
  return false;
}

}  // namespace support
