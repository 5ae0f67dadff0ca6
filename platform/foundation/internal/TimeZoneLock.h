// Private to the foundation module: the C library keeps the process's time zone in the
// environment; changing it and reading local time are serialised by this lock.
#pragma once

#include <mutex>

namespace zk::foundation {
std::mutex& timeZoneLock();
}  // namespace zk::foundation
