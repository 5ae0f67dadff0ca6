// Opening a file that code is run from, so that what was checked is what is loaded. Every
// directory from "/" down to the file's own is reached one at a time without following a link
// and checked on its descriptor as it is opened; the file is then opened in the last of them,
// no link either, and checked on its own descriptor. Whoever loads it does so by the descriptor's
// name (descriptorPath), never by the path again: a path checked and then opened anew could by
// then name another file.
//
// The rule for each: it belongs to this user (or to root) and nobody else can write to it. A
// directory others may write to is safe only with the sticky bit (as /tmp is): there no one but
// an entry's owner can rename or remove it. The injection loader and the Settings app's bundle
// loader both load through here.
#pragma once

#include "foundation/Descriptor.h"

#include <string>

namespace zk::device {

// A directory or file opened and checked; on a problem no descriptor, and which path is at
// fault and why.
struct CheckedOpen {
  Descriptor fd;
  std::string where;  // the file's host path as asked for; on a problem, the file or the directory at fault
  std::string why;    // "is writable by other users", "belongs to another user", "is a symbolic link", ...
  bool missing = false;  // a directory on the way does not exist (openCheckedDirectory alone)

  bool ok() const { return fd.get() >= 0; }
  std::string problem() const { return where + " " + why; }
};

// A directory of this machine opened for reading, the links of its path followed once and every
// directory from "/" down checked. A directory that does not exist is missing, no problem.
CheckedOpen openCheckedDirectory(const std::string& hostDirectory);

// A file of this machine opened for reading and loading: its directories as openCheckedDirectory
// (a missing one is a problem here), the file itself a regular file reached without a link.
CheckedOpen openCheckedFile(const std::string& hostPath);

// Loads the library open on `file` (now, globally) by its descriptor's name, and keeps the
// descriptor open for as long as the library stays, the life of the process: the dynamic linker
// knows the library by that name, and no later library can take it. False with *error the
// linker's reason, the library named in it by its path, `hostPrefix` read as `shownAs`.
bool loadCheckedLibrary(CheckedOpen& file, const std::string& hostPrefix, const std::string& shownAs,
                        std::string* error);

// The name of the file open on `fd`, for reading or loading it: "/proc/self/fd/N".
std::string descriptorPath(int fd);

}  // namespace zk::device
