#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "linelist/file/writers.h"
#include "support/Files.h"

// The output file of a line list: whole or not at all, whatever ends the run.
namespace {

namespace fs = std::filesystem;

class Output : public testing::Test {
 protected:
  int Files() const {
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
    return files;
  }

  support::TempDir temp{"output"};
  const fs::path dir = temp.Path();
};

// What a program's signal handler removes: the temporary file while it is
// being written, and nothing once it is committed or abandoned.
TEST_F(Output, ThePendingTemporaryFileIsNamedOnlyWhileItIsWritten) {
  EXPECT_EQ(linelist::PendingTemporary(), nullptr);
  {
    linelist::AtomicOutput output((dir / "out.csv").string());
    ASSERT_NE(linelist::PendingTemporary(), nullptr);
    EXPECT_EQ(std::string(linelist::PendingTemporary()), output.TemporaryPath());
    output.Commit();
    EXPECT_EQ(linelist::PendingTemporary(), nullptr);
  }
  {
    linelist::AtomicOutput output((dir / "other.csv").string());
    ASSERT_NE(linelist::PendingTemporary(), nullptr);
  }
  EXPECT_EQ(linelist::PendingTemporary(), nullptr);
}

TEST_F(Output, ANameNearTheLimitStillHasRoomForItsTemporaryFile) {
  const fs::path path = dir / (std::string(250, 'a') + ".csv");
  {
    linelist::AtomicOutput output(path.string());
    std::fputs("whole\n", output.File());
    output.Commit();
  }
  EXPECT_EQ(support::ReadFile(path), "whole\n");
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
