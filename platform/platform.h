#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// What differs between Linux and Windows, one small function each; posix.cpp
// and windows.cpp hold the two bodies. Names are UTF-8 on both. A function that
// can fail returns false or nullptr and puts the system's reason in *why, and
// what kind of failure it was in LastTrouble().
namespace platform {

// What a failure to open, read or write a file comes down to, as far as the
// user can do something about it; the programs word each kind once.
enum class Trouble {
  Other,         // the system's reason says it all
  Missing,       // the file, or the folder it is to go in, is not there
  InUse,         // another program holds it open (a spreadsheet, say) and shares it no further
  ReadOnly,      // the file is marked read-only
  Denied,        // this user may not read or write there
  ReservedName,  // a device's name, such as CON or NUL on Windows, in any folder and with any
                 // suffix
  DiskFull,
};

// The kind of the last failure a function here reported on this thread, as
// errno is for the C library.
Trouble LastTrouble();
// The kind of failure an errno value stands for: the C library's own failures.
Trouble TroubleOfErrno(int error);

// Which file a name or an open file stands for: equal for two names of one
// file (device and inode; volume serial number and file index).
struct FileId {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

// The identity of an open file when it is a regular file; nothing for a pipe,
// a terminal or a device. False when the system cannot tell.
bool RegularFileIdentity(std::FILE* file, std::optional<FileId>* id, std::string* why);

// What a file is, as far as reading it goes.
enum class FileKind {
  Regular,  // a plain file: it has an end, and reading it never waits
  Stream,   // a pipe, FIFO, socket or terminal: read as it comes, maybe waiting
  Device,   // any other character or block device (/dev/zero, a disk, NUL)
  Folder,
};

// Opens a file to read, in binary; *kind says what it is. A device or a
// folder is refused unopened (reading /dev/zero never ends), and with
// regularOnly anything but a regular file, without ever waiting to open it (a
// FIFO with no writer would wait). Refused: nullptr and *why empty; a file
// that cannot be opened: nullptr and the system's reason in *why.
std::FILE* OpenToRead(const std::string& path, bool regularOnly, FileKind* kind, std::string* why);
// What an open file is (standard input, say).
bool KindOf(std::FILE* file, FileKind* kind, std::string* why);

// What is at a name that is about to be replaced.
struct Target {
  bool exists = false;
  bool regular = false;   // a plain file, not a folder, device or pipe
  bool writable = false;  // by this user; LastTrouble() says why not
  bool device = false;    // a device's name (CON.csv on Windows, /dev/null), no file to replace
  FileId id;
};
bool Inspect(const std::string& path, Target* target, std::string* why);

// The file a name stands for after following symbolic links, as opening it
// would; the name itself where there are none.
bool FollowLinks(std::string* path, std::string* why);

// A new, empty file beside target (in its folder, under a short name of its
// own), opened for writing in binary; its name goes to *temporary. It gets
// target's permissions, or the defaults for a new file when target is missing.
std::FILE* CreateBeside(const std::string& target, std::string* temporary, std::string* why);

// An unnamed temporary file, read and written in binary, gone when closed; in
// $TMPDIR, %TEMP% or the system's default (*folder says where, for messages).
std::FILE* UnnamedTemporaryFile(std::string* folder, std::string* why);

// Flushes an open file's data to the disk.
bool SyncFile(std::FILE* file, std::string* why);
// The same for a closed file by name.
bool SyncPath(const std::string& path, std::string* why);
// Makes a rename within folder durable, where the system needs it.
bool SyncFolder(const std::string& folder, std::string* why);

// Runs work with every signal held back until it is done, so that a signal
// handler finds either none or all of what it did. Windows has no signals.
void WithSignalsHeld(const std::function<void()>& work);

// Puts from in place of to in one step, replacing to when it exists.
bool ReplaceFile(const std::string& from, const std::string& to, std::string* why);
void RemoveFile(const std::string& path);

// The folder part of a path, "." when it has none.
std::string Folder(const std::string& path);

// Standard input and output as bytes (no CRLF translation) and messages to a
// console readable in UTF-8. For programs, at start.
void PrepareStandardStreams();

// A windowed program run from a console writes its messages there: on
// Windows, given no standard error of its own, it attaches to the console of
// the program that started it. Other systems pass the terminal on already.
// Before PrepareStandardStreams.
void UseParentConsole();

// The decimal separator of the user's number format, asked without touching
// the process's locale; '.' where it is not one character.
char UserDecimalSeparator();

// Marks, for as long as the process lives, that a Tarvalin program runs in
// this session: on Windows the named mutex Local\Tarvalin.Running, which the
// installer and uninstaller look for before they replace or remove the
// programs' files. Linux's packages replace files in use without harm.
void MarkRunning();

// Whether a window system may be there to open windows on.
bool HasWindowSystem();

// Which desktop session of the user this process shows its windows in: the
// display (WAYLAND_DISPLAY, else DISPLAY), or the Windows session's number;
// empty where there is none to tell.
std::string DesktopSession();

// Lets the process with this id bring its window to the front when this one
// hands it work: Windows gives the foreground only to a process the one that
// has it allows. Other systems leave that to the window manager.
void LetTakeForeground(std::int64_t processId);

// While it lives, what the process writes to standard error goes nowhere:
// a library that prints its own complaints (libxlsxwriter's [ERROR] lines)
// keeps them off a window program's terminal, which says them in its own
// words. Standard error is as it was once it goes.
class QuietStandardError {
 public:
  QuietStandardError();
  ~QuietStandardError();
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};
// Keeps the memory the program frees for its next allocations instead of
// handing it back to the system at once. Qt's PDF writer takes and frees
// megabytes for every page; given back each time, the pages are faulted in
// again, which cost a long calculation sheet a third of its time. For
// programs, at start.
void ReuseFreedMemory();

// A stream written in memory, its bytes taken at the end.
class MemoryStream {
 public:
  MemoryStream();  // throws std::bad_alloc when no stream can be had
  ~MemoryStream();
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;
  std::FILE* File() { return file_; }
  std::string Take();  // closes the stream and returns what was written

 private:
  std::FILE* file_ = nullptr;
  char* data_ = nullptr;
  std::size_t size_ = 0;
};

// GB18030 to UTF-8, a piece at a time.
class Gb18030Decoder {
 public:
  Gb18030Decoder();  // throws std::runtime_error when the system has no GB18030
  ~Gb18030Decoder();
  Gb18030Decoder(const Gb18030Decoder&) = delete;
  Gb18030Decoder& operator=(const Gb18030Decoder&) = delete;
  // Appends to out the UTF-8 of the whole characters at the start of in and
  // returns how many bytes they took (a character cut at the end is left for
  // the next piece); nothing when in holds bytes that are no GB18030.
  std::optional<std::size_t> Decode(const char* in, std::size_t size, std::string* out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
