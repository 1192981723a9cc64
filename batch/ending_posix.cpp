#include <signal.h>
#include <unistd.h>

#include "batch/ending.h"
#include "linelist/file/writers.h"

namespace batch {

namespace {

// Every signal whose default ends the process and that a handler may catch.
constexpr int kEnding[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGALRM, SIGVTALRM,
                           SIGPROF, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ};

void RemovePendingAndDie(int signal) {
  if (const char* temporary = linelist::PendingTemporary()) unlink(temporary);
  ::signal(signal, SIG_DFL);
  raise(signal);
}

}  // namespace

void RemoveOutputWhenEnded() {
  // A reader that goes away (| head) makes the next write fail with EPIPE,
  // which is reported like any write error, instead of killing the process
  // with its temporary file still there.
  signal(SIGPIPE, SIG_IGN);
  struct sigaction action = {};
  action.sa_handler = RemovePendingAndDie;
  // One handler at a time: a second signal waits until the first has ended
  // the process.
  sigfillset(&action.sa_mask);
  for (int s : kEnding) {
    struct sigaction before = {};
    // A signal the caller chose to ignore (nohup) stays ignored.
    if (sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(s, &action, nullptr);
  }
}

}  // namespace batch
