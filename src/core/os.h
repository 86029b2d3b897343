// Operating system services: files of fixed-size records, directories,
// file search, paths, free space, the date, the environment, child
// programs, the printer and the end of the program. The only place of the
// system that knows about POSIX.
//
// Every operation that can fail returns a Status: its error code, 0 for
// success.
// Paths are native POSIX paths; text a person typed goes through
// NormalizeSeparators first. An empty path, or one holding a NUL, is an
// invalid name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace os {

// Error codes, numbered as the old DOS services numbered them.
enum ErrorCode : int {
  kOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kNotEnoughMemory = 8,
  kInvalidDrive = 15,
  kNoMoreFiles = 18,
  kReadPastEnd = 100,
  kDiskFull = 101,
  kFileNotAssigned = 102,
  kFileNotOpen = 103,
  kInvalidName = 106,
  kDeviceFault = 162,
};

// A file of fixed-size records (record size 1 for byte streams).
// Open files keep a descriptor; positions and sizes count records.
// The descriptor is the object's own: it is closed (and an uncommitted
// rewrite discarded) when the object ends, and moves with it.
struct RecordFile {
  RecordFile() = default;
  ~RecordFile();
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  std::string path;          // as named by the caller
  std::string openedPath;    // the path actually opened
  int fd = -1;
  uint16_t recordSize = 1;
  // A file being rewritten safely goes to a temporary name first.
  std::string tempPath;
};

void NameFile(RecordFile& file, std::string_view path);
// Opens an existing file for reading and writing (read only when writing
// is not allowed or IsReadOnly). The name is found whatever the case of
// its letters.
Status OpenExisting(RecordFile& file, uint16_t recordSize);
// Creates the file empty, replacing one of the same name in any case.
Status Create(RecordFile& file, uint16_t recordSize);
// Like Create, but the new contents go to a temporary file in the same
// directory (refused with kAccessDenied where IsReadOnly); Commit puts it
// in place with one rename, Discard drops it. Until Commit the old file
// stays whole. The new file keeps the old one's permissions, and a
// symbolic link stays a link to the rewritten file.
// After Commit the file stays open; a failed Commit discards the new
// contents. On a file that Create made, Commit only flushes it and
// Discard only closes it.
Status CreateSafely(RecordFile& file, uint16_t recordSize);
Status Commit(RecordFile& file);
// Flushes what was written to the disk (fsync).
Status Sync(RecordFile& file);
void Discard(RecordFile& file);
// Errors are ignored, a closed file included. A file made by CreateSafely
// and not committed is discarded.
void Close(RecordFile& file);
bool IsOpen(const RecordFile& file);

// One record at the current position; the position advances. The span
// must be one record long (else kInvalidHandle). At the end, or before a
// partial last record, the read fails with kReadPastEnd and the position
// stays where it was.
Status ReadRecord(RecordFile& file, std::span<uint8_t> record);
Status WriteRecord(RecordFile& file, std::span<const uint8_t> record);
// Byte blocks; `done` is the count of whole records moved. A read stops
// at the end of the file without an error (`done` tells how far it got).
Status ReadBlock(RecordFile& file, std::span<uint8_t> buffer, size_t& done);
Status WriteBlock(RecordFile& file, std::span<const uint8_t> buffer);
// Bytes from `offset` on, without moving the position: one system call
// for the whole span where the system allows. Stops at the end of the
// file without an error; `got` tells how many bytes came.
Status ReadAt(RecordFile& file, uint64_t offset, std::span<uint8_t> buffer, size_t& got);
Status Seek(RecordFile& file, uint32_t record);
Status Position(RecordFile& file, uint32_t& record);
// The number of whole records; a partial last record does not count.
Status Size(RecordFile& file, uint32_t& records);
Status SizeInBytes(RecordFile& file, uint64_t& bytes);
bool AtEnd(RecordFile& file);
// Cuts the file after `records` whole records (the position stays).
Status Truncate(RecordFile& file, uint32_t records);

// Read-only by its permission bits, not by who asks (root may write
// anything): the file has no write bit, or its directory has none. Such a
// file opens for reading only and is never replaced by CreateSafely.
bool IsReadOnly(std::string_view path);

// On a closed, named file. A rename replaces an existing target, found
// whatever its case; renaming a file to another case of its own name
// changes the case.
Status Erase(const RecordFile& file);
Status Rename(RecordFile& file, std::string_view newPath);
Status EraseFile(std::string_view path);
Status RenameFile(std::string_view from, std::string_view to);

// The file a symbolic link at `path` leads to (an absolute path), or, for
// anything but a link that leads somewhere, the path found whatever its
// case. A rewrite by CreateSafely goes to that file.
std::string FollowLink(std::string_view path);
// A fresh temporary name beside `target` of the pattern CreateSafely uses
// (".NAME.PID.N.tmp"): unique per process and call, never reused.
std::string TemporaryNameFor(std::string_view target);
// Gives the existing file `from` the second name `to`, which must not
// exist, as a hard link; where the file system cannot link, `to` becomes a
// copy flushed to disk with the same permission bits.
Status LinkOrCopy(std::string_view from, std::string_view to);
// Flushes the directory holding `path`, so that renames in it last.
Status SyncDirectory(std::string_view path);
// Erases the temporary files beside `target` (followed if a link) of
// CreateSafely's and TemporaryNameFor's pattern that a rewrite killed
// before its end left: those of this process and of processes that no
// longer run. Other files are never touched. Best effort.
void RemoveLeftovers(std::string_view target);

// Test hooks: the nth call from now (1 for the next) of a kind fails with
// the errno given, as the system call would. Writes, fsyncs of files and
// of directories, renames and links of this layer count.
namespace fault {
enum class Call { kWrite, kSync, kSyncDirectory, kRename, kLink, kCount };
void FailCall(Call call, int nth, int error);
// Disarms every fault and sets the counts back to 0.
void ClearFaults();
int CallsSoFar(Call call);
}  // namespace fault

// The path of an existing file or directory matching `path` whatever the
// case of the letters of each of its parts; the parts from the first one
// that matches nothing on are kept as given. An exact match wins over
// others; among several others, the first in byte order.
std::string ResolveCase(std::string_view path);
bool FileExists(std::string_view path);

// Directories. CurrentDirectory is empty when the OS cannot tell it.
std::string CurrentDirectory();
Status ChangeDirectory(std::string_view path);
Status MakeDirectory(std::string_view path);
bool DirectoryExists(std::string_view path);

// File search. Attribute 0: regular files that are not dot-files;
// 32: regular files; 63: every entry ("." and ".." excepted). "*" and
// "?" match without regard to case, and as on DOS a pattern ending in ".*"
// also takes names without a dot ("*.*" takes every name). Names come
// sorted alphabetically without regard to case. FindFirst gives
// kPathNotFound for a missing directory and kNoMoreFiles when nothing
// matches.
enum SearchAttr : uint8_t { kPlainFiles = 0, kArchiveFiles = 32, kAnyEntry = 63 };
struct SearchState {
  std::vector<std::string> names;
  size_t next = 0;
};
Status FindFirst(std::string_view pattern, uint8_t attributes, SearchState& state, std::string& name);
Status FindNext(SearchState& state, std::string& name);
bool MatchesPattern(std::string_view name, std::string_view pattern);

// Paths. A typed "\" reads as "/". The extension begins at the last dot
// of the name, unless only leading dots precede it (".profile" is a name).
struct PathParts {
  std::string directory;  // with its final "/", or empty
  std::string name;
  std::string extension;  // with the dot, or empty
};
std::string NormalizeSeparators(std::string_view path);
PathParts SplitPath(std::string_view path);

uint64_t FreeDiskSpace(std::string_view path = ".");

// The date: the clock's, moved by the program's own setting.
struct Date {
  int year = 1980;
  int month = 1;
  int day = 1;
};
Date GetDate();
// Refused (false, the date unchanged) for a day that does not exist or a
// year outside 1980 to 2099. Only the program's own date changes.
bool SetDate(const Date& date);

std::string GetEnvironment(std::string_view name);

// Runs a program with arguments (no shell between), waits for it and
// gives its exit status in `status`. The caller hands the terminal over.
Status RunProgram(const std::string& program, const std::vector<std::string>& arguments, int& status);
// The command interpreter: $COMSPEC, else $SHELL, else /bin/sh.
std::string CommandInterpreter();
// The directory the running program's file lives in, without a final "/"
// (empty when unknown).
std::string ProgramDirectory();

// The printer: the system's print spooler, `lp` found on PATH, else
// `lpr`, fed through a pipe that never blocks the program: what the pipe
// does not take at once waits in `pending` and goes out as the spooler
// reads. Opening fails when no spooler is found. A broken pipe never ends
// the program.
struct Printer {
  int fd = -1;
  int pid = -1;
  int exitWatch = -1;  // readable once the spooler has ended (a pidfd), or -1
  std::string pending;
  bool textLost = false;  // the spooler stopped reading before the end
};
// The spooler program to start; empty (the default) looks on PATH.
void SetPrinterSpooler(std::string_view path);
// The first executable file `name` in the directories of $PATH (empty
// entries skipped), or empty.
std::string FindOnPath(std::string_view name);
Status OpenPrinter(Printer& printer);
// Queues the text and writes what the pipe takes now; fails once the
// spooler has stopped reading.
Status WritePrinter(Printer& printer, std::string_view text);
// After the last text: writes what the spooler takes now and, when all is
// out, closes the pipe and looks whether the spooler has ended. `ended`
// is set once it has (and has been waited for); the status is then its
// verdict: kOk for an exit status 0, kDeviceFault otherwise.
Status DeliverToPrinter(Printer& printer, bool& ended);
// Waits until the spooler can take more or has ended, `inputFd` (when
// not -1) has something to read, or timeoutMs have passed.
void WaitForPrinter(const Printer& printer, int inputFd, int timeoutMs);
// Ends the spooler at once (SIGTERM, SIGKILL when it does not end within
// a second) and waits for it; nothing more is sent.
void CancelPrinter(Printer& printer);
// Delivers the rest, waiting as long as the spooler takes, then ends the
// job as DeliverToPrinter does.
Status ClosePrinter(Printer& printer);
// Status byte: bit 7 not busy, bit 5 out of paper, bit 4 selected,
// bit 3 I/O error, bit 0 time-out.
uint8_t PrinterStatus(int printerNumber);
// Equipment word: bits 6 and 7 hold the diskette drives less one (one
// drive here).
uint16_t EquipmentWord();

// Ends the program: the console is given back first.
[[noreturn]] void ExitProgram(int status);

}  // namespace os
