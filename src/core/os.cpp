// The operating system services on POSIX.
#include "core/os.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <poll.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/console.h"

extern char** environ;

namespace os {
namespace {

constexpr size_t kNoPos = std::string_view::npos;

bool IsValidPath(std::string_view path) { return !path.empty() && path.find('\0') == kNoPos; }

// DOS names compare in ASCII case only; bytes above 127 compare as they are.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

// Alphabetical without regard to case; names differing only in case keep
// byte order, so the order never depends on the directory's.
bool NameLess(const std::string& a, const std::string& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(FoldCase(a[i]));
    const auto y = static_cast<unsigned char>(FoldCase(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

int CodeForErrno(int error) {
  switch (error) {
    case 0:
      return kOk;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ELOOP:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ETXTBSY:
    case ENOTEMPTY:
    case EBUSY:
    case ENXIO:
    case EXDEV:
    case ENOEXEC:
      return kAccessDenied;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EBADF:
      return kInvalidHandle;
    case ENOMEM:
    case EAGAIN:
      return kNotEnoughMemory;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case ENAMETOOLONG:
    case EINVAL:
      return kInvalidName;
    default:
      return kDeviceFault;
  }
}

// The armed fault of each kind of call: the call number that is to fail
// (0: none) and the errno it fails with, and the calls counted so far.
struct FaultState {
  int failAt = 0;
  int error = 0;
  int calls = 0;
};
std::array<FaultState, static_cast<size_t>(fault::Call::kCount)> faults{};

// 0, or the errno an armed test fault makes this call fail with.
int InjectedError(fault::Call call) {
  FaultState& state = faults[static_cast<size_t>(call)];
  ++state.calls;
  return state.calls == state.failAt ? state.error : 0;
}

// A write beyond the file size limit (ulimit -f) must fail with EFBIG like
// a full disk, not end the program with SIGXFSZ: ignored from the start,
// for every program built on this layer.
[[maybe_unused]] const bool fileSizeSignalIgnored = [] { return signal(SIGXFSZ, SIG_IGN) != SIG_ERR; }();

std::string ParentOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == kNoPos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

// No write bit for anyone: read-only whoever asks, root included (access()
// would let root write anything).
bool HasNoWriteBit(const struct stat& info) { return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A missing file is "file not found" only where its directory exists.
int PathErrorCode(int error, std::string_view path) {
  if (error == ENOENT) return IsDirectory(ParentOf(path)) ? kFileNotFound : kPathNotFound;
  return CodeForErrno(error);
}

// Writing through a descriptor that was opened read only is refused access.
int WriteErrorCode(int error) { return error == EBADF ? kAccessDenied : CodeForErrno(error); }

bool EntryExists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// The name in `directory` equal to `name` but for case, or empty.
std::string FindOtherCase(const std::string& directory, std::string_view name) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return {};
  std::string found;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view candidate = entry->d_name;
    if (!SameIgnoringCase(candidate, name)) continue;
    if (found.empty() || candidate < found) found = candidate;
  }
  closedir(dir);
  return found;
}

int64_t RecordBytes(const RecordFile& file) { return file.recordSize == 0 ? 1 : file.recordSize; }

// Opens without blocking on a FIFO or device, then makes the descriptor
// blocking. Gives the descriptor, or -1 with errno set.
int OpenDescriptor(const std::string& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  const int status = fcntl(fd, F_GETFL);
  if (status >= 0) fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

// The count read (less than asked only at the end), or -1 with errno set.
ssize_t ReadFully(int fd, uint8_t* data, size_t size) {
  size_t total = 0;
  while (total < size) {
    const ssize_t n = read(fd, data + total, size - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    total += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(total);
}

// 0, or the errno of the failure.
int WriteFully(int fd, const uint8_t* data, size_t size) {
  size_t total = 0;
  if (const int injected = InjectedError(fault::Call::kWrite); injected != 0) return injected;
  while (total < size) {
    const ssize_t n = write(fd, data + total, size - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    total += static_cast<size_t>(n);
  }
  return 0;
}

void CloseDescriptor(int& fd) {
  if (fd >= 0) close(fd);  // never retried: Linux has released it either way
  fd = -1;
}

void Adopt(RecordFile& file, int fd, uint16_t recordSize, std::string openedPath) {
  file.fd = fd;
  file.recordSize = recordSize;
  file.openedPath = std::move(openedPath);
  file.tempPath.clear();
}

// The name of a file beside `target` without its directory, cut so that
// a temporary name made of it stays within NAME_MAX.
std::string TemporaryBase(const std::string& target) {
  const size_t slash = target.rfind('/');
  std::string base = slash == kNoPos ? target : target.substr(slash + 1);
  if (base.size() > 200) base.resize(200);
  return base;
}

std::string DirectoryPrefix(const std::string& target) {
  std::string directory = ParentOf(target);
  if (directory.back() != '/') directory += '/';
  return directory;
}

// A fresh name beside `target`: ".NAME.PID.N.tmp", N counting the names
// this process made, so that no two processes or attempts share one and a
// leftover tells whose it was. The leading dot keeps it out of plain file
// listings.
std::string TemporaryName(const std::string& target) {
  static unsigned long counter = 0;
  return DirectoryPrefix(target) + "." + TemporaryBase(target) + "." + std::to_string(getpid()) + "." +
         std::to_string(++counter) + ".tmp";
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process that made a temporary name of `base`, or 0 when `name` is
// not one.
pid_t TemporaryNameOwner(std::string_view name, std::string_view base) {
  constexpr std::string_view kSuffix = ".tmp";
  if (name.size() < base.size() + 2 + kSuffix.size() || name[0] != '.' || name.substr(1, base.size()) != base ||
      name[1 + base.size()] != '.' || !name.ends_with(kSuffix))
    return 0;
  const std::string_view numbers = name.substr(base.size() + 2, name.size() - base.size() - 2 - kSuffix.size());
  const size_t dot = numbers.find('.');
  if (dot == kNoPos || !AllDigits(numbers.substr(0, dot)) || !AllDigits(numbers.substr(dot + 1)) || dot > 9) return 0;
  return static_cast<pid_t>(std::stol(std::string(numbers.substr(0, dot))));
}

bool ProcessIsRunning(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

// Flushes the directory holding `path`, so that a rename in it lasts.
Status SyncDirectoryOf(const std::string& path) {
  const int dir = open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return CodeForErrno(errno);
  int error = InjectedError(fault::Call::kSyncDirectory);
  // A file system that cannot flush a directory (EINVAL) keeps its renames
  // as well as it can; that is no failure of ours.
  if (error == 0 && fsync(dir) != 0 && errno != EINVAL) error = errno;
  close(dir);
  return error == 0 ? Status(kOk) : Status(CodeForErrno(error));
}

// rename(2), or the errno of its failure (a test fault included).
int RenameEntry(const std::string& from, const std::string& to) {
  if (const int injected = InjectedError(fault::Call::kRename); injected != 0) return injected;
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// fsync(2) of a file, or the errno of its failure (a test fault included).
int SyncDescriptor(int fd) {
  if (const int injected = InjectedError(fault::Call::kSync); injected != 0) return injected;
  return fsync(fd) == 0 ? 0 : errno;
}

// The bytes of `from` into the new file `to` (made with O_EXCL), flushed
// to disk, with the permission bits of the original.
int CopyInto(const std::string& from, const std::string& to) {
  const int source = OpenDescriptor(from, O_RDONLY, 0);
  if (source < 0) return errno;
  struct stat info {};
  if (fstat(source, &info) != 0) {
    const int error = errno;
    close(source);
    return error;
  }
  const int target = OpenDescriptor(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, info.st_mode & 0777);
  if (target < 0) {
    const int error = errno;
    close(source);
    return error;
  }
  std::array<uint8_t, 65536> buffer{};
  int error = 0;
  while (error == 0) {
    const ssize_t n = ReadFully(source, buffer.data(), buffer.size());
    if (n < 0) {
      error = errno;
    } else if (n == 0) {
      break;
    } else {
      error = WriteFully(target, buffer.data(), static_cast<size_t>(n));
    }
  }
  if (error == 0) error = fchmod(target, info.st_mode & 0777) == 0 ? 0 : errno;
  if (error == 0) error = SyncDescriptor(target);
  close(source);
  close(target);
  if (error != 0) unlink(to.c_str());
  return error;
}

// Glob matching: "*" any run of characters, "?" one character.
bool GlobMatch(std::string_view name, std::string_view pattern) {
  size_t n = 0;
  size_t p = 0;
  size_t starP = kNoPos;
  size_t starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++n;
      ++p;
    } else if (starP != kNoPos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

constexpr uint8_t kHiddenBits = 0x02 | 0x04 | 0x20;  // hidden, system, archive
constexpr uint8_t kDirectoryBit = 0x10;

// Dot-files are the hidden files of DOS.
bool PassesAttributes(int dirFd, const char* name, uint8_t attributes) {
  if ((attributes & kAnyEntry) == kAnyEntry) return true;
  struct stat info {};
  if (fstatat(dirFd, name, &info, 0) != 0) return false;
  const bool hiddenAllowed = name[0] != '.' || (attributes & kHiddenBits) != 0;
  if (S_ISREG(info.st_mode)) return hiddenAllowed;
  if (S_ISDIR(info.st_mode)) return hiddenAllowed && (attributes & kDirectoryBit) != 0;
  return false;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t DaysFromDate(const Date& date) {
  const int64_t year = date.month <= 2 ? date.year - 1 : date.year;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t month = date.month;
  const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + date.day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

Date DateFromDays(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  const int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return Date{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<size_t>(month - 1)];
}

Date ClockDate() {
  const time_t now = time(nullptr);
  tm local {};
  if (localtime_r(&now, &local) == nullptr) return Date{};
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// How many days the program's own date is ahead of the clock's.
int64_t dateOffset = 0;

// Tells the parent why the child could not start, and ends the child.
[[noreturn]] void FailChild(int reportFd, int error) {
  const ssize_t written = write(reportFd, &error, sizeof error);
  static_cast<void>(written);
  _exit(127);
}

// Starts argv[0] without a shell. In the child SIGINT, SIGQUIT and SIGPIPE
// are back at their defaults and the signal mask is `childMask`;
// `inputFd` (when not -1) becomes its standard input and `quiet` sends its
// output to /dev/null. A failed exec comes back as its errno through a
// close-on-exec pipe. Gives 0 and the child's id, or an errno.
int StartProcess(char* const argv[], int inputFd, bool quiet, const sigset_t& childMask, pid_t& pid) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return errno;
  pid = fork();
  if (pid < 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    return error;
  }
  if (pid == 0) {
    // Only async-signal-safe calls from here on.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    sigaction(SIGINT, &defaults, nullptr);
    sigaction(SIGQUIT, &defaults, nullptr);
    sigaction(SIGPIPE, &defaults, nullptr);
    sigprocmask(SIG_SETMASK, &childMask, nullptr);
    if (inputFd >= 0 && dup2(inputFd, STDIN_FILENO) < 0) FailChild(report[1], errno);
    if (quiet) {
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (null > STDERR_FILENO) close(null);
      }
    }
    execv(argv[0], argv);
    FailChild(report[1], errno);
  }
  close(report[1]);
  int childError = 0;
  ssize_t n;
  do {
    n = read(report[0], &childError, sizeof childError);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  if (n == static_cast<ssize_t>(sizeof childError)) {
    pid_t done;
    do {
      done = waitpid(pid, nullptr, 0);
    } while (done < 0 && errno == EINTR);
    pid = -1;
    return childError != 0 ? childError : ENOEXEC;
  }
  return 0;
}

// The exit status of a child, 128 + the signal number when a signal ended
// it; -1 when it cannot be told.
int WaitForChild(pid_t pid) {
  int status = 0;
  pid_t done;
  do {
    done = waitpid(pid, &status, 0);
  } while (done < 0 && errno == EINTR);
  if (done < 0) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// How often the end of a child is looked for where it cannot be watched.
constexpr int kExitPollMs = 10;

// A descriptor that becomes readable when the child ends, or -1 where the
// system has none.
int WatchExit(pid_t pid) {
#ifdef SYS_pidfd_open
  const long fd = syscall(SYS_pidfd_open, pid, 0);
  if (fd >= 0) {
    fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    return static_cast<int>(fd);
  }
#else
  static_cast<void>(pid);
#endif
  return -1;
}

// Writes what the pipe takes now of what waits for the printer.
Status SendPending(Printer& printer) {
  size_t sent = 0;
  Status status = kOk;
  while (sent < printer.pending.size()) {
    const ssize_t n = write(printer.fd, printer.pending.data() + sent, printer.pending.size() - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    status = n < 0 && errno != EPIPE ? WriteErrorCode(errno) : Status(kDeviceFault);
    break;
  }
  printer.pending.erase(0, sent);
  return status;
}

std::string& SpoolerOverride() {
  static std::string path;
  return path;
}

}  // namespace

// ---- Record files --------------------------------------------------------

void NameFile(RecordFile& file, std::string_view path) { file.path = std::string(path); }

bool IsOpen(const RecordFile& file) { return file.fd >= 0; }

Status OpenExisting(RecordFile& file, uint16_t recordSize) {
  Close(file);
  if (!IsValidPath(file.path)) return kInvalidName;
  if (recordSize == 0) return kInvalidHandle;
  std::string resolved = ResolveCase(file.path);
  // A file without write bits opens for reading only, whoever runs us.
  struct stat before {};
  const bool readOnly = stat(resolved.c_str(), &before) == 0 && HasNoWriteBit(before);
  int fd = readOnly ? -1 : OpenDescriptor(resolved, O_RDWR, 0);
  if (readOnly || (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY))) {
    fd = OpenDescriptor(resolved, O_RDONLY, 0);
  }
  if (fd < 0) return PathErrorCode(errno, resolved);
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return kAccessDenied;
  }
  Adopt(file, fd, recordSize, std::move(resolved));
  return kOk;
}

Status Create(RecordFile& file, uint16_t recordSize) {
  Close(file);
  if (!IsValidPath(file.path)) return kInvalidName;
  if (recordSize == 0) return kInvalidHandle;
  std::string resolved = ResolveCase(file.path);
  const int fd = OpenDescriptor(resolved, O_RDWR | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return PathErrorCode(errno, resolved);
  Adopt(file, fd, recordSize, std::move(resolved));
  return kOk;
}

Status CreateSafely(RecordFile& file, uint16_t recordSize) {
  Close(file);
  if (!IsValidPath(file.path)) return kInvalidName;
  if (recordSize == 0) return kInvalidHandle;
  std::string target = ResolveCase(file.path);
  struct stat old {};
  bool hadOld = false;
  if (lstat(target.c_str(), &old) == 0) {
    if (S_ISLNK(old.st_mode)) {
      // Rewrite the file the link points to, so the link stays a link. A
      // dangling link is replaced.
      std::array<char, PATH_MAX> real {};
      if (realpath(target.c_str(), real.data()) != nullptr && stat(real.data(), &old) == 0) {
        target = real.data();
        hadOld = true;
      }
    } else {
      hadOld = true;
    }
    if (hadOld && !S_ISREG(old.st_mode)) return kAccessDenied;
    // A read-only file is not replaced, even by root.
    if (hadOld && HasNoWriteBit(old)) return kAccessDenied;
  }
  if (!IsDirectory(ParentOf(target))) return kPathNotFound;
  if (struct stat directory {}; stat(ParentOf(target).c_str(), &directory) == 0 && HasNoWriteBit(directory))
    return kAccessDenied;

  std::string temp;
  int fd = -1;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = TemporaryName(target);
    fd = OpenDescriptor(temp, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
    if (fd < 0 && errno != EEXIST) return PathErrorCode(errno, temp);
  }
  if (fd < 0) return kAccessDenied;
  if (hadOld) {
    // Best effort: the new file takes the old one's permissions and owner
    // (or at least its group); failing that it keeps the defaults.
    const bool modeKept = fchmod(fd, old.st_mode & 0777) == 0;
    const bool ownerKept = fchown(fd, old.st_uid, old.st_gid) == 0 ||
                           fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
    static_cast<void>(modeKept && ownerKept);
  }
  Adopt(file, fd, recordSize, std::move(target));
  file.tempPath = std::move(temp);
  return kOk;
}

Status Commit(RecordFile& file) {
  if (file.fd < 0) return kFileNotOpen;
  if (file.tempPath.empty()) {
    // Devices and pipes cannot be flushed, and need not be.
    if (const int error = SyncDescriptor(file.fd); error != 0 && error != EINVAL && error != EROFS)
      return CodeForErrno(error);
    return kOk;
  }
  if (const int error = SyncDescriptor(file.fd); error != 0) {
    Discard(file);
    return CodeForErrno(error);
  }
  if (const int error = RenameEntry(file.tempPath, file.openedPath); error != 0) {
    const int code = PathErrorCode(error, file.openedPath);
    Discard(file);
    return code;
  }
  file.tempPath.clear();
  // The rename itself reaches the disk with the directory. The new file is
  // in place by now, so a failure here is not the caller's to handle.
  IgnoreFailure(SyncDirectoryOf(file.openedPath));
  return kOk;
}

Status Sync(RecordFile& file) {
  if (file.fd < 0) return kFileNotOpen;
  const int error = SyncDescriptor(file.fd);
  return error == 0 ? Status(kOk) : Status(CodeForErrno(error));
}

void Discard(RecordFile& file) {
  CloseDescriptor(file.fd);
  if (!file.tempPath.empty()) unlink(file.tempPath.c_str());
  file.tempPath.clear();
}

RecordFile::~RecordFile() { Close(*this); }

RecordFile::RecordFile(RecordFile&& other) noexcept
    : path(std::move(other.path)),
      openedPath(std::move(other.openedPath)),
      fd(std::exchange(other.fd, -1)),
      recordSize(other.recordSize),
      tempPath(std::move(other.tempPath)) {
  other.tempPath.clear();
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    Close(*this);
    path = std::move(other.path);
    openedPath = std::move(other.openedPath);
    fd = std::exchange(other.fd, -1);
    recordSize = other.recordSize;
    tempPath = std::move(other.tempPath);
    other.tempPath.clear();
  }
  return *this;
}

void Close(RecordFile& file) {
  if (!file.tempPath.empty()) {
    Discard(file);
    return;
  }
  CloseDescriptor(file.fd);
}

Status ReadRecord(RecordFile& file, std::span<uint8_t> record) {
  if (file.fd < 0) return kFileNotOpen;
  if (static_cast<int64_t>(record.size()) != RecordBytes(file)) return kInvalidHandle;
  const ssize_t n = ReadFully(file.fd, record.data(), record.size());
  if (n < 0) return CodeForErrno(errno);
  if (static_cast<size_t>(n) == record.size()) return kOk;
  if (n > 0) lseek(file.fd, -static_cast<off_t>(n), SEEK_CUR);
  return kReadPastEnd;
}

Status WriteRecord(RecordFile& file, std::span<const uint8_t> record) {
  if (file.fd < 0) return kFileNotOpen;
  if (static_cast<int64_t>(record.size()) != RecordBytes(file)) return kInvalidHandle;
  const int error = WriteFully(file.fd, record.data(), record.size());
  return error == 0 ? kOk : WriteErrorCode(error);
}

Status ReadBlock(RecordFile& file, std::span<uint8_t> buffer, size_t& done) {
  done = 0;
  if (file.fd < 0) return kFileNotOpen;
  const auto recordBytes = static_cast<size_t>(RecordBytes(file));
  const size_t wanted = buffer.size() / recordBytes * recordBytes;
  const ssize_t n = ReadFully(file.fd, buffer.data(), wanted);
  if (n < 0) return CodeForErrno(errno);
  const size_t whole = static_cast<size_t>(n) / recordBytes * recordBytes;
  // A partial record at the end stays unread.
  if (static_cast<size_t>(n) > whole) lseek(file.fd, -static_cast<off_t>(static_cast<size_t>(n) - whole), SEEK_CUR);
  done = whole / recordBytes;
  return kOk;
}

Status ReadAt(RecordFile& file, uint64_t offset, std::span<uint8_t> buffer, size_t& got) {
  got = 0;
  if (file.fd < 0) return kFileNotOpen;
  while (got < buffer.size()) {
    const ssize_t n = pread(file.fd, buffer.data() + got, buffer.size() - got, static_cast<off_t>(offset + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return CodeForErrno(errno);
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return kOk;
}

Status WriteBlock(RecordFile& file, std::span<const uint8_t> buffer) {
  if (file.fd < 0) return kFileNotOpen;
  const int error = WriteFully(file.fd, buffer.data(), buffer.size());
  return error == 0 ? kOk : WriteErrorCode(error);
}

Status Seek(RecordFile& file, uint32_t record) {
  if (file.fd < 0) return kFileNotOpen;
  if (lseek(file.fd, static_cast<off_t>(record) * RecordBytes(file), SEEK_SET) < 0) return CodeForErrno(errno);
  return kOk;
}

Status Position(RecordFile& file, uint32_t& record) {
  record = 0;
  if (file.fd < 0) return kFileNotOpen;
  const off_t offset = lseek(file.fd, 0, SEEK_CUR);
  if (offset < 0) return CodeForErrno(errno);
  record = static_cast<uint32_t>(std::min<int64_t>(offset / RecordBytes(file), UINT32_MAX));
  return kOk;
}

Status SizeInBytes(RecordFile& file, uint64_t& bytes) {
  bytes = 0;
  if (file.fd < 0) return kFileNotOpen;
  struct stat info {};
  if (fstat(file.fd, &info) != 0) return CodeForErrno(errno);
  bytes = static_cast<uint64_t>(info.st_size);
  return kOk;
}

Status Size(RecordFile& file, uint32_t& records) {
  records = 0;
  uint64_t bytes = 0;
  const Status code = SizeInBytes(file, bytes);
  if (code != kOk) return code;
  records = static_cast<uint32_t>(std::min<uint64_t>(bytes / static_cast<uint64_t>(RecordBytes(file)), UINT32_MAX));
  return kOk;
}

Status Truncate(RecordFile& file, uint32_t records) {
  if (file.fd < 0) return kFileNotOpen;
  const auto bytes = static_cast<off_t>(static_cast<uint64_t>(records) * static_cast<uint64_t>(RecordBytes(file)));
  if (ftruncate(file.fd, bytes) != 0) return CodeForErrno(errno);
  return kOk;
}

bool IsReadOnly(std::string_view path) {
  const std::string resolved = ResolveCase(path);
  struct stat info {};
  if (stat(resolved.c_str(), &info) == 0 && HasNoWriteBit(info)) return true;
  struct stat directory {};
  return stat(ParentOf(resolved).c_str(), &directory) == 0 && HasNoWriteBit(directory);
}

bool AtEnd(RecordFile& file) {
  if (file.fd < 0) return true;
  const off_t offset = lseek(file.fd, 0, SEEK_CUR);
  uint64_t bytes = 0;
  if (offset < 0 || SizeInBytes(file, bytes) != kOk) return true;
  // Before a partial last record a read would fail: that is the end too.
  return static_cast<int64_t>(bytes) - offset < RecordBytes(file);
}

Status Erase(const RecordFile& file) {
  if (IsOpen(file)) return kAccessDenied;
  return EraseFile(file.path);
}

Status Rename(RecordFile& file, std::string_view newPath) {
  if (IsOpen(file)) return kAccessDenied;
  const Status code = RenameFile(file.path, newPath);
  if (code == kOk) file.path = std::string(newPath);
  return code;
}

Status EraseFile(std::string_view path) {
  if (!IsValidPath(path)) return kInvalidName;
  const std::string resolved = ResolveCase(path);
  struct stat info {};
  if (lstat(resolved.c_str(), &info) != 0) return PathErrorCode(errno, resolved);
  if (S_ISDIR(info.st_mode)) return kAccessDenied;
  if (unlink(resolved.c_str()) != 0) return PathErrorCode(errno, resolved);
  return kOk;
}

Status RenameFile(std::string_view from, std::string_view to) {
  if (!IsValidPath(from) || !IsValidPath(to)) return kInvalidName;
  const std::string source = ResolveCase(from);
  struct stat sourceInfo {};
  if (lstat(source.c_str(), &sourceInfo) != 0) return PathErrorCode(errno, source);
  std::string target = ResolveCase(to);
  struct stat targetInfo {};
  if (target != to && lstat(target.c_str(), &targetInfo) == 0 && targetInfo.st_dev == sourceInfo.st_dev &&
      targetInfo.st_ino == sourceInfo.st_ino) {
    target = std::string(to);  // the same file under a new case
  }
  if (const int error = RenameEntry(source, target); error != 0) return PathErrorCode(error, target);
  return kOk;
}

std::string FollowLink(std::string_view path) {
  std::string resolved = ResolveCase(path);
  struct stat info {};
  if (!IsValidPath(path) || lstat(resolved.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return resolved;
  std::array<char, PATH_MAX> real{};
  if (realpath(resolved.c_str(), real.data()) == nullptr) return resolved;  // dangling
  return real.data();
}

std::string TemporaryNameFor(std::string_view target) { return TemporaryName(std::string(target)); }

Status LinkOrCopy(std::string_view from, std::string_view to) {
  if (!IsValidPath(from) || !IsValidPath(to)) return kInvalidName;
  const std::string source = ResolveCase(from);
  const std::string target(to);
  int error = InjectedError(fault::Call::kLink);
  if (error == 0 && link(source.c_str(), target.c_str()) != 0) error = errno;
  // File systems without hard links, or a file with too many, get a copy.
  if (error == EPERM || error == EXDEV || error == EMLINK || error == ENOTSUP || error == EOPNOTSUPP)
    error = CopyInto(source, target);
  return error == 0 ? Status(kOk) : Status(PathErrorCode(error, target));
}

Status SyncDirectory(std::string_view path) {
  if (!IsValidPath(path)) return kInvalidName;
  return SyncDirectoryOf(ResolveCase(path));
}

void RemoveLeftovers(std::string_view target) {
  if (!IsValidPath(target)) return;
  const std::string real = FollowLink(target);
  const std::string base = TemporaryBase(real);
  const std::string directory = DirectoryPrefix(real);
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> leftovers;
  while (const dirent* entry = readdir(dir)) {
    const pid_t owner = TemporaryNameOwner(entry->d_name, base);
    // A name of a running process other than this one may be a rewrite
    // under way; this process has none while it starts one.
    if (owner > 0 && (owner == getpid() || !ProcessIsRunning(owner))) leftovers.emplace_back(entry->d_name);
  }
  closedir(dir);
  for (const std::string& name : leftovers) unlink((directory + name).c_str());
}

namespace fault {

void FailCall(Call call, int nth, int error) {
  FaultState& state = faults[static_cast<size_t>(call)];
  state.failAt = state.calls + nth;
  state.error = error;
}

void ClearFaults() { faults = {}; }

int CallsSoFar(Call call) { return faults[static_cast<size_t>(call)].calls; }

}  // namespace fault

std::string ResolveCase(std::string_view path) {
  if (!IsValidPath(path)) return std::string(path);
  std::string result;
  size_t start = 0;
  if (path.front() == '/') {
    result = "/";
    start = 1;
  }
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    const bool last = end == kNoPos;
    if (last) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != "." && part != "..") {
      if (!EntryExists(result + std::string(part))) {
        const std::string found = FindOtherCase(result.empty() ? "." : result, part);
        if (found.empty()) {
          result += path.substr(start);  // nothing further exists
          return result;
        }
        result += found;
      } else {
        result += part;
      }
    } else {
      result += part;
    }
    if (last) break;
    result += '/';
    start = end + 1;
  }
  return result;
}

bool FileExists(std::string_view path) {
  if (!IsValidPath(path)) return false;
  struct stat info {};
  return stat(ResolveCase(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// ---- Directories -----------------------------------------------------------

std::string CurrentDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) {
      buffer.resize(std::strlen(buffer.c_str()));
      return buffer;
    }
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
}

Status ChangeDirectory(std::string_view path) {
  if (!IsValidPath(path)) return kPathNotFound;
  if (chdir(ResolveCase(path).c_str()) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? kPathNotFound : CodeForErrno(errno);
  }
  return kOk;
}

Status MakeDirectory(std::string_view path) {
  if (!IsValidPath(path)) return kInvalidName;
  const std::string resolved = ResolveCase(path);
  if (EntryExists(resolved)) return kAccessDenied;  // also under another case
  if (mkdir(resolved.c_str(), 0777) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? kPathNotFound : CodeForErrno(errno);
  }
  return kOk;
}

bool DirectoryExists(std::string_view path) { return IsValidPath(path) && IsDirectory(ResolveCase(path)); }

// ---- File search -----------------------------------------------------------

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (GlobMatch(name, pattern)) return true;
  if (pattern.size() >= 2 && pattern.ends_with(".*") && name.find('.') == kNoPos) {
    return GlobMatch(name, pattern.substr(0, pattern.size() - 2));
  }
  return false;
}

Status FindFirst(std::string_view pattern, uint8_t attributes, SearchState& state, std::string& name) {
  state = SearchState{};
  name.clear();
  if (!IsValidPath(pattern)) return kInvalidName;
  const size_t slash = pattern.rfind('/');
  const std::string directory =
      slash == kNoPos ? std::string(".") : ResolveCase(slash == 0 ? std::string_view("/") : pattern.substr(0, slash));
  const std::string_view namePattern = slash == kNoPos ? pattern : pattern.substr(slash + 1);
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return errno == ENOENT || errno == ENOTDIR ? kPathNotFound : CodeForErrno(errno);
  const int dirFd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    const std::string_view entryName = entry->d_name;
    if (entryName == "." || entryName == "..") continue;
    if (!MatchesPattern(entryName, namePattern)) continue;
    if (!PassesAttributes(dirFd, entry->d_name, attributes)) continue;
    state.names.emplace_back(entryName);
  }
  closedir(dir);
  std::sort(state.names.begin(), state.names.end(), NameLess);
  return FindNext(state, name);
}

Status FindNext(SearchState& state, std::string& name) {
  if (state.next >= state.names.size()) {
    name.clear();
    return kNoMoreFiles;
  }
  name = state.names[state.next++];
  return kOk;
}

// ---- Paths -----------------------------------------------------------------

std::string NormalizeSeparators(std::string_view path) {
  std::string result(path);
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

PathParts SplitPath(std::string_view path) {
  const std::string normal = NormalizeSeparators(path);
  PathParts parts;
  const size_t slash = normal.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  parts.directory = normal.substr(0, nameStart);
  const std::string_view file = std::string_view(normal).substr(nameStart);
  const size_t firstNonDot = file.find_first_not_of('.');
  const size_t dot = file.rfind('.');
  if (firstNonDot == kNoPos || dot == kNoPos || dot < firstNonDot) {
    parts.name = file;
  } else {
    parts.name = file.substr(0, dot);
    parts.extension = file.substr(dot);
  }
  return parts;
}

uint64_t FreeDiskSpace(std::string_view path) {
  if (!IsValidPath(path)) return 0;
  struct statvfs info {};
  if (statvfs(ResolveCase(path).c_str(), &info) != 0) return 0;
  return static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
}

// ---- Date ------------------------------------------------------------------

Date GetDate() { return DateFromDays(DaysFromDate(ClockDate()) + dateOffset); }

bool SetDate(const Date& date) {
  if (date.year < 1980 || date.year > 2099 || date.month < 1 || date.month > 12) return false;
  if (date.day < 1 || date.day > DaysInMonth(date.year, date.month)) return false;
  dateOffset = DaysFromDate(date) - DaysFromDate(ClockDate());
  return true;
}

// ---- Environment and child programs ----------------------------------------

std::string GetEnvironment(std::string_view name) {
  if (name.empty() || name.find('=') != kNoPos || name.find('\0') != kNoPos) return {};
  if (const char* value = getenv(std::string(name).c_str())) return value;
  // DOS looks names up without regard to case.
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const size_t equals = text.find('=');
    if (equals != kNoPos && SameIgnoringCase(text.substr(0, equals), name)) {
      return std::string(text.substr(equals + 1));
    }
  }
  return {};
}

std::string CommandInterpreter() {
  std::string shell = GetEnvironment("COMSPEC");
  if (shell.empty()) shell = GetEnvironment("SHELL");
  if (shell.empty()) shell = "/bin/sh";
  return shell;
}

Status RunProgram(const std::string& program, const std::vector<std::string>& arguments, int& status) {
  status = 0;
  if (!IsValidPath(program)) return kInvalidName;
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) {
    if (argument.find('\0') != std::string::npos) return kInvalidName;
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);

  // While the child runs, the keyboard's interrupt keys are its business;
  // SIGCHLD is held so that no handler can reap the child first.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInterrupt {};
  struct sigaction oldQuit {};
  sigaction(SIGINT, &ignore, &oldInterrupt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  sigset_t childSignal;
  sigset_t oldMask;
  sigemptyset(&childSignal);
  sigaddset(&childSignal, SIGCHLD);
  sigprocmask(SIG_BLOCK, &childSignal, &oldMask);

  pid_t pid = -1;
  const int error = StartProcess(argv.data(), -1, false, oldMask, pid);
  int code = kOk;
  if (error != 0) {
    code = error == EAGAIN ? kNotEnoughMemory : PathErrorCode(error, program);
  } else {
    status = WaitForChild(pid);
    if (status < 0) {
      status = 0;
      code = kDeviceFault;
    }
  }

  sigprocmask(SIG_SETMASK, &oldMask, nullptr);
  sigaction(SIGINT, &oldInterrupt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return code;
}

std::string ProgramDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<size_t>(n));
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  const size_t slash = buffer.rfind('/');
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return buffer.substr(0, slash);
}

// ---- Printer ---------------------------------------------------------------

void SetPrinterSpooler(std::string_view path) { SpoolerOverride() = std::string(path); }

std::string FindOnPath(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return {};
  const char* variable = std::getenv("PATH");
  const std::string_view path = variable != nullptr ? variable : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string_view::npos) end = path.size();
    // An empty entry would mean the current directory: a data directory
    // is no place to take a program from.
    if (end > start) {
      std::string candidate(path.substr(start, end - start));
      candidate += '/';
      candidate += name;
      struct stat info {};
      if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
    start = end + 1;
  }
  return {};
}

Status OpenPrinter(Printer& printer) {
  if (printer.fd >= 0) return kOk;
  std::string spooler = SpoolerOverride();
  if (spooler.empty()) spooler = FindOnPath("lp");
  if (spooler.empty()) spooler = FindOnPath("lpr");
  if (!IsValidPath(spooler)) return kDeviceFault;

  // A spooler that dies must give a write error, not end the program.
  static const bool brokenPipeIgnored = [] {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    return sigaction(SIGPIPE, &ignore, nullptr) == 0;
  }();
  if (!brokenPipeIgnored) return kDeviceFault;

  int data[2];
  if (pipe2(data, O_CLOEXEC) != 0) return CodeForErrno(errno);
  std::array<char*, 2> argv = {spooler.data(), nullptr};
  sigset_t mask;
  sigprocmask(SIG_SETMASK, nullptr, &mask);
  pid_t pid = -1;
  const int error = StartProcess(argv.data(), data[0], true, mask, pid);
  close(data[0]);
  if (error != 0) {
    close(data[1]);
    return kDeviceFault;
  }
  // Only our end of the pipe: the spooler reads its own end blocking.
  const int flags = fcntl(data[1], F_GETFL);
  if (flags >= 0) fcntl(data[1], F_SETFL, flags | O_NONBLOCK);
  printer = Printer{};
  printer.fd = data[1];
  printer.pid = pid;
  printer.exitWatch = WatchExit(pid);
  return kOk;
}

Status WritePrinter(Printer& printer, std::string_view text) {
  if (printer.fd < 0) return kFileNotOpen;
  if (const int injected = InjectedError(fault::Call::kWrite); injected != 0) return WriteErrorCode(injected);
  printer.pending.append(text);
  const Status status = SendPending(printer);
  if (!status.ok()) printer.textLost = true;
  return status;
}

Status DeliverToPrinter(Printer& printer, bool& ended) {
  ended = false;
  if (printer.pid < 0) {
    ended = true;
    return kFileNotOpen;
  }
  if (printer.fd >= 0) {
    if (!SendPending(printer).ok()) {
      // The spooler stopped reading: it is ending or ended.
      printer.textLost = true;
      printer.pending.clear();
      CloseDescriptor(printer.fd);
    } else if (printer.pending.empty()) {
      CloseDescriptor(printer.fd);
    }
  }
  if (printer.fd >= 0) return kOk;
  int status = 0;
  pid_t done;
  do {
    done = waitpid(printer.pid, &status, WNOHANG);
  } while (done < 0 && errno == EINTR);
  if (done == 0) return kOk;
  ended = true;
  printer.pid = -1;
  CloseDescriptor(printer.exitWatch);
  const bool succeeded = done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return succeeded && !printer.textLost ? kOk : kDeviceFault;
}

void WaitForPrinter(const Printer& printer, int inputFd, int timeoutMs) {
  std::array<pollfd, 3> watched{};
  nfds_t count = 0;
  if (printer.fd >= 0 && !printer.pending.empty()) watched[count++] = pollfd{printer.fd, POLLOUT, 0};
  if (printer.fd < 0 && printer.exitWatch >= 0) watched[count++] = pollfd{printer.exitWatch, POLLIN, 0};
  // Without an exit watch the spooler's end is looked for at each turn.
  if (printer.fd < 0 && printer.exitWatch < 0 && printer.pid > 0) timeoutMs = std::min(timeoutMs, kExitPollMs);
  if (inputFd >= 0) watched[count++] = pollfd{inputFd, POLLIN, 0};
  if (poll(watched.data(), count, timeoutMs) < 0) {
    // A signal: the caller looks at what it means and comes back.
  }
}

void CancelPrinter(Printer& printer) {
  printer.pending.clear();
  CloseDescriptor(printer.fd);
  if (printer.pid > 0) {
    kill(printer.pid, SIGTERM);
    bool ended = false;
    for (int waited = 0; waited < 1000; waited += kExitPollMs) {
      pid_t done;
      do {
        done = waitpid(printer.pid, nullptr, WNOHANG);
      } while (done < 0 && errno == EINTR);
      if (done != 0) {
        ended = true;
        break;
      }
      struct timespec pause {0, kExitPollMs * 1'000'000L};
      nanosleep(&pause, nullptr);
    }
    if (!ended) {
      kill(printer.pid, SIGKILL);
      WaitForChild(printer.pid);
    }
  }
  printer.pid = -1;
  CloseDescriptor(printer.exitWatch);
}

Status ClosePrinter(Printer& printer) {
  if (printer.fd < 0 && printer.pid < 0) return kFileNotOpen;
  for (;;) {
    bool ended = false;
    const Status status = DeliverToPrinter(printer, ended);
    if (ended) return status;
    WaitForPrinter(printer, -1, 1000);
  }
}

uint8_t PrinterStatus(int /*printerNumber*/) { return 0x90; }  // not busy, selected

uint16_t EquipmentWord() { return 0x0021; }  // diskette drives present (one), 80 x 25 colour

// ---- End of the program ----------------------------------------------------

void ExitProgram(int status) {
  console::Shutdown();
  std::exit(status);
}

}  // namespace os
