#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/Process.h"
#include "support/Tools.h"

// What the tests of tarvalin-batch share: running it, a folder of their own,
// small line lists.
namespace batch_test {

namespace fs = std::filesystem;
using support::ProcessResult;
using support::ReadFile;
using support::WriteFile;

class Batch : public testing::Test {
 protected:
  ProcessResult RunBatch(const std::vector<std::string>& arguments,
                         const support::ProcessOptions& options = {}) {
    return support::RunProgram(TARVALIN_BATCH_EXE, arguments, options);
  }

  fs::path Fixture(const char* name) const { return fs::path(TARVALIN_FIXTURES) / name; }

  // One part of a workbook, as unzip gives it.
  static std::string Unzipped(const fs::path& book, const char* member) {
    const ProcessResult unzip = support::ZipMember(book, member);
    EXPECT_EQ(unzip.exitCode, 0) << member << ": " << unzip.err;
    return unzip.out;
  }

  support::TempDir temp{"batch"};
  const fs::path dir = temp.Path();
};

inline const std::string kHeader = "kind,diameter,length,thickness\n";

inline std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// How many entries a folder holds.
inline int Files(const fs::path& dir) {
  return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace batch_test
