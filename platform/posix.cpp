/*
 * Carries out the program's file, signal, standard error, locale and text conversion work with
 * POSIX calls. Most failures pass through Failed, which puts the words in *why and the kind of
 * trouble in a per-thread variable that LastTrouble reads. To replace a file, FollowLinks finds
 * the real name, CreateBeside opens a temporary in the same folder and ReplaceFile renames it over
 * the target; SyncFile before the rename and SyncFolder after it make first the contents and then
 * the name last through a crash.
 */
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <malloc.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/platform.h"

namespace platform {
namespace {

// Success does not reset this, so it means something only straight after a failure on the same
// thread.
thread_local Trouble last = Trouble::Other;

// Returns false so that callers can write "call succeeded || Failed(why, errno)". The error comes
// by value, so strerror cannot disturb it.
bool Failed(std::string* why, int error) {
  *why = std::strerror(error);
  last = TroubleOfErrno(error);
  return false;
}

// The kernel's rule for protected symlinks, which it applies when opening a
// name but not to readlink: in a sticky folder that anyone may write, such as
// /tmp, a link is followed only when it is this user's or the folder owner's,
// so that another user's link cannot point the output at a file of ours.
bool MayFollow(const std::string& link, const struct stat& info) {
  struct stat folder;
  if (stat(Folder(link).c_str(), &folder) != 0) return true;  // no folder to tell by
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  // The info is the link's own, from lstat, so st_uid is whoever made the link and not the owner
  // of what it points to.
  return !shared || info.st_uid == geteuid() || info.st_uid == folder.st_uid;
}

FileKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
  return FileKind::Stream;
}

// An empty *why tells the caller that the kind of file was refused, not that a system call failed.
bool Refused(std::string* why) {
  why->clear();
  return false;
}

}  // namespace

Trouble LastTrouble() {
  return last;
}

// A null result with an empty *why means the file was turned away for its kind, which *kind then
// names. The check runs before opening, since opening a device or a FIFO can itself wait or have
// effects, and again on the descriptor.
std::FILE* OpenToRead(const std::string& path, bool regularOnly, FileKind* kind, std::string* why) {
  const auto admitted = [&](mode_t mode) {
    *kind = KindOfMode(mode);
    return *kind == FileKind::Regular || (*kind == FileKind::Stream && !regularOnly) ||
           Refused(why);
  };
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    Failed(why, errno);
    return nullptr;
  }
  if (!admitted(info.st_mode)) return nullptr;
  // Not waiting for a FIFO's writer is for a caller that takes none; the
  // name may have come to stand for another file since stat, so look again.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
  if (fd < 0) {
    Failed(why, errno);
    return nullptr;
  }
  const bool looked = fstat(fd, &info) == 0 || Failed(why, errno);
  if (!looked || !admitted(info.st_mode)) {
    close(fd);
    return nullptr;
  }
  // O_NONBLOCK served the open alone; the stream handed out reads in the ordinary way.
  if (regularOnly) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    Failed(why, errno);
    close(fd);
  }
  return file;
}

// A terminal is a character device by its mode, so isatty is asked first to have it read as a
// stream.
bool KindOf(std::FILE* file, FileKind* kind, std::string* why) {
  struct stat info;
  if (fstat(fileno(file), &info) != 0) return Failed(why, errno);
  *kind = isatty(fileno(file)) ? FileKind::Stream : KindOfMode(info.st_mode);
  return true;
}

// Something other than a regular file is no failure: the result is true and *id stays empty.
bool RegularFileIdentity(std::FILE* file, std::optional<FileId>* id, std::string* why) {
  struct stat info;
  if (fstat(fileno(file), &info) != 0) return Failed(why, errno);
  *id = std::nullopt;
  if (S_ISREG(info.st_mode)) {
    *id = FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  }
  return true;
}

bool Inspect(const std::string& path, Target* target, std::string* why) {
  *target = Target{};
  struct stat info;
  // A name that does not exist yet is a valid answer: true, with exists still false.
  if (stat(path.c_str(), &info) != 0) return errno == ENOENT || Failed(why, errno);
  target->exists = true;
  target->regular = S_ISREG(info.st_mode);
  target->device = S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode);
  target->id = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  // Lack of write access still returns true; the reason is left in *why and LastTrouble for the
  // caller to use.
  target->writable = access(path.c_str(), W_OK) == 0;
  if (!target->writable) {
    const int error = errno;
    Failed(why, error);
    // The file's own permissions, not the folder's, refuse it: read-only.
    if (error == EACCES && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      // Overrides what Failed has just set. Mode 0444 has no write bit and lands here; 0644 owned
      // by another user does not.
      last = Trouble::ReadOnly;
    }
  }
  return true;
}

// Rewrites *path one link at a time. A name that is missing or is no link ends the walk with true,
// so a dangling link yields the name it points to, ready to be created.
bool FollowLinks(std::string* path, std::string* why) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat info;
    if (lstat(path->c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    if (!MayFollow(*path, info)) {
      *why =
          "a symbolic link of another user in a shared folder (sticky and writable by all), "
          "not followed; nothing was written";
      return false;
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t n = readlink(path->c_str(), target.data(), target.size());
    if (n < 0) return Failed(why, errno);
    // readlink adds no terminating zero, so its count sets the length. A relative target starts
    // from the link's folder: /a/b pointing to c becomes /a/c.
    target.resize(static_cast<std::size_t>(n));
    *path = target.front() == '/' ? target : Folder(*path) + "/" + target;
  }
  return Failed(why, ELOOP);
}

// The temporary sits beside the target because rename cannot cross file systems. On success the
// caller owns both the stream and the file named in *temporary.
std::FILE* CreateBeside(const std::string& target, std::string* temporary, std::string* why) {
  struct stat info;
  mode_t mode;
  const bool replacing = stat(target.c_str(), &info) == 0;
  if (replacing) {
    mode = info.st_mode & 07777;
  } else {
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives a
    // new file 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  std::string pattern = Folder(target) + "/.tarvalin-XXXXXX";
  // mkstemp writes the chosen letters over the X's, so pattern holds the real name from here on.
  const int fd = mkstemp(pattern.data());
  if (fd < 0) {
    Failed(why, errno);
    return nullptr;
  }
  // The file replaced keeps its owner and group where the system lets this
  // user give them (root, or a group the user is in), then its permissions:
  // mkstemp makes the file private, and a change of owner clears set-id bits.
  if (replacing && (info.st_uid != geteuid() || info.st_gid != getegid()) &&
      fchown(fd, info.st_uid, info.st_gid) != 0) {
    // An owner of -1 means unchanged: when owner and group cannot both be given, the group alone
    // is tried, and failing that too is accepted.
    [[maybe_unused]] const int kept = fchown(fd, static_cast<uid_t>(-1), info.st_gid);
  }
  fchmod(fd, mode);
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    Failed(why, errno);
    close(fd);
    unlink(pattern.c_str());
    return nullptr;
  }
  *temporary = pattern;
  return file;
}

// *folder is set before anything can fail, so a message can name it.
std::FILE* UnnamedTemporaryFile(std::string* folder, std::string* why) {
  const char* tmpdir = std::getenv("TMPDIR");
  *folder = tmpdir != nullptr && tmpdir[0] != '\0' ? tmpdir : "/tmp";
  std::string pattern = *folder + "/tarvalin-XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) {
    Failed(why, errno);
    return nullptr;
  }
  // The open descriptor keeps the file alive without its name; the system frees it on the last
  // close, even after a crash.
  unlink(pattern.c_str());
  std::FILE* file = fdopen(fd, "w+b");
  if (file == nullptr) {
    Failed(why, errno);
    close(fd);
  }
  return file;
}

bool SyncFile(std::FILE* file, std::string* why) {
  // fflush must come first: fsync knows nothing of bytes still in the C library's buffer.
  if (std::fflush(file) != 0 || fsync(fileno(file)) != 0) return Failed(why, errno);
  return true;
}

bool SyncPath(const std::string& path, std::string* why) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0 || fsync(fd) != 0) {
    // Saved because close may change errno.
    const int error = errno;
    if (fd >= 0) close(fd);
    return Failed(why, error);
  }
  close(fd);
  return true;
}

bool SyncFolder(const std::string& folder, std::string* why) {
  return SyncPath(folder, why);
}

// Signals that arrive during the work wait until the old mask returns. Restore does that in its
// destructor, so an exception from work cannot leave them blocked. The mask is this thread's
// alone.
void WithSignalsHeld(const std::function<void()>& work) {
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  struct Restore {
    const sigset_t* mask;
    ~Restore() { pthread_sigmask(SIG_SETMASK, mask, nullptr); }
  } restore{&before};
  work();
}

bool ReplaceFile(const std::string& from, const std::string& to, std::string* why) {
  return std::rename(from.c_str(), to.c_str()) == 0 || Failed(why, errno);
}

void RemoveFile(const std::string& path) {
  unlink(path.c_str());
}

// "a.csv" gives ".", "/a.csv" gives "/" and "/x/a.csv" gives "/x".
std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void PrepareStandardStreams() {}

char UserDecimalSeparator() {
  locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, user);
  // The result is a single char, so a separator of several bytes falls back to '.'. It is copied
  // before freelocale, as radix may point into the locale.
  const char found = (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') ? radix[0] : '.';
  freelocale(user);
  return found;
}

void MarkRunning() {}

void UseParentConsole() {}

bool HasWindowSystem() {
  // A variable that is set but empty counts as unset.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

std::string DesktopSession() {
  for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return std::string(name) + "=" + value;
  }
  return {};
}

// Works on descriptor 2 rather than on stderr, so output that libraries write directly is silenced
// too. Flushing first sends earlier text to where it belonged.
QuietStandardError::QuietStandardError() {
  std::fflush(stderr);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  saved_ = fcntl(2, F_DUPFD_CLOEXEC, 0);
  if (saved_ >= 0) dup2(null, 2);
  close(null);
}

QuietStandardError::~QuietStandardError() {
  if (saved_ < 0) return;
  // Text still buffered from the quiet time must go to /dev/null before descriptor 2 is put back.
  std::fflush(stderr);
  dup2(saved_, 2);
  close(saved_);
}

void LetTakeForeground(std::int64_t) {}

void ReuseFreedMemory() {
  // Setting these fixes glibc's thresholds, which it would otherwise move.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  // Blocks under 32 MiB come from the heap, which gives memory back only once more than 128 MiB
  // lies free at its top.
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
}

MemoryStream::MemoryStream() : file_(open_memstream(&data_, &size_)) {
  if (file_ == nullptr) throw std::bad_alloc();
}

MemoryStream::~MemoryStream() {
  // Closing comes before free, since fclose may still write to the buffer and move data_.
  if (file_ != nullptr) std::fclose(file_);
  std::free(data_);
}

// Closing brings data_ and size_ up to date. It can be done once only; the null file_ keeps the
// destructor from closing again, while the buffer remains its to free.
std::string MemoryStream::Take() {
  std::fclose(file_);
  file_ = nullptr;
  return std::string(data_, size_);
}

struct Gb18030Decoder::State {
  iconv_t converter;
};

Gb18030Decoder::Gb18030Decoder() : state_(new State{iconv_open("UTF-8", "GB18030")}) {
  if (state_->converter == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error("GB18030 is not available here");
  }
}

Gb18030Decoder::~Gb18030Decoder() {
  iconv_close(state_->converter);
}

// Appends to *out and returns how many bytes were used. A character cut off at the end (EINVAL) is
// left over for the caller to pass again with what follows: "A" and a lone 0x81 return 1. Bytes
// that are invalid give nullopt.
std::optional<std::size_t> Gb18030Decoder::Decode(const char* in, std::size_t size,
                                                  std::string* out) {
  // A GB18030 character is at most 4 bytes and becomes at most 4 in UTF-8.
  const std::size_t had = out->size();
  out->resize(had + size * 2 + 8);
  char* from = const_cast<char*>(in);
  std::size_t fromLeft = size;
  char* to = out->data() + had;
  std::size_t toLeft = out->size() - had;
  const bool stopped =
      iconv(state_->converter, &from, &fromLeft, &to, &toLeft) == static_cast<std::size_t>(-1);
  // toLeft is the room iconv did not fill, so this trims *out to the text written.
  out->resize(out->size() - toLeft);
  if (stopped && errno != EINVAL) return std::nullopt;
  return size - fromLeft;
}

}  // namespace platform
