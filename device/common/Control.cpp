/*
 * Carries requests and replies between two processes as newline-ended text over a Unix stream
 * socket. One side listens and the other connects, both through the same address builder, and the
 * resulting descriptor is wrapped in a Channel. There each request is one joined line, and each
 * reply is a run of prefixed output lines up to a closing status line. Both directions rest on
 * readLine and write, which hide how the stream cuts the bytes up. Bytes read past one line wait
 * in the channel's buffer, so a connection must be read through a single Channel.
 */
#include "common/Control.h"

#include "common/Words.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zk::device {

namespace {

constexpr std::size_t kMaxLine = 1 << 20;  // a line longer than this is not a control line

std::string baseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
std::string dirName(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Fills a socket address for hostPath. A path too long for sun_path goes through
// /proc/self/fd/N/NAME, N being an O_PATH descriptor of its directory, kept open in *dirFd until the
// call that uses the address is done.
bool makeAddress(const std::string& hostPath, sockaddr_un& addr, int& dirFd, std::string* error) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  dirFd = -1;
  std::string usable = hostPath;
  // sun_path holds 108 bytes on Linux and the ending NUL needs one, so 107 characters fit directly
  // and 108 take the detour.
  if (usable.size() >= sizeof addr.sun_path) {
    dirFd = ::open(dirName(hostPath).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
      if (error) *error = "cannot open " + dirName(hostPath) + ": " + std::strerror(errno);
      return false;
    }
    usable = "/proc/self/fd/" + std::to_string(dirFd) + "/" + baseName(hostPath);
    // The detour shortens the directory alone; a long file name can still be too much. dirFd goes
    // back to -1 so that no caller closes it a second time.
    if (usable.size() >= sizeof addr.sun_path) {
      ::close(dirFd);
      dirFd = -1;
      if (error) *error = "socket name too long: " + hostPath;
      return false;
    }
  }
  // The extra byte is the ending NUL, for which the size checks above left room.
  std::memcpy(addr.sun_path, usable.c_str(), usable.size() + 1);
  return true;
}

// A new stream socket with the address of `hostPath`; the caller binds or connects it, then closes
// *dirFd (see makeAddress). -1 on failure, with nothing left open.
int openStreamSocket(const std::string& hostPath, sockaddr_un& addr, int& dirFd, std::string* error) {
  if (!makeAddress(hostPath, addr, dirFd, error)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    // The message is built before the close below, which could change errno.
    if (error) *error = std::string("socket: ") + std::strerror(errno);
    if (dirFd >= 0) ::close(dirFd);
    dirFd = -1;
  }
  return fd;
}

}  // namespace

const std::vector<std::string>& controlWords() {
  static const std::vector<std::string> words = {"info", "settle", "advance", "time", "dump", "libraries", "quit"};
  return words;
}

std::string controlSocketDevicePath(const std::string& hostName) {
  return std::string(kControlDirectory) + "/" + hostName + ".sock";
}

// Takes 1 to 64 characters. With '/' and '.' excluded, a name adds exactly one file name to the
// control directory: "host-1" passes, "Host" and "a/b" do not.
bool isValidHostName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
  }
  return true;
}

// A file already at hostPath makes bind fail, so the path must be free before the call. The
// descriptor returned belongs to the caller.
int listenUnixSocket(const std::string& hostPath, std::string* error) {
  sockaddr_un addr;
  int dirFd;
  const int fd = openStreamSocket(hostPath, addr, dirFd, error);
  if (fd < 0) return -1;
  // The socket file takes its first mode from the umask (process-wide, so it is not changed here);
  // the owner-only directory keeps others out until the mode is narrowed right after.
  const int rc = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  if (dirFd >= 0) ::close(dirFd);
  // The order matters: nobody can connect before listen, and by then the mode is already 0600. The
  // chmod takes the full hostPath, since the length limit applies to socket addresses alone.
  if (rc != 0 || ::chmod(hostPath.c_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
    if (error) *error = "cannot listen at " + hostPath + ": " + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

int connectUnixSocket(const std::string& hostPath, std::string* error) {
  sockaddr_un addr;
  int dirFd;
  const int fd = openStreamSocket(hostPath, addr, dirFd, error);
  if (fd < 0) return -1;
  int rc;
  do {
    rc = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  } while (rc != 0 && errno == EINTR);
  // Kept because closing the directory descriptor may overwrite errno before the message is made.
  const int saved = errno;
  if (dirFd >= 0) ::close(dirFd);
  if (rc != 0) {
    if (error) *error = "cannot connect to " + hostPath + ": " + std::strerror(saved);
    ::close(fd);
    return -1;
  }
  return fd;
}

// The kernel supplies these credentials, not the peer's messages. If they cannot be had, the
// answer is no.
bool peerIsSameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == ::getuid();
}

Channel::~Channel() {
  if (fd_ >= 0) ::close(fd_);
}

// Gives the line without its newline and keeps the rest: after receiving "out a\nok\n", the first
// call returns "out a" and the second returns "ok" without touching the socket. An unfinished line
// at the end of the stream is not returned.
std::optional<std::string> Channel::readLine() {
  while (true) {
    const auto newline = buffer_.find('\n');
    if (newline != std::string::npos) {
      std::string line = buffer_.substr(0, newline);
      buffer_.erase(0, newline + 1);
      return line;
    }
    // Tested just when no newline is buffered, so it stops a peer that never ends its line from
    // growing the buffer without limit.
    if (buffer_.size() > kMaxLine) return std::nullopt;
    char chunk[4096];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

bool Channel::write(std::string_view bytes) {
  while (!bytes.empty()) {
    // send may take part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer into an
    // error return; otherwise SIGPIPE would by default end the process.
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool Channel::sendRequest(const std::vector<std::string>& words) { return write(joinWords(words) + "\n"); }

// A line that does not split gives an empty list, not nullopt, so the caller can answer with an
// error and keep the connection. The text in *malformed, cleared on success, tells this apart from
// a request without words.
std::optional<std::vector<std::string>> Channel::readRequest(std::string* malformed) {
  auto line = readLine();
  if (!line) return std::nullopt;
  SplitResult split = splitWords(*line);
  if (!split.ok()) {
    if (malformed) *malformed = split.error;
    return std::vector<std::string>{};
  }
  if (malformed) malformed->clear();
  return std::move(split.words);
}

bool Channel::sendReply(const Reply& reply) {
  std::string out;
  for (const auto& line : reply.lines) {
    // Text holding newlines is cut so that each piece gets its own prefix: "a\nok" is sent as "out
    // a" and "out ok", and the second cannot be mistaken for the closing line. An empty entry
    // still sends one "out ".
    std::size_t start = 0;
    while (true) {
      const auto newline = line.find('\n', start);
      out += "out ";
      out.append(line, start, newline == std::string::npos ? std::string::npos : newline - start);
      out += '\n';
      if (newline == std::string::npos) break;
      start = newline + 1;
    }
  }
  if (reply.ok) {
    out += "ok\n";
  } else {
    // The error must stay on one line, since the reader stops at it and would take a remainder for
    // the start of the next reply.
    std::string message = reply.error;
    for (char& c : message)
      if (c == '\n') c = ' ';
    out += "error " + message + "\n";
  }
  return write(out);
}

std::optional<Reply> Channel::readReply() {
  Reply reply;
  while (true) {
    auto line = readLine();
    if (!line) return std::nullopt;
    if (line->rfind("out ", 0) == 0) {
      reply.lines.push_back(line->substr(4));
    } else if (*line == "ok") {
      reply.ok = true;
      return reply;
    } else if (line->rfind("error ", 0) == 0 || *line == "error") {
      reply.ok = false;
      // "error " is 6 characters, so "error x" gives "x", while "error" with nothing after it
      // gives "failed" and the caller has a text to show.
      reply.error = line->size() > 6 ? line->substr(6) : "failed";
      return reply;
    } else {
      return std::nullopt;
    }
  }
}

}  // namespace zk::device
