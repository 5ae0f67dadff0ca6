// The simulated device's file system: every absolute device path ("/var/mobile/...",
// "/Library/...") resolves under one device root chosen by the host process or the test. Nothing
// in the system writes outside the root, nor reads outside it through a symbolic link.
//
// Files come from outside (a user, a package, a damaged device), so every read takes the same
// care: only a regular file is read, opened without blocking (a FIFO or a device in its place
// would hang the reader) and checked on the open descriptor, and a file larger than the limit of
// its kind is refused. A refused file reads as missing, as an unreadable one does.
#pragma once

#include "foundation/Values.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace DeviceRoot {
void set(const std::string& hostDirectory);  // an absolute directory of this machine
const std::string& get();                      // "" until set
// The host path a device path names by its text alone: "." and empty parts drop, ".." climbs
// one; a relative path, one that climbs above "/", or no root set gives nullopt.
std::optional<std::string> lexicalHostPath(const std::string& devicePath);
// Whether a host path, every symbolic link in the part of it that exists followed, is the root
// or lies under it.
bool holdsRealPath(const std::string& hostPath);
// The host path of a device path: lexicalHostPath, also refused (nullopt) when a directory on the
// way is a symbolic link that leads out of the root. The last part may be a link to anywhere: a
// write replaces it and a read of the device path refuses it.
std::optional<std::string> resolve(const std::string& devicePath);
}  // namespace DeviceRoot

// Size limits that fit the kinds of file the system reads.
inline constexpr std::size_t kPropertyListFileLimit = std::size_t{4} << 20;  // preferences, filters, Info.plist
inline constexpr std::size_t kFileReadLimit = std::size_t{64} << 20;         // images, pages, anything else

// One read of a file and, when it gives no bytes, why.
struct FileRead {
  enum class Status { Read, Missing, Refused };
  Status status = Status::Missing;
  std::string hostPath;  // the file that was read, or would have been
  std::vector<std::uint8_t> bytes;
  std::string problem;  // for Refused: "it is not a regular file", "it is larger than 4 MiB", ...

  bool ok() const { return status == Status::Read; }
  std::optional<std::vector<std::uint8_t>> take() { return ok() ? std::optional(std::move(bytes)) : std::nullopt; }
};

// The readers that tell why: neither reports a refusal, so their callers can say it in their
// own words. readDeviceFile also refuses a path that leaves the root through a symbolic link.
FileRead readRegularHostFile(const std::string& hostPath, std::size_t limit);
FileRead readDeviceFile(const std::string& devicePath, std::size_t limit);

// Told of every file refused by the quiet readers below (readHostFile, contentsAtPath and the
// property-list readers): a host process names the file on its standard error, the code that read
// it goes on as if it were missing. Called on the reading thread; none until set.
using RefusedFileReporter = void (*)(const std::string& hostPath, const std::string& problem);
void setRefusedFileReporter(RefusedFileReporter reporter);
// Hands a refused read to the reporter; does nothing for the other statuses.
void reportRefusedFile(const FileRead& read);

class NSFileManager : public Object {
 public:
  using Object::Object;
  static Class staticClass();
  static std::shared_ptr<NSFileManager> defaultManager();

  bool fileExistsAtPath(const std::string& devicePath) const;
  bool removeItemAtPath(const std::string& devicePath);  // false when nothing was removed
  bool createDirectoryAtPath(const std::string& devicePath);  // with intermediates
  std::optional<std::vector<std::uint8_t>> contentsAtPath(const std::string& devicePath,
                                                          std::size_t limit = kFileReadLimit) const;
  // Temporary file in the same directory, flushed, renamed over the target; false on any failure.
  bool writeAtomically(const std::string& devicePath, const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
};

// The same on host paths, for the pieces that already hold one.
std::optional<std::vector<std::uint8_t>> readHostFile(const std::string& hostPath, std::size_t limit = kFileReadLimit);
// The writer behind every write: a temporary file ".NAME.XXXXXX" beside the target, flushed,
// renamed over it, the directory flushed. A regular file replaced keeps its permissions (never
// its set-id bits); anything else at the path (a symbolic link is replaced, not followed) gives a
// file of the owner's alone. Temporary files of the same target left by a writer that died are
// removed once the write has succeeded.
bool writeHostFileAtomically(const std::string& hostPath, const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
