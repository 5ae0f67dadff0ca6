#include "supervisor/Supervisor.h"

#include "common/DeviceServices.h"
#include "common/DeviceWeb.h"
#include "common/RunningHosts.h"
#include "common/SupervisorRequests.h"
#include "common/Words.h"
#include "foundation/Calendar.h"
#include "foundation/DarwinNotify.h"
#include "foundation/DeviceFiles.h"
#include "foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <regex>
#include <thread>

namespace zk::device {

namespace {
constexpr int kMaxSettleRounds = 1000;  // hosts that keep waking each other are a fault
constexpr int kMaxRequestRounds = 100;  // hosts that keep asking for restarts are one too
constexpr double kLockstep = 1.0;
}  // namespace

std::optional<double> parseLocalTime(const std::string& text) {
  static const std::regex form(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2}))");
  std::smatch m;
  if (!std::regex_match(text, m, form)) return std::nullopt;
  auto c = std::make_shared<NSDateComponents>(NSDateComponents::staticClass());
  c->year = std::stol(m[1]);
  c->month = std::stol(m[2]);
  c->day = std::stol(m[3]);
  c->hour = std::stol(m[4]);
  c->minute = std::stol(m[5]);
  c->second = std::stol(m[6]);
  if (c->month < 1 || c->month > 12 || c->day < 1 || c->day > 31 || c->hour > 23 || c->minute > 59 || c->second > 59)
    return std::nullopt;
  auto calendar = NSCalendar::currentCalendar();
  NSDateRef date = calendar->dateFromComponents(*c);
  if (!date) return std::nullopt;
  // 2014-02-30 would roll over into March: refuse what does not read back the same.
  auto back = calendar->componentsFromDate(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay, *date);
  if (!back || back->year != c->year || back->month != c->month || back->day != c->day) return std::nullopt;
  return date->timeIntervalSinceReferenceDate();
}

Supervisor::Supervisor(std::string root, std::string hostExecutable, bool virtualTime)
    : root_(std::move(root)), hostExecutable_(std::move(hostExecutable)), virtual_(virtualTime) {
  // Set once per root: the platform keeps every root it was given alive.
  if (DeviceRoot::get() != root_) DeviceRoot::set(root_);
  // A virtual device starts at the same moment and in the same zone on every machine.
  if (virtual_ && NSTimeZone::setDefaultTimeZone(kVirtualStartZone)) timeZone_ = kVirtualStartZone;
  clearSupervisorRequests();
  clearWeb();
  NSFileManager::defaultManager()->removeItemAtPath(kDeviceServicesPath);
  publishRunningHosts();
}

Supervisor::~Supervisor() { stopAll(); }

long Supervisor::boots(const std::string& name) const {
  const auto it = boots_.find(name);
  return it == boots_.end() ? 0 : it->second;
}

Reply Supervisor::publishRunningHosts() {
  std::vector<RunningHost> running;
  for (const auto& h : hosts_) running.push_back({h->name(), h->executableName(), h->isHomeScreen()});
  std::string error;
  if (!writeRunningHosts(running, &error)) return Reply::failure(error);
  return Reply::success();
}

double Supervisor::now() const { return now_; }

HostHandle* Supervisor::find(const std::string& name) const {
  for (const auto& h : hosts_)
    if (h->name() == name) return h.get();
  return nullptr;
}

void Supervisor::dropEnded() {
  bool dropped = false;
  for (auto it = hosts_.begin(); it != hosts_.end();) {
    if (!(*it)->hasEnded()) {
      ++it;
      continue;
    }
    endings_[(*it)->name()] = (*it)->endedHow();
    it = hosts_.erase(it);
    dropped = true;
  }
  if (dropped) publishRunningHosts();
}

Reply Supervisor::notRunning(const std::string& name) const {
  const auto it = endings_.find(name);
  if (it == endings_.end()) return Reply::failure(name + " is not running");
  return Reply::failure(name + " is not running (" + it->second + ")");
}

std::vector<std::string> Supervisor::runningHosts() const {
  std::vector<std::string> names;
  for (const auto& h : hosts_) names.push_back(h->name());
  return names;
}

Reply Supervisor::settled(Reply reply) {
  if (!reply.ok) return reply;
  Reply s = settle();
  if (!s.ok) return s;
  return reply;
}

Reply Supervisor::settle() {
  dropEnded();
  for (int round = 0;; ++round) {
    Reply s = settleHosts();
    if (!s.ok || performing_) return s;
    auto requests = takeSupervisorRequests();
    if (requests.empty()) return Reply::success();
    if (round == kMaxRequestRounds) return Reply::failure("the hosts keep asking for restarts");
    Reply r = perform(requests);
    if (!r.ok) return r;
  }
}

// What hosts queued, each once, in the order asked; a request for a host that has gone since is
// moot. The restarts settle the hosts without taking requests: the loop in settle() takes those.
Reply Supervisor::perform(const std::vector<std::vector<std::string>>& requests) {
  std::vector<std::vector<std::string>> unique;
  for (const auto& r : requests)
    if (std::find(unique.begin(), unique.end(), r) == unique.end()) unique.push_back(r);
  performing_ = true;
  Reply result = Reply::success();
  for (const auto& request : unique) {
    if (request == std::vector<std::string>{"respring"}) {
      const bool homeScreenRuns = std::any_of(hosts_.begin(), hosts_.end(), [](const auto& h) { return h->isHomeScreen(); });
      if (homeScreenRuns) result = respring();
    } else if (request.size() == 2 && request[0] == "stop") {
      if (find(request[1])) result = stop(request[1]);
    } else {
      result = Reply::failure("a host asked the supervisor for " + quoteString(joinWords(request)));
    }
    if (!result.ok) break;
  }
  performing_ = false;
  return result;
}

Reply Supervisor::settleHosts() {
  const int rounds = virtual_ ? kMaxSettleRounds : 1;
  for (int round = 0; round < rounds; ++round) {
    bool ran = false;
    for (const auto& h : hosts_) {
      Reply r = h->request({"settle"});
      if (!r.ok) return r;
      ran = ran || (!r.lines.empty() && r.lines[0] == "ran=yes");
    }
    // Real time: the hosts' run loops go on by themselves; one round hands over what was posted.
    if (!ran || hosts_.size() < 2 || !virtual_) return Reply::success();
  }
  return Reply::failure("the hosts do not settle: they keep handing each other work");
}

Reply Supervisor::boot(const std::string& name) {
  if (!isValidHostName(name)) return Reply::failure("not a host name: " + quoteWord(name));
  dropEnded();
  if (HostHandle* h = find(name)) {
    // A process killed a moment ago may not be reaped yet: only one that answers is running.
    if (h->request({"info"}).ok) return Reply::failure(name + " is already running");
    dropEnded();
  }
  BootSpec spec{hostExecutable_, root_, name, std::nullopt, timeZone_, boots(name) + 1};
  if (virtual_) spec.virtualTime = now_;
  std::string error;
  auto handle = HostHandle::boot(spec, &error);
  if (!handle) return Reply::failure("cannot boot " + name + ": " + error);
  hosts_.push_back(std::move(handle));
  boots_[name] = spec.boots;
  endings_.erase(name);
  return settled(publishRunningHosts());
}

Reply Supervisor::stop(const std::string& hostName) {
  const std::string name = hostName;
  dropEnded();
  for (auto it = hosts_.begin(); it != hosts_.end(); ++it) {
    if ((*it)->name() != name) continue;
    std::string error;
    const bool ok = (*it)->quit(&error);
    hosts_.erase(it);
    Reply published = publishRunningHosts();
    if (!ok) return Reply::failure("stopping " + name + ": " + error);
    return settled(published);
  }
  return notRunning(name);
}

Reply Supervisor::restart(const std::string& hostName) {
  const std::string name = hostName;  // a name of a handle that stop() destroys
  Reply r = stop(name);
  if (!r.ok) return r;
  return boot(name);
}

Reply Supervisor::respring() {
  dropEnded();
  for (const auto& h : hosts_)
    if (h->isHomeScreen()) return restart(h->name());
  return Reply::failure("no home screen is running (boot it first)");
}

void Supervisor::stopAll() {
  while (!hosts_.empty()) {
    std::string ignored;
    hosts_.back()->quit(&ignored);
    hosts_.pop_back();
  }
  publishRunningHosts();
}

Reply Supervisor::advance(double seconds) {
  if (!(seconds >= 0) || !std::isfinite(seconds)) return Reply::failure("advance takes a duration");
  dropEnded();
  const auto began = std::chrono::steady_clock::now();
  if (!virtual_) {
    // Every host runs its own loop meanwhile; at the end each runs what fell due up to the same
    // moment of the machine's monotonic clock (the hosts' uptime) before anything else is asked
    // of it, so a timer due within the span has fired by the next command, however late the
    // host's loop came round to it.
    const double until = RealClock().uptime() + seconds;
    std::this_thread::sleep_until(began + std::chrono::duration<double>(seconds));
    for (const auto& h : hosts_) {
      Reply r = h->request({"advance", "until", formatReal(until)});
      if (!r.ok) return r;
    }
    return settle();
  }
  double left = seconds;
  while (left > 0) {
    const double step = hosts_.size() < 2 ? left : std::min(left, kLockstep);
    for (const auto& h : hosts_) {
      Reply r = h->request({"advance", formatReal(step)});
      if (!r.ok) return r;
    }
    now_ += step;
    left -= step;
    if (hosts_.size() >= 2) {
      Reply s = settle();
      if (!s.ok) return s;
    }
    if (paced_) std::this_thread::sleep_until(began + std::chrono::duration<double>(seconds - left));
  }
  return Reply::success();
}

Reply Supervisor::setTime(const std::string& localTime) {
  if (!virtual_) return Reply::failure("time set needs virtual time (the device runs in real time)");
  auto seconds = parseLocalTime(localTime);
  if (!seconds) return Reply::failure("time set takes YYYY-MM-DDTHH:MM:SS, not " + quoteWord(localTime));
  now_ = *seconds;
  dropEnded();
  for (const auto& h : hosts_) {
    Reply r = h->request({"time", "set", formatReal(now_)});
    if (!r.ok) return r;
  }
  return settle();
}

Reply Supervisor::setTimeZone(const std::string& name) {
  if (!NSTimeZone::setDefaultTimeZone(name)) return Reply::failure("unknown time zone " + quoteWord(name));
  timeZone_ = name;
  dropEnded();
  for (const auto& h : hosts_) {
    Reply r = h->request({"time", "zone", name});
    if (!r.ok) return r;
  }
  return settle();
}

Reply Supervisor::forward(const std::vector<std::string>& words) {
  if (words.empty()) return Reply::failure("empty command");
  dropEnded();
  HostHandle* target = nullptr;
  for (const auto& h : hosts_) {
    if (!h->takes(words[0])) continue;
    if (target) return Reply::failure("both " + target->name() + " and " + h->name() + " take '" + words[0] + "': use send HOST ...");
    target = h.get();
  }
  if (!target) {
    if (hosts_.empty()) return Reply::failure("unknown command '" + words[0] + "' (no host is running)");
    return Reply::failure("unknown command '" + words[0] + "' (no running host takes it)");
  }
  return settled(target->request(words));
}

Reply Supervisor::send(const std::string& host, const std::vector<std::string>& words) {
  dropEnded();
  HostHandle* h = find(host);
  if (!h) return notRunning(host);
  if (words.empty()) return Reply::failure("send " + host + " needs a request");
  if (words[0] == "quit") return Reply::failure("use stop " + host + " to end a host");
  return settled(h->request(words));
}

Reply Supervisor::dump(const std::string& host, const std::vector<std::string>& options) {
  dropEnded();
  HostHandle* h = find(host);
  if (!h) return notRunning(host);
  std::vector<std::string> request = {"dump"};
  request.insert(request.end(), options.begin(), options.end());
  return h->request(request);
}

Reply Supervisor::libraries(const std::string& host) {
  dropEnded();
  HostHandle* h = find(host);
  if (!h) return notRunning(host);
  return h->request({"libraries"});
}

Reply Supervisor::notify(const std::string& name) {
  if (name.empty()) return Reply::failure("notify needs a name");
  CFNotificationCenterPostNotification(CFNotificationCenterGetDarwinNotifyCenter(), name.c_str(), nullptr, nullptr, true);
  return settle();
}

}  // namespace zk::device
