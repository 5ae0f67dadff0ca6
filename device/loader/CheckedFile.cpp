/*
 * Opens directories and files by descriptor, checking owner and mode on each one, and loads a
 * library through the descriptor that passed. A file request resolves and walks its parent
 * directory first, then opens the name relative to the last descriptor. A refusal travels back as
 * a CheckedOpen without a descriptor, its `where` naming the path at fault.
 */
#include "loader/CheckedFile.h"

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace zk::device {

namespace {

const char* unsafeBecause(const struct stat& st) {
  if (st.st_uid != ::getuid() && st.st_uid != 0) return "belongs to another user";
  // A directory of mode 1777 passes by its sticky bit and one of mode 0777 does not; for a regular
  // file the sticky bit changes nothing.
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)))
    return "is writable by other users";
  return nullptr;
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
  // Moves past the inserted text, so a replacement containing `what` is not searched again. `what`
  // must not be empty: it would be found at every position and the loop would not end.
  for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
    text.replace(at, what.size(), with);
}

CheckedOpen refused(std::string where, std::string why) {
  CheckedOpen out;
  out.where = std::move(where);
  out.why = std::move(why);
  return out;
}

// The directory `real` (a canonical path), reached from "/" one part at a time, each part
// checked on the descriptor that reaches the next.
CheckedOpen walkDown(const fs::path& real) {
  fs::path reached = "/";
  Descriptor fd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  // The check comes before the end test, so the last directory is checked too: for /a/b the rounds
  // examine "/", "/" again, "/a" and "/a/b".
  for (auto part = real.begin();; ++part) {
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) return refused(reached.string(), "cannot be examined");
    if (const char* why = unsafeBecause(st)) return refused(reached.string(), why);
    if (part == real.end()) break;
    if (*part == "/") continue;
    reached /= *part;
    // The path is canonical, so a link met here was put in place since; the open then fails and
    // the next round reports it.
    fd.reset(::openat(fd.get(), part->c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  CheckedOpen out;
  // An O_PATH descriptor cannot be read from; opening "." relative to it gives a readable one on
  // the same directory.
  out.fd.reset(::openat(fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!out.ok()) return refused(real.string(), "cannot be read");
  return out;
}

}  // namespace

CheckedOpen openCheckedDirectory(const std::string& hostDirectory) {
  std::error_code ec;
  const fs::path real = fs::canonical(hostDirectory, ec);  // the links of the path, followed once
  if (ec || !fs::is_directory(real, ec)) {
    CheckedOpen out = refused(hostDirectory, "does not exist");
    out.missing = true;
    return out;
  }
  return walkDown(real);
}

CheckedOpen openCheckedFile(const std::string& hostPath) {
  const fs::path path(hostPath);
  const std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..") return refused(hostPath, "is not a regular file");
  CheckedOpen directory = openCheckedDirectory(path.parent_path().string());
  if (!directory.ok()) {
    directory.missing = false;
    return directory;
  }
  CheckedOpen out;
  out.where = hostPath;
  // O_NONBLOCK keeps the open from waiting for a writer when the name is a FIFO, which the type
  // check below then refuses.
  out.fd.reset(::openat(directory.fd.get(), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  if (!out.ok()) {
    // errno is read before refused() builds its strings, which could change it.
    const bool link = errno == ELOOP;
    return refused(hostPath, link ? "is a symbolic link" : "cannot be opened");
  }
  struct stat st;
  if (::fstat(out.fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return refused(hostPath, "is not a regular file");
  if (const char* unsafe = unsafeBecause(st)) return refused(hostPath, unsafe);
  return out;
}

bool loadCheckedLibrary(CheckedOpen& file, const std::string& hostPrefix, const std::string& shownAs,
                        std::string* error) {
  const std::string name = descriptorPath(file.fd.get());
  if (::dlopen(name.c_str(), RTLD_NOW | RTLD_GLOBAL) != nullptr) {
    file.fd.release();
    return true;
  }
  const char* why = ::dlerror();
  *error = why ? why : "dlopen failed";
  // The order matters: "/proc/self/fd/7" first becomes the full path, and only then is there a
  // host prefix to replace.
  replaceAll(*error, name, file.where);
  if (!hostPrefix.empty()) replaceAll(*error, hostPrefix, shownAs);
  return false;
}

std::string descriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace zk::device
