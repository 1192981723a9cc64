#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "linelist/file/writers.h"
#include "support/Files.h"

// A signal may come at any instant. Whenever it comes, every temporary file
// beside the output must be the one PendingTemporary names, or a program's
// handler that removes that one leaves an empty file behind.
namespace {

namespace fs = std::filesystem;

int folder = -1;  // the test's folder, open for listing in the handler
std::atomic<int> samples{0};
std::atomic<int> unnamed{0};

// Lists the folder with the system call itself, which a handler may make.
void Sample(int) {
  const char* pending = linelist::PendingTemporary();
  const char* pendingName = pending == nullptr ? nullptr : std::strrchr(pending, '/') + 1;
  alignas(dirent64) char buffer[4096];
  lseek(folder, 0, SEEK_SET);
  for (ssize_t n; (n = getdents64(folder, buffer, sizeof buffer)) > 0;) {
    for (ssize_t at = 0; at < n;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      if (std::strncmp(entry->d_name, ".tarvalin-", 10) == 0 &&
          (pendingName == nullptr || std::strcmp(entry->d_name, pendingName) != 0)) {
        ++unnamed;
      }
      at += entry->d_reclen;
    }
  }
  ++samples;
}

TEST(Pending, ASignalNeverFindsATemporaryFileThatIsNotNamed) {
  support::TempDir temp{"pending"};
  folder = open(temp.Path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  struct sigaction sample = {}, before = {};
  sample.sa_handler = Sample;
  sample.sa_flags = SA_RESTART;
  sigemptyset(&sample.sa_mask);
  sigaction(SIGALRM, &sample, &before);
  // Every 50 µs: the instants between making a file and naming it are a few
  // µs of each round, so a thousand rounds meet them many times over.
  const itimerval often = {{0, 50}, {0, 50}}, stop = {};
  setitimer(ITIMER_REAL, &often, nullptr);
  const std::string out = (temp.Path() / "out.csv").string();
  for (int round = 0; round < 1000; ++round) {
    linelist::AtomicOutput output(out);
  }
  setitimer(ITIMER_REAL, &stop, nullptr);
  sigaction(SIGALRM, &before, nullptr);
  close(folder);
  EXPECT_GT(samples.load(), 100);
  EXPECT_EQ(unnamed.load(), 0) << "of " << samples.load() << " signals";
}

}  // namespace
