/*
 * Opens, reads and replaces files while accepting only regular ones. Writers first move any other
 * kind of entry aside, then open with flags that refuse links and waiting, and check the
 * descriptor they got. Reading refuses such an entry and leaves it in place. Replacement writes a
 * temporary file and renames it over the target, so the target changes only after all the bytes
 * were written.
 */
#include "platform/core/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/core/json_file.h"

namespace bv {

std::string utcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  // gmtime_r fills the caller's buffer, where gmtime would share a static one between threads.
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

namespace {

// lstat looks at the entry itself, so a dangling link still counts as present.
bool present(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

void appendNotice(std::string& notice, const std::string& line) {
  if (!notice.empty()) notice += "; ";
  notice += line;
}

// A descriptor opened with O_NONBLOCK (so a FIFO planted after the check cannot block the
// open) that is confirmed to be a regular file, switched back to blocking writes.
int regularOnly(int fd, const std::filesystem::path& path, std::string& error) {
  // Reads errno, so nothing may run between the open and this call that could change it.
  if (fd < 0) {
    error = "cannot open " + path.string() + ": " + std::strerror(errno);
    return -1;
  }
  struct stat info {};
  // fstat examines the file that was actually opened, which may differ from what the path named at
  // the earlier check.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    error = "cannot open " + path.string() + ": not a regular file";
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool writeAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    // write may take only part of the data: if 4 of 10 bytes are accepted, the loop goes on with
    // the remaining 6. On failure errno is left for the caller.
    const ssize_t wrote = ::write(fd, contents.data(), contents.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    contents.remove_prefix(static_cast<size_t>(wrote));
  }
  return true;
}

}  // namespace

std::string plantedEntryKind(const std::filesystem::path& path) {
  struct stat info {};
  // A failing lstat also gives an empty kind, so an entry that cannot be examined is treated like
  // an absent one.
  if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
  if (S_ISLNK(info.st_mode)) return "a symbolic link";
  if (S_ISFIFO(info.st_mode)) return "a FIFO";
  if (S_ISDIR(info.st_mode)) return "a directory";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
  if (S_ISSOCK(info.st_mode)) return "a socket";
  return "not a regular file";
}

bool setAsidePlanted(const std::filesystem::path& path, std::string& notice, std::string& error) {
  const std::string kind = plantedEntryKind(path);
  if (kind.empty()) return true;
  const std::string base = path.string() + ".planted-" + utcStamp();
  std::string target = base;
  // The stamp has one-second resolution and rename would overwrite an existing file, so a free
  // name is sought: base, then base-2, base-3 and so on.
  for (int n = 2; present(target); ++n) target = base + "-" + std::to_string(n);
  if (::rename(path.c_str(), target.c_str()) != 0) {
    error = path.string() + " is " + kind + " and could not be moved aside: " + std::strerror(errno);
    return false;
  }
  appendNotice(notice, path.string() + " was " + kind + "; moved it to " + target);
  return true;
}

int openDataFileForAppend(const std::filesystem::path& path, std::string& notice, std::string& error) {
  if (!setAsidePlanted(path, notice, error)) return -1;
  // The entry may change after the check above. O_NOFOLLOW makes the open fail on a link, and
  // O_NONBLOCK makes it fail on a FIFO without a reader instead of waiting.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  return regularOnly(fd, path, error);
}

std::optional<std::string> readDataFile(const std::filesystem::path& path, std::size_t maxBytes) {
  if (!plantedEntryKind(path).empty()) return std::nullopt;
  std::string text;
  std::string error;
  // The error text is dropped; callers learn only that there is no content.
  if (!readSmallFile(path, maxBytes, text, error, /*followLinks=*/false)) return std::nullopt;
  return text;
}

std::string replaceDataFile(const std::filesystem::path& path, std::string_view contents, std::string& notice,
                            std::string_view temporarySuffix) {
  // A failure to create the folders is not reported here; it shows up when the temporary file
  // cannot be opened.
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // The suffix is appended to the full name, so the temporary file is in the target's own folder
  // and the rename stays within one file system.
  std::filesystem::path temporary = path;
  temporary += std::string(temporarySuffix);
  std::string error;
  if (!setAsidePlanted(temporary, notice, error)) return error;
  ::unlink(temporary.c_str());  // a regular leftover of an interrupted write
  // O_EXCL insists on creating the file, so an entry that appears after the unlink makes the open
  // fail rather than be reused.
  const int fd = regularOnly(
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644), temporary,
      error);
  if (fd < 0) return error;
  const bool written = writeAll(fd, contents);
  // Saved at once because close may overwrite errno.
  const int writeErrno = errno;
  // close comes first in the condition so that it runs even after a failed write. Its own failure
  // counts as a failed write too, since some errors are only reported then.
  if (::close(fd) != 0 || !written) {
    const int cause = written ? errno : writeErrno;
    ::unlink(temporary.c_str());
    return "cannot write " + temporary.string() + ": " + std::strerror(cause);
  }
  // On failure, for example when a directory is at the path, the old entry stays and the temporary
  // file is removed.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int cause = errno;
    ::unlink(temporary.c_str());
    return "cannot replace " + path.string() + ": " + std::strerror(cause);
  }
  return {};
}

}  // namespace bv
