#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "linelist/file/csv_reader.h"
#include "linelist/file/input.h"
#include "support/Encoding.h"
#include "support/Files.h"

// Line numbers are physical lines of the input whatever its line ends and
// wherever the reads stop: the same records come out of 1-byte chunks as of
// large ones.
namespace {

namespace fs = std::filesystem;

// Each record as "line:field|field|...".
std::vector<std::string> Records(const fs::path& path, std::size_t chunk) {
  linelist::Utf8Input input(path.string(), linelist::Encoding::Detect, chunk);
  linelist::CsvReader reader;
  std::vector<std::string> records;
  reader.ReadAll(
      input,
      [&](long line, std::span<const std::string_view> fields) {
        std::string record = std::to_string(line) + "-" + std::to_string(reader.LastLine()) + ":";
        for (std::string_view f : fields) record += std::string(f) + "|";
        records.push_back(record);
      },
      chunk);
  return records;
}

TEST(Reader, LineNumbersAreThePhysicalLinesWhateverTheChunks) {
  const support::TempDir dir("reader");
  const fs::path path = dir / "lines.csv";
  struct Case {
    std::string name, text;
    std::vector<std::string> records;
  } cases[] = {
      {"CR only",
       "a,b\rpipe,1\r\rpipe,\"2\r3\"\rpipe,4\r",
       {"1-1:a|b|", "2-2:pipe|1|", "4-5:pipe|2\r3|", "6-6:pipe|4|"}},
      {"CRLF with blank lines",
       "a,b\r\n\r\npipe,1\r\n\r\n\r\npipe,2\r\n",
       {"1-1:a|b|", "3-3:pipe|1|", "6-6:pipe|2|"}},
      {"mixed", "a,b\n\rpipe,1\r\n\npipe,2", {"1-1:a|b|", "3-3:pipe|1|", "5-5:pipe|2|"}},
      {"GB18030",
       support::ToGb18030("种类,注\r\n管道,\"一\n二\"\r\n\r\n设备,三\r\n"),
       {"1-1:种类|注|", "2-3:管道|一\n二|", "5-5:设备|三|"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::WriteFile(path, c.text);
    EXPECT_EQ(Records(path, 1 << 16), c.records);
    for (std::size_t chunk = 1; chunk <= 7; ++chunk) {
      SCOPED_TRACE(chunk);
      EXPECT_EQ(Records(path, chunk), c.records);
    }
  }
  // A blank CRLF line (line 4) cut between its CR and LF by the 64 KiB reads.
  std::string text = "a,b\n" + std::string((1 << 16) - 4 - 3, ' ') + "\r\n\r\npipe,1\n";
  text.replace(4, 4, "x,y\n");
  ASSERT_EQ(text.substr((1 << 16) - 1, 2), "\r\n");
  support::WriteFile(path, text);
  const std::vector<std::string> records = Records(path, 1 << 16);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[3], "5-5:pipe|1|");
}

// Stray bytes are told by their physical line, also among lines long enough
// to be scanned many bytes at a time, whatever their line ends.
TEST(Reader, StrayBytesAreToldByTheirLine) {
  const support::TempDir dir("stray");
  const fs::path path = dir / "lines.csv";
  const char* ends[] = {"\n", "\r\n", "\r"};
  // Plain ASCII lines fill the first reads: the lines before the first other
  // byte are counted all the same.
  std::string text = "kind,note\n";
  long line = 2;
  for (; text.size() < (1 << 17); ++line) text += "pipe,xx\n";
  std::vector<long> stray;
  for (const long first = line; line < first + 60; ++line) {
    text += "管道," + std::string(static_cast<std::size_t>(line % 19), 'x');
    if (line % 7 == 3) {
      text += "\xE9";
      stray.push_back(line);
    }
    text += ends[line % 3];
  }
  support::WriteFile(path, text);
  linelist::Utf8Input input(path.string());
  ASSERT_FALSE(input.IsGb18030());
  std::vector<long> bad;
  for (long n = 1; n <= line; ++n) {
    if (input.BadBytesIn(n, n)) bad.push_back(n);
  }
  EXPECT_EQ(bad, stray);
}

}  // namespace
