#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "linelist/file/writers.h"
#include "support/Files.h"

// A file replaced by a save keeps who owns it and who may read it: a list
// kept for a group in a shared folder stays theirs when one of them saves.
namespace {

namespace fs = std::filesystem;

TEST(Owner, TheReplacedFileKeepsItsOwnerGroupAndPermissions) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  support::TempDir temp{"owner"};
  const fs::path path = temp.Path() / "list.csv";
  support::WriteFile(path, "before\n");
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

  linelist::WriteWhole(path.string(), "after\n");

  struct stat info;
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(support::ReadFile(path), "after\n");
}

}  // namespace
