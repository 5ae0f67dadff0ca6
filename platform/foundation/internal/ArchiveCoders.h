// Private to the foundation module: the coders registered for keyed archiving.
#pragma once

#include "foundation/KeyedArchive.h"

#include <optional>
#include <string>
#include <utility>

namespace zk::foundation {
// The coder of the nearest class in `cls`'s chain that has one, with the name it was registered
// under.
std::optional<std::pair<std::string, ArchiveCoder>> coderForClass(Class cls);
std::optional<ArchiveCoder> coderNamed(const std::string& className);
std::string escapeArchiveKey(const std::string& key);
}  // namespace zk::foundation
