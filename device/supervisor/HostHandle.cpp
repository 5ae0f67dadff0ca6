#include "supervisor/HostHandle.h"

#include "common/Words.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zk::device {

namespace {

constexpr int kStartTimeoutMs = 120'000;   // a host under a sanitizer starts slowly
constexpr int kRequestTimeoutSec = 600;    // a host that answers nothing for this long is hung

std::string describeStatus(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("signal ") + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
  return "status " + std::to_string(status);
}

// waitpid, again when a signal interrupts it.
pid_t waitFor(pid_t pid, int* status, int options) {
  pid_t r;
  while ((r = ::waitpid(pid, status, options)) < 0 && errno == EINTR) {
  }
  return r;
}

// Reads the first line from the readiness pipe, within the start timeout.
std::optional<std::string> readReadyLine(int fd) {
  std::string line;
  while (line.find('\n') == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    const int rc = ::poll(&p, 1, kStartTimeoutMs);
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0) return std::nullopt;
    char buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);
    line.append(buf, static_cast<std::size_t>(n));
  }
  return line.substr(0, line.find('\n'));
}

}  // namespace

std::unique_ptr<HostHandle> HostHandle::boot(const BootSpec& spec, std::string* error) {
  int ready[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) {
    *error = std::string("pipe: ") + std::strerror(errno);
    return nullptr;
  }
  // Everything the child needs is made before fork: after it only async-signal-safe calls.
  constexpr int kReadyFd = 3;
  std::vector<std::string> args = {spec.hostExecutable, "--root", spec.root, "--host", spec.name,
                                   "--ready-fd", std::to_string(kReadyFd)};
  if (spec.virtualTime) {
    args.push_back("--virtual-time");
    args.push_back(formatReal(*spec.virtualTime));
  }
  if (!spec.timeZone.empty()) {
    args.push_back("--time-zone");
    args.push_back(spec.timeZone);
  }
  args.push_back("--boots");
  args.push_back(std::to_string(spec.boots));
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();

  const pid_t pid = ::fork();
  if (pid < 0) {
    *error = std::string("fork: ") + std::strerror(errno);
    ::close(ready[0]);
    ::close(ready[1]);
    return nullptr;
  }
  if (pid == 0) {
    // A host never outlives its supervisor.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    // The supervisor's standard input (the shell's commands) is not the host's to read.
    const int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0 && devnull != STDIN_FILENO) {
      ::dup2(devnull, STDIN_FILENO);
      ::close(devnull);
    }
    if (ready[1] == kReadyFd) {
      ::fcntl(kReadyFd, F_SETFD, 0);
    } else if (::dup2(ready[1], kReadyFd) < 0) {
      ::_exit(127);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(ready[1]);
  auto handle = std::unique_ptr<HostHandle>(new HostHandle());
  handle->name_ = spec.name;
  handle->pid_ = pid;

  auto line = readReadyLine(ready[0]);
  ::close(ready[0]);
  if (!line || *line != "ready") {
    if (line && line->rfind("error ", 0) == 0) *error = line->substr(6);
    else if (!line) *error = spec.name + " did not start: " + handle->endedText(true);
    else *error = spec.name + " answered " + *line + " while starting";
    return nullptr;  // the destructor ends the process if it is still there
  }

  auto socketPath = spec.root + controlSocketDevicePath(spec.name);
  const int fd = connectUnixSocket(socketPath, error);
  if (fd < 0) return nullptr;
  timeval timeout{kRequestTimeoutSec, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  handle->channel_ = std::make_unique<Channel>(fd);

  Reply info = handle->request({"info"});
  if (!info.ok) {
    *error = info.error;
    return nullptr;
  }
  for (const auto& l : info.lines) {
    const auto eq = l.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = l.substr(0, eq), value = l.substr(eq + 1);
    if (key == "bundle") handle->bundle_ = value;
    else if (key == "executable") handle->executable_ = value;
    else if (key == "home-screen") handle->homeScreen_ = value == "yes";
    else if (key == "commands") {
      std::size_t start = 0;
      while (start < value.size()) {
        auto comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        if (comma > start) handle->commands_.push_back(value.substr(start, comma - start));
        start = comma + 1;
      }
    }
  }
  return handle;
}

HostHandle::~HostHandle() {
  channel_.reset();
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status;
    waitFor(pid_, &status, 0);
  }
}

bool HostHandle::takes(const std::string& word) const {
  return std::find(commands_.begin(), commands_.end(), word) != commands_.end();
}

std::string HostHandle::endedText(bool killFirst) {
  if (pid_ <= 0) return "it has ended";
  int status = 0;
  pid_t r = waitFor(pid_, &status, WNOHANG);
  if (r == 0 && killFirst) ::kill(pid_, SIGKILL);  // alive, yet it does not answer: hung
  if (r == 0) r = waitFor(pid_, &status, 0);
  return reaped(r, status);
}

const std::string& HostHandle::reaped(pid_t waited, int status) {
  endedHow_ = waited == pid_ ? "it ended with " + describeStatus(status) : "it cannot be waited for";
  pid_ = -1;
  return endedHow_;
}

bool HostHandle::hasEnded() {
  if (pid_ <= 0) return true;
  int status = 0;
  const pid_t r = waitFor(pid_, &status, WNOHANG);
  if (r == 0) return false;
  reaped(r, status);
  channel_.reset();
  return true;
}

Reply HostHandle::request(const std::vector<std::string>& words) {
  if (!channel_ || pid_ <= 0) return Reply::failure(name_ + " is not running");
  if (channel_->sendRequest(words)) {
    if (auto reply = channel_->readReply()) return *reply;
  }
  // No answer: the host has died (or hangs, past the request timeout).
  channel_.reset();
  return Reply::failure(name_ + " stopped answering: " + endedText(true));
}

bool HostHandle::quit(std::string* error) {
  Reply reply = request({"quit"});
  if (!reply.ok) {
    *error = reply.error;
    return false;
  }
  // The host ends right after its answer; the end of the stream says it has gone.
  while (channel_ && channel_->readLine()) {
  }
  channel_.reset();
  int status = 0;
  const pid_t r = waitFor(pid_, &status, 0);
  pid_ = -1;
  if (r > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    *error = name_ + " ended with " + describeStatus(status);
    return false;
  }
  return true;
}

}  // namespace zk::device
