#ifdef _WIN32
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>
#else
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#endif

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Application.h"
#include "calculator/Toolkit.h"
#include "calculator/Unit1c.h"

// Start-up and footprint of the calculator beside a bare Qt window, both from
// this one binary, so both are built with the same flags:
//   startup_bench launch bare|label|tarvalin -> "MS CPU KB": ms to first paint,
//                                       CPU ms until then, peak RSS
//   startup_bench calculate             -> µs of one Calculate press
#ifndef _WIN32
extern char** environ;
#endif

namespace {

// What differs between the systems: a clock both processes read alike, this
// process's CPU time, and running a child to its end with its peak memory.
#ifdef _WIN32
long long Now() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return static_cast<long long>(static_cast<double>(count.QuadPart) * 1e9 /
                                static_cast<double>(frequency.QuadPart));
}

double CpuMs() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  const auto ticks = [](FILETIME t) {  // 100 ns each
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 1e4;
}

// Runs self with "run mode" and the start time in its environment; returns the
// exit status (2 when it could not run) and sets peak_kb.
int Spawn(char* /*self*/, const char* mode, const std::string& start, long& peak_kb) {
  SetEnvironmentVariableA("TARVALIN_BENCH_START", start.c_str());
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" run ";
  for (const char* c = mode; *c != '\0'; ++c) command += static_cast<wchar_t>(*c);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  if (!CreateProcessW(self, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &child)) {
    return 2;
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  PROCESS_MEMORY_COUNTERS memory{};
  GetProcessMemoryInfo(child.hProcess, &memory, sizeof memory);
  peak_kb = static_cast<long>(memory.PeakWorkingSetSize / 1024);
  DWORD status = 2;
  GetExitCodeProcess(child.hProcess, &status);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return static_cast<int>(status);
}
#else
long long Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

double CpuMs() {
  rusage self;
  getrusage(RUSAGE_SELF, &self);
  return (self.ru_utime.tv_sec + self.ru_stime.tv_sec) * 1e3 +
         (self.ru_utime.tv_usec + self.ru_stime.tv_usec) / 1e3;
}

int Spawn(char* self, const char* mode, const std::string& start, long& peak_kb) {
  const std::string variable = "TARVALIN_BENCH_START=" + start;
  char* argv[] = {self, const_cast<char*>("run"), const_cast<char*>(mode), nullptr};
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
  env.push_back(const_cast<char*>(variable.c_str()));
  env.push_back(nullptr);
  pid_t child;
  if (posix_spawn(&child, self, nullptr, nullptr, argv, env.data()) != 0) return 2;
  int status;
  rusage usage;
  wait4(child, &status, 0, &usage);
  peak_kb = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
#endif

// Runs this binary again in the given mode, timed from just before the spawn.
int Launch(char* self, const char* mode) {
  long peak_kb = 0;
  const int status = Spawn(self, mode, std::to_string(Now()), peak_kb);
  std::printf(" %ld\n", peak_kb);
  return status;
}

// Reports the time from spawn to the end of the window's first paint, then quits.
class FirstPaint : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QTimer::singleShot(0, [] {
        const long long start = std::atoll(std::getenv("TARVALIN_BENCH_START"));
        std::printf("%.2f %.2f", (Now() - start) / 1e6, CpuMs());
        std::fflush(stdout);
        QCoreApplication::quit();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool seen_ = false;
};

int Run(int argc, char** argv, const std::string& kind) {
  QApplication application(argc, argv);
  FirstPaint paint;
  if (kind != "tarvalin") {
    QWidget window;
    window.resize(465, 433);
    // For scale: what showing any Chinese text costs, with the same Kai face.
    if (kind == "label") {
      auto* label = new QLabel(QString::fromUtf8("管道直径(mm)"), &window);
      label->setFont(tarvalin::KaiFont(13));
    }
    window.installEventFilter(&paint);
    window.show();
    return application.exec();
  }
  tarvalin::Application windows;
  windows.ShowMainWindow();
  // Found as the program finds nothing: Form1() would make the pipe page,
  // which start-up leaves for its first showing.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == "Form1") window->installEventFilter(&paint);
  }
  return application.exec();
}

int Calculate(int argc, char** argv) {
  QApplication application(argc, argv);
  tarvalin::Application windows;
  windows.ShowMainWindow();
  tarvalin::TForm1* form1 = windows.Form1();
  form1->LabeledEdit1->setText("219");
  form1->LabeledEdit2->setText("25.5");
  form1->LabeledEdit3->setText("60");
  constexpr int kPresses = 10000;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPresses; ++i) form1->BitBtn1->click();
  const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
  if (form1->LabeledEdit5->text() != "28.3") return 1;
  std::printf("%.2f\n", took.count() / kPresses);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "launch") == 0) return Launch(argv[0], argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "run") == 0) {
    return Run(argc, argv, argv[2]);
  }
  if (argc == 2 && std::strcmp(argv[1], "calculate") == 0) return Calculate(argc, argv);
  std::fprintf(stderr, "usage: startup_bench launch bare|label|tarvalin | calculate\n");
  return 2;
}
