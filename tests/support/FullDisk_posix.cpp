#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "support/FullDisk.h"

namespace support {
namespace {

// A seccomp filter on this thread fails every write to a file descriptor
// from kFirst on with ENOSPC; while a FullDisk lives, the lower ones are all
// taken, so each file opened gets one of those. The filter cannot be taken
// back, but outside a FullDisk no file gets so high a number.
constexpr unsigned kFirst = 512;

bool InstallFilter() {
  constexpr unsigned kWrites[] = {__NR_write, __NR_writev, __NR_pwrite64, __NR_pwritev,
                                  __NR_pwritev2};
  constexpr unsigned kCount = sizeof kWrites / sizeof kWrites[0];
  sock_filter program[kCount + 8];
  unsigned n = 0;
  program[n++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch));
  program[n++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, kCount + 1);
  program[n++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
  for (unsigned i = 0; i < kCount; ++i) {
    // On a match, on to the descriptor test; else the next call number.
    const auto toTest = static_cast<unsigned char>(kCount - i);
    program[n++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kWrites[i], toTest, 0);
  }
  program[n++] = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
  program[n++] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0]));
  program[n++] = BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, kFirst, 0, 1);
  program[n++] = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSPC);
  program[n++] = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
  sock_fprog filter{static_cast<unsigned short>(n), program};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

}  // namespace

FullDisk::FullDisk() {
  static const bool installed = InstallFilter();
  if (!installed) return;
  for (;;) {
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    if (static_cast<unsigned>(fd) >= kFirst) {
      close(fd);
      break;
    }
    taken_.push_back(fd);
  }
  available_ = true;
}

FullDisk::~FullDisk() {
  for (const int fd : taken_) close(fd);
}

}  // namespace support
