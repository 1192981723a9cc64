#include <signal.h>
#include <unistd.h>

#include "batch/ending.h"
#include "linelist/writers.h"

namespace batch {

namespace {

void RemovePendingAndDie(int signal) {
  if (const char* temporary = linelist::PendingTemporary()) unlink(temporary);
  ::signal(signal, SIG_DFL);
  raise(signal);
}

}  // namespace

void RemoveOutputWhenEnded() {
  for (int s : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action = {};
    action.sa_handler = RemovePendingAndDie;
    sigemptyset(&action.sa_mask);
    sigaction(s, &action, nullptr);
  }
}

}  // namespace batch
