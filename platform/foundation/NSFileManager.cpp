/*
 * Performs file operations on device paths through one shared manager. Each operation first turns
 * the device path into a host path with DeviceRoot, directly or through readDeviceFile, and treats
 * a path that does not resolve as a failure. Nothing is cached between calls, so the answers
 * follow the current state of the disk.
 */
#include "foundation/DeviceFiles.h"

#include <sys/stat.h>

#include <filesystem>


namespace {
id class_defaultManager(Class) { return NSFileManager::defaultManager(); }
}  // namespace

Class NSFileManager::staticClass() {
  static const Class cls =
      ClassBuilder<NSFileManager>("NSFileManager", Object::staticClass())
          .method<&NSFileManager::fileExistsAtPath>("fileExistsAtPath:")
          .method<&NSFileManager::removeItemAtPath>("removeItemAtPath:")
          .method<&NSFileManager::createDirectoryAtPath>("createDirectoryAtPath:")
          .classMethod<&class_defaultManager>("defaultManager")
          .done();
  return cls;
}
ZK_REGISTER_CLASS(NSFileManager)

std::shared_ptr<NSFileManager> NSFileManager::defaultManager() {
  static const auto manager = std::make_shared<NSFileManager>(staticClass());
  return manager;
}

// True for directories as well as files.
bool NSFileManager::fileExistsAtPath(const std::string& devicePath) const {
  const auto host = DeviceRoot::resolve(devicePath);
  struct stat st{};
  return host && ::stat(host->c_str(), &st) == 0;
}

// Like the platform's, removes a directory with everything in it.
bool NSFileManager::removeItemAtPath(const std::string& devicePath) {
  const auto host = DeviceRoot::resolve(devicePath);
  if (!host || *host == DeviceRoot::get()) return false;  // never the root itself
  std::error_code ec;
  // The count is 0 when nothing was there, so removing a missing item reports false. The error
  // code is tested too, because on failure remove_all returns a very large count.
  return std::filesystem::remove_all(*host, ec) > 0 && !ec;
}

bool NSFileManager::createDirectoryAtPath(const std::string& devicePath) {
  const auto host = DeviceRoot::resolve(devicePath);
  if (!host) return false;
  std::error_code ec;
  // Missing parents are created as well. A directory that already exists is no error, so repeating
  // the call succeeds.
  std::filesystem::create_directories(*host, ec);
  return !ec && std::filesystem::is_directory(*host, ec);
}

std::optional<std::vector<std::uint8_t>> NSFileManager::contentsAtPath(const std::string& devicePath,
                                                                       std::size_t limit) const {
  FileRead read = readDeviceFile(devicePath, limit);
  reportRefusedFile(read);
  return read.take();
}

bool NSFileManager::writeAtomically(const std::string& devicePath, const std::vector<std::uint8_t>& bytes, std::string* error) {
  const auto host = DeviceRoot::resolve(devicePath);
  if (!host) {
    // The error pointer is optional, so it is checked before the message is stored.
    if (error) *error = "not a device path under the device root, or its directory leads out of it: " + devicePath;
    return false;
  }
  return writeHostFileAtomically(*host, bytes, error);
}
