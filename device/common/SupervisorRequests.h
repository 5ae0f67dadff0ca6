// Requests of a host process to the supervisor that must not wait for an answer: the host may be
// in the middle of answering the supervisor itself (a Settings app runs "killall backboardd"
// while the supervisor waits for its reply to a tap), so a request is queued as a file in an
// owner-only directory of the device root and the supervisor performs it when it next lets the
// hosts settle. Requests are words, as a control line: "respring", "stop NAME".
#pragma once

#include <string>
#include <vector>

namespace zk::device {

inline constexpr const char* kRequestsDirectory = "/var/run/zentak-device/requests";

bool queueSupervisorRequest(const std::vector<std::string>& words, std::string* error);
// Every request queued so far, oldest first; each is removed as it is taken. A file that this
// user did not make, or that is no request, is removed unread.
std::vector<std::vector<std::string>> takeSupervisorRequests();
// Forgets what is queued (a new run of the supervisor starts with none).
void clearSupervisorRequests();

}  // namespace zk::device
