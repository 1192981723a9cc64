#include "tests/support/process.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

namespace support {
namespace {

void Redirect(const std::string& path, int flags, int to) {
  const int fd = open(path.empty() ? "/dev/null" : path.c_str(), flags, 0666);
  if (fd < 0 || dup2(fd, to) < 0) _exit(127);
  close(fd);
}

}  // namespace

int Start(const Run& run) {
  std::vector<char*> argv;
  for (const std::string& a : run.arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    Redirect(run.input, O_RDONLY, 0);
    Redirect(run.output, O_WRONLY | O_CREAT | O_TRUNC, 1);
    Redirect(run.errors, O_WRONLY | O_CREAT | O_TRUNC, 2);
    if (!run.folder.empty() && chdir(run.folder.c_str()) != 0) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ProcessId() {
  return static_cast<int>(getpid());
}

std::string ToGb18030(const std::string& utf8) {
  iconv_t cd = iconv_open("GB18030", "UTF-8");
  std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
  char* from = in.data();
  char* to = out.data();
  std::size_t fromLeft = in.size(), toLeft = out.size();
  iconv(cd, &from, &fromLeft, &to, &toLeft);
  iconv_close(cd);
  out.resize(out.size() - toLeft);
  return out;
}

}  // namespace support
