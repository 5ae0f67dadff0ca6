/*
 * Sets and reports the process-wide default time zone through the C library's TZ variable. Setting
 * checks the name against the tz database, then changes TZ and a remembered copy of the name under
 * one mutex, which reporting takes too. Reporting prefers the remembered name, then TZ, then
 * /etc/timezone, and finally UTC.
 */
#include "foundation/Calendar.h"

#include "foundation/internal/TimeZoneLock.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>

namespace zk::foundation {
std::mutex& timeZoneLock() {
  static std::mutex lock;
  return lock;
}
}  // namespace zk::foundation

namespace {

std::string& chosenName() {
  static std::string name;
  return name;
}

// A tz database name: letters, digits and "/_-+", no climbing out of the database directory.
bool isKnownZone(const std::string& name) {
  if (name == "UTC" || name == "GMT") return true;
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' || c == '+')) return false;
  // Requires a regular file, so a directory such as Europe is refused.
  struct stat st{};
  return ::stat(("/usr/share/zoneinfo/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

namespace NSTimeZone {

bool setDefaultTimeZone(const std::string& name) {
  if (!isKnownZone(name)) return false;
  std::lock_guard guard(zk::foundation::timeZoneLock());
  // The C library's own name for UTC, which needs no database.
  ::setenv("TZ", name == "UTC" || name == "GMT" ? "UTC0" : name.c_str(), 1);
  ::tzset();
  // GMT sets TZ to UTC0, so the name as given is kept for defaultTimeZoneName() to return.
  chosenName() = name;
  return true;
}

std::string defaultTimeZoneName() {
  std::lock_guard guard(zk::foundation::timeZoneLock());
  if (!chosenName().empty()) return chosenName();
  if (const char* tz = std::getenv("TZ"); tz && *tz) return *tz == ':' ? tz + 1 : tz;
  std::ifstream file("/etc/timezone");
  std::string name;
  if (file && std::getline(file, name) && !name.empty()) return name;
  return "UTC";
}

}  // namespace NSTimeZone
