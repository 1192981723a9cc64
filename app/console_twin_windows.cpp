// tarvalin.com, the console twin of the windowed tarvalin.exe beside it. A
// console does not wait for a windowed program, nor show what it writes;
// typed as "tarvalin --pdf OUT.pdf FILE.csv" in cmd (which tries .com before
// .exe) or run by a script, this one runs tarvalin.exe with the same
// arguments on this console's standard streams, waits for it and ends with
// its exit status. Ending this one (Ctrl+C, the console closed) ends it too.
#include <windows.h>

#include <string>

namespace {

// The command line without this program's own name, as the system gave it.
const wchar_t* Arguments(const wchar_t* line) {
  bool quoted = false;
  for (; *line != L'\0'; ++line) {
    if (*line == L'"') quoted = !quoted;
    if (!quoted && (*line == L' ' || *line == L'\t')) break;
  }
  return line;
}

}  // namespace

int main() {
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (n == 0) return 127;
    if (n < self.size()) {
      self.resize(n);
      break;
    }
    self.resize(self.size() * 2);
  }
  const std::size_t dot = self.find_last_of(L'.');
  const std::wstring program = self.substr(0, dot) + L".exe";
  std::wstring line = L"\"" + program + L"\"" + Arguments(GetCommandLineW());

  // Messages are UTF-8: the console shows them so while the program runs.
  const UINT output = GetConsoleOutputCP();
  if (output != 0) SetConsoleOutputCP(CP_UTF8);

  const HANDLE job = CreateJobObjectW(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (job != nullptr) {
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  DWORD status = 127;
  if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                     nullptr, nullptr, &startup, &process)) {
    if (job != nullptr) AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    const std::string message = "tarvalin: cannot start tarvalin.exe beside this program\n";
    DWORD written = 0;
    WriteFile(startup.hStdError, message.data(), static_cast<DWORD>(message.size()), &written,
              nullptr);
  }
  if (output != 0) SetConsoleOutputCP(output);
  return static_cast<int>(status);
}
