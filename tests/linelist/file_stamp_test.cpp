#include "linelist/file/file_stamp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "support/Files.h"

namespace {

namespace fs = std::filesystem;

// What another program may do to a list between its reading and its saving.
struct Change {
  const char* name;
  std::function<void(const fs::path&)> act;
  bool changed;
};

TEST(FileStamp, TellsWhatOthersDidToAFileSinceItWasStamped) {
  const Change changes[] = {
      {"untouched", [](const fs::path&) {}, false},
      {"a line appended",
       [](const fs::path& p) { support::WriteFile(p, "kind,length\npipe,10\npipe,20\n"); }, true},
      // Rewritten in place to the same size, only its time tells.
      {"same size rewritten",
       [](const fs::path& p) {
         const auto when = fs::last_write_time(p);
         support::WriteFile(p, "kind,length\npipe,11\n");
         fs::last_write_time(p, when + std::chrono::seconds(2));
       },
       true},
      // On FAT, which keeps times to two seconds, a change made within
      // them leaves the time as it was: only the contents tell.
      {"same size rewritten within the file system's second",
       [](const fs::path& p) {
         const auto when = fs::last_write_time(p);
         support::WriteFile(p, "kind,length\npipe,11\n");
         fs::last_write_time(p, when);
       },
       true},
      // Another program saving whole writes a new file and renames it over.
      {"replaced by the same bytes with its time kept",
       [](const fs::path& p) {
         const auto when = fs::last_write_time(p);
         support::WriteFile(p.string() + ".new", "kind,length\npipe,10\n");
         fs::last_write_time(p.string() + ".new", when);
         fs::rename(p.string() + ".new", p);
       },
       true},
      // Nothing there is lost by writing it again.
      {"deleted", [](const fs::path& p) { fs::remove(p); }, false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    support::TempDir dir("stamp");
    const fs::path list = dir / "list.csv";
    support::WriteFile(list, "kind,length\npipe,10\n");
    const linelist::FileStamp then = linelist::StampOf(list.string());
    ASSERT_TRUE(then.exists);
    change.act(list);
    EXPECT_EQ(linelist::ChangedSince(then, linelist::StampOf(list.string())), change.changed);
  }
}

TEST(FileStamp, KnowsOneFileByAnyOfItsNames) {
  support::TempDir dir("stamp");
  support::WriteFile(dir / "list.csv", "kind\n");
  support::WriteFile(dir / "other.csv", "kind\n");
  fs::create_directory(dir / "sub");
  fs::create_hard_link(dir / "list.csv", dir / "hard.csv");
  std::vector<fs::path> names = {dir / "hard.csv", dir / "sub" / ".." / "list.csv"};
  // Windows makes symbolic links only for some users.
  std::error_code refused;
  fs::create_symlink(dir / "list.csv", dir / "link.csv", refused);
  if (!refused) names.push_back(dir / "link.csv");
  const linelist::FileStamp list = linelist::StampOf((dir / "list.csv").string());
  for (const fs::path& name : names) {
    SCOPED_TRACE(name.string());
    EXPECT_TRUE(linelist::SameFile(list, linelist::StampOf(name.string())));
  }
  EXPECT_FALSE(linelist::SameFile(list, linelist::StampOf((dir / "other.csv").string())));
  EXPECT_FALSE(linelist::SameFile(linelist::StampOf((dir / "none.csv").string()),
                                  linelist::StampOf((dir / "gone.csv").string())));
}

TEST(FileStamp, IsKeptAsOneLineOfText) {
  support::TempDir dir("stamp");
  support::WriteFile(dir / "list.csv", "kind\n");
  for (const linelist::FileStamp& stamp :
       {linelist::StampOf((dir / "list.csv").string()), linelist::FileStamp{}}) {
    const std::string text = linelist::StampText(stamp);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(linelist::StampFromText(text), stamp) << text;
  }
  for (const char* text : {"", "1 2 3", "1 2 3 4 x", "1 2 3 4 5 6", "a b c d"}) {
    EXPECT_EQ(linelist::StampFromText(text), std::nullopt) << text;
  }
  // An earlier version kept no hash: its stamp still tells a file unchanged.
  linelist::FileStamp now = linelist::StampOf((dir / "list.csv").string());
  const std::optional<linelist::FileStamp> earlier =
      linelist::StampFromText(std::to_string(now.id.volume) + " " + std::to_string(now.id.index) +
                              " " + std::to_string(now.size) + " " + std::to_string(now.modified));
  ASSERT_TRUE(earlier);
  EXPECT_EQ(earlier->contents, std::nullopt);
  EXPECT_FALSE(linelist::ChangedSince(*earlier, now));
}

}  // namespace
