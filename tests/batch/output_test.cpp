#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "BatchTest.h"

// Where tarvalin-batch's output goes, and how it ends when it cannot finish.
namespace {

using namespace batch_test;

// -o replaces a regular file only, the one a link points to, keeping its
// permissions; anything else is refused with nothing written.
TEST_F(Batch, OutputReplacesOnlyARegularFileTheUserMayWrite) {
  WriteFile(dir / "in.csv", kHeader + "pipe,100,10,50\n");
  const std::string in = (dir / "in.csv").string();
  WriteFile(dir / "real.csv", "old\n");
  fs::permissions(dir / "real.csv", fs::perms(0640));
  fs::create_symlink("real.csv", dir / "link.csv");
  ProcessResult run = RunBatch({in, "--no-totals", "-o", (dir / "link.csv").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
  EXPECT_NE(ReadFile(dir / "real.csv").find("pipe,100,10,50,,,,3.14,6.7,0.25,"), std::string::npos);
  EXPECT_EQ(fs::status(dir / "real.csv").permissions() & fs::perms::all, fs::perms(0640));

  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  struct Case {
    std::string output, message;
  } refused[] = {
      {(dir / "fifo").string(), "fifo: not a regular file; nothing was written"},
      {dir.string(), "not a regular file; nothing was written"},
      {in, "in.csv: this is the input file; nothing was written"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.output);
    run = RunBatch({in, "-o", c.output});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
  EXPECT_EQ(ReadFile(dir / "in.csv"), kHeader + "pipe,100,10,50\n");
  // in, real, link, fifo: no temporary file was left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4);

  // A read-only file is refused as a shell redirect would refuse it; root
  // may write anything, so the tool runs as nobody for this.
  fs::permissions(dir, fs::perms::all);
  WriteFile(dir / "readonly.csv", "keep\n");
  fs::permissions(dir / "readonly.csv", fs::perms(0444));
  std::vector<std::string> command = {TARVALIN_BATCH_EXE, in, "-o",
                                      (dir / "readonly.csv").string()};
  if (::geteuid() == 0) {
    command.insert(command.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups"});
    run = support::RunProgram("setpriv", command);
  } else {
    run = RunBatch({command.begin() + 1, command.end()});
  }
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("readonly.csv: Permission denied"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(dir / "readonly.csv"), "keep\n");
}

TEST_F(Batch, StandardInputIsCopiedWhereTmpdirSays) {
  WriteFile(dir / "in.csv", kHeader + "pipe,100,10,50\n");
  // A pipe, not a file: it is copied before it is read.
  const auto piped = [&](const std::string& tmpdir) {
    return RunBatch({}, {.input = ReadFile(dir / "in.csv"), .environment = {{"TMPDIR", tmpdir}}});
  };
  ProcessResult run = piped((dir / "none").string());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("cannot copy to a temporary file in " + (dir / "none").string() +
                         ": No such file or directory"),
            std::string::npos)
      << run.err;
  run = piped(dir.string());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("pipe,100,10,50,,,,3.14,6.7,0.25,"), std::string::npos);
}

// A device is refused before it is read; a pipe is read, shells hand one over
// for <(...), but no further than the reader goes: /dev/zero through a pipe
// once filled the temporary folder. The shell's file-size limit (8 MiB) ends
// a tool that copies more.
TEST_F(Batch, DevicesAreRefusedAndPipesCopiedNoFurtherThanTheReaderGoes) {
  const std::string exe = TARVALIN_BATCH_EXE;
  WriteFile(dir / "in.csv", kHeader + "pipe,100,10,50\n");
  const std::string fifo = (dir / "fifo.csv").string();
  struct Case {
    const char* name;
    std::string command;
    int exitCode;
    std::string err;
  } cases[] = {
      {"named device", exe + " /dev/zero", 2, "tarvalin-batch: /dev/zero: a device, not a file\n"},
      {"device as input", exe + " < /dev/zero", 2,
       "tarvalin-batch: standard input: a device, not a file\n"},
      {"folder", exe + " " + dir.string(), 2,
       "tarvalin-batch: " + dir.string() + ": a folder, not a file\n"},
      {"endless pipe", "ulimit -f 8192; head -c 64M /dev/zero | " + exe, 2,
       "<stdin>:1: a record longer than 1 MiB (an unterminated quote?)\n"},
      {"endless quote", "ulimit -f 8192; (printf '" + kHeader + "pipe,\"'; yes) | " + exe, 2,
       "<stdin>:2: a record longer than 1 MiB (an unterminated quote?)\n"},
      {"named pipe",
       "mkfifo " + fifo + " && { cat " + (dir / "in.csv").string() + " > " + fifo + " & " + exe +
           " " + fifo + "; }",
       0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessResult run = support::RunProgram("sh", {"-c", c.command});
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err, c.err);
    if (c.exitCode == 0)
      EXPECT_NE(run.out.find("pipe,100,10,50,,,,3.14,6.7,0.25,"), std::string::npos);
  }
}

// Starts the tool on input, writing to output, and returns once its
// temporary file holds bytes.
pid_t StartWriting(const fs::path& input, const fs::path& output) {
  const pid_t child = fork();
  if (child == 0) {
    // Some of these signals dump core by default; no core files here.
    const rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
    execl(TARVALIN_BATCH_EXE, TARVALIN_BATCH_EXE, input.c_str(), "-o", output.c_str(), nullptr);
    _exit(127);
  }
  bool writing = false;
  for (int wait = 0; wait < 10000 && !writing && child > 0; ++wait) {
    for (const auto& entry : fs::directory_iterator(output.parent_path())) {
      std::error_code gone;
      writing = writing || (entry.path().filename().string().starts_with(".tarvalin-") &&
                            entry.file_size(gone) > 0 && !gone);
    }
    if (!writing) usleep(1000);
  }
  EXPECT_TRUE(writing);
  return child;
}

// Runs the tool with its standard output or error into a pipe that is closed
// once the first line has come through, as `| head -1` does, and the other
// stream collected. Returns the wait status.
int RunIntoHead(const std::vector<std::string>& arguments, int headOn, std::string* other) {
  int head[2], rest[2];
  if (pipe2(head, O_CLOEXEC) != 0 || pipe2(rest, O_CLOEXEC) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGPIPE, SIG_DFL);  // as a shell starts it, whatever this process does
    dup2(head[1], headOn);
    dup2(rest[1], headOn == STDOUT_FILENO ? STDERR_FILENO : STDOUT_FILENO);
    std::vector<char*> argv = {const_cast<char*>(TARVALIN_BATCH_EXE)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TARVALIN_BATCH_EXE, argv.data());
    _exit(127);
  }
  close(head[1]);
  close(rest[1]);
  for (char c = 0; c != '\n' && read(head[0], &c, 1) == 1;) {
  }
  close(head[0]);
  char buffer[4096];
  for (ssize_t n; (n = read(rest[0], buffer, sizeof buffer)) > 0;) other->append(buffer, n);
  close(rest[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// Killed while it writes, the tool leaves no partial output behind and ends
// as the signal would. The list is long enough to be caught midway.
TEST_F(Batch, AnEndingSignalRemovesThePartialOutput) {
  const fs::path input = dir / "long.csv";
  WriteFile(input, kHeader + Repeated("pipe,57,10,40\n", 2000000));
  const fs::path output = dir / "out.csv";
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU}) {
    SCOPED_TRACE(strsignal(signal));
    const pid_t child = StartWriting(input, output);
    ASSERT_GT(child, 0);
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(Files(dir), 1);
  }
}

// A reader that goes away (tarvalin-batch ... 2>&1 | head -1) does not end
// the tool: the output file is still written whole, and a failing write to
// standard output is reported like any other.
TEST_F(Batch, AReaderThatGoesAwayIsAWriteErrorNotAnEnding) {
  const fs::path input = dir / "long.csv";
  WriteFile(input, kHeader + Repeated("pipe,57,10,40\npipe,x,10,40\n", 20000));
  const fs::path output = dir / "out.csv";
  std::string out;
  int status = RunIntoHead({input.string(), "-o", output.string()}, STDERR_FILENO, &out);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);  // some lines failed
  EXPECT_EQ(Files(dir), 2);           // long.csv and out.csv, no temporary file
  EXPECT_NE(ReadFile(output).find("\npipe total,,,,,,,35800,"), std::string::npos);

  WriteFile(input, kHeader + Repeated("pipe,57,10,40\n", 50000));
  std::string err;
  status = RunIntoHead({input.string()}, STDOUT_FILENO, &err);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(err.find(": standard output: Broken pipe"), std::string::npos) << err;
}

// In a sticky folder anyone may write, such as /tmp, another user's link is
// not followed, as the kernel's protected symlinks are not: it could point
// the output at any file of the user's. The user's own links and those of
// the folder's owner are.
TEST_F(Batch, ALinkOfAnotherUserInASharedFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a link of another user needs root";
  const uid_t nobody = 65534;
  WriteFile(dir / "in.csv", kHeader + "pipe,100,10,50\n");
  const struct {
    const char* name;
    fs::perms folder;
    uid_t folderOwner, linkOwner;
    bool followed;
  } cases[] = {
      {"another user's link in a shared folder", fs::perms(01777), 0, nobody, false},
      {"the user's own link there", fs::perms(01777), 0, 0, true},
      {"the link of the folder's owner", fs::perms(01777), nobody, nobody, true},
      {"another user's link in a folder without the sticky bit", fs::perms(0777), 0, nobody, true},
      {"another user's link in a sticky folder only its owner writes", fs::perms(01755), 0, nobody,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path shared = dir / "shared";
    fs::remove_all(shared);
    fs::create_directory(shared);
    fs::permissions(shared, c.folder);
    ASSERT_EQ(chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
    WriteFile(dir / "mine.csv", "keep\n");
    fs::create_symlink(dir / "mine.csv", shared / "out.csv");
    ASSERT_EQ(lchown((shared / "out.csv").c_str(), c.linkOwner, c.linkOwner), 0);

    const ProcessResult run =
        RunBatch({(dir / "in.csv").string(), "-o", (shared / "out.csv").string()});
    if (c.followed) {
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_NE(ReadFile(dir / "mine.csv").find("pipe,100,10,50,"), std::string::npos);
    } else {
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_NE(run.err.find("shared/out.csv: a symbolic link of another user in a shared folder "
                             "(sticky and writable by all), not followed; nothing was written"),
                std::string::npos)
          << run.err;
      EXPECT_EQ(ReadFile(dir / "mine.csv"), "keep\n");
    }
    EXPECT_TRUE(fs::is_symlink(shared / "out.csv"));
    EXPECT_EQ(Files(shared), 1);  // no temporary file
  }
}

}  // namespace
