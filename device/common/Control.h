// The control channel between the supervisor and a host process: a Unix stream socket, owner-only,
// under the device root. One request is one line of words (written as on a scenario line, so a word
// never holds a raw newline); the reply is zero or more lines "out TEXT", closed by "ok" or by
// "error MESSAGE".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk::device {

// Control words of the channel, answered by the host process itself:
//   info                 name=, bundle=, executable=, home-screen=yes|no, commands=w1,w2
//   settle               deliver the device-wide notifications received, run the main queue
//                        until idle, repeat while anything ran; answers ran=yes|no
//   advance SECONDS      (virtual time) run the main run loop that far ahead, then settle
//   time set SECONDS     (virtual time) set the clock, seconds since 2001-01-01 00:00:00 UTC
//   time zone NAME       set the process's default time zone
//   dump                 the host app's dump lines
//   libraries            one line per library the loader considered
//   quit                 the host app stops and the process ends after the answer
// Any other request goes to the host app's handleCommand, words as they are.
const std::vector<std::string>& controlWords();

// The device path of a host's control socket, in an owner-only directory.
inline constexpr const char* kControlDirectory = "/var/run/zentak-device";
std::string controlSocketDevicePath(const std::string& hostName);
// Makes the control directory of the device root (owner-only) when missing; answers its host path,
// or nullopt with *error set. (Defined with the file helpers, in Files.cpp.)
std::optional<std::string> makeControlDirectory(std::string* error);
// Whether a name can be a host's name (lower-case letters, digits, '-' and '_').
bool isValidHostName(const std::string& name);

struct Reply {
  bool ok = true;
  std::vector<std::string> lines;  // output, one entry per line
  std::string error;               // when !ok

  static Reply success(std::vector<std::string> lines = {}) { return {true, std::move(lines), {}}; }
  static Reply failure(std::string message) { return {false, {}, std::move(message)}; }
};

// Listens at hostPath (its directory must exist and should be owner-only); the socket file is
// made owner-only. A path longer than a socket address allows is reached through the directory's
// descriptor. Answers the descriptor, or -1 with *error set.
int listenUnixSocket(const std::string& hostPath, std::string* error);
int connectUnixSocket(const std::string& hostPath, std::string* error);
// Whether the process at the other end runs as this process's user.
bool peerIsSameUser(int fd);

// One end of a control connection; owns the descriptor.
class Channel {
 public:
  explicit Channel(int fd) : fd_(fd) {}
  ~Channel();
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  int fd() const { return fd_; }
  std::optional<std::string> readLine();  // nullopt at the end of the stream or on an error
  bool write(std::string_view bytes);

  bool sendRequest(const std::vector<std::string>& words);
  // nullopt at the end of the stream; a malformed request comes back as a failure text.
  std::optional<std::vector<std::string>> readRequest(std::string* malformed);
  bool sendReply(const Reply& reply);
  std::optional<Reply> readReply();  // nullopt when the stream ended or was not a reply

 private:
  int fd_;
  std::string buffer_;
};

}  // namespace zk::device
