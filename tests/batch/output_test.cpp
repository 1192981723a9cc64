#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "linelist/writers.h"

// The output file of a line list: whole or not at all, whatever ends the run.
namespace {

namespace fs = std::filesystem;

class Output : public testing::Test {
 protected:
  void SetUp() override {
    dir =
        fs::temp_directory_path() / ("tarvalin-output-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  int Files() const {
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
    return files;
  }

  fs::path dir;
};

TEST_F(Output, AnEndingSignalRemovesThePartialFile) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      linelist::AtomicOutput output((dir / "out.csv").string());
      std::fputs("half a line list", output.File());
      std::fflush(output.File());
      raise(signal);
      _exit(0);  // not reached: the signal ends the program
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(Files(), 0);
  }
}

TEST_F(Output, ANameNearTheLimitStillHasRoomForItsTemporaryFile) {
  const fs::path path = dir / (std::string(250, 'a') + ".csv");
  {
    linelist::AtomicOutput output(path.string());
    std::fputs("whole\n", output.File());
    output.Commit();
  }
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "whole");
  EXPECT_EQ(Files(), 1);
}

TEST_F(Output, AnErrorRemovesTheTemporaryFile) {
  {
    linelist::AtomicOutput output((dir / "out.csv").string());
    std::fputs("half", output.File());
  }
  EXPECT_EQ(Files(), 0);
}

TEST_F(Output, AWorkbookRefusesARowPastItsLimitAsSoonAsItComes) {
  linelist::XlsxWriter writer((dir / "book.xlsx").string(), '.', nullptr, 3);
  const linelist::Cell cells[] = {{"a"}};
  for (int row = 0; row < 3; ++row) writer.Row(cells, linelist::RowStyle::Body);
  try {
    writer.Row(cells, linelist::RowStyle::Body);
    ADD_FAILURE() << "a fourth row was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "more rows than a worksheet holds (3)");
  }
}

}  // namespace
