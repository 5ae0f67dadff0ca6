// The web of the simulated device. There is no network: an http(s) address answers only when a
// scenario has served a file at it (`web serve URL FILE`), and then with that file's bytes, for
// every host. The served files are copies kept in the device root with an index of addresses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zk::device {

inline constexpr const char* kWebDirectory = "/var/run/zentak-device/web";

// The address as the index keys it: scheme and authority in lower case, without the fragment (a
// client never sends it); nullopt for anything but a well-formed http or https URL with a host.
std::optional<std::string> webAddress(const std::string& url);

// Copies the machine file `hostFile` to the device and serves it at `url`, replacing what was
// served there. False with *error when the address or the file will not do.
bool serveWebFile(const std::string& url, const std::string& hostFile, std::string* error);
// False with *error when nothing is served at `url`.
bool removeWebFile(const std::string& url, std::string* error);
// Forgets everything served (a new run of the supervisor starts with an empty web).
void clearWeb();

// What a host reads at `url`: the served bytes of an http(s) address, the device file of a file:
// URL; nullopt for anything else, as for an address no server answers.
std::optional<std::vector<std::uint8_t>> readDeviceURL(const std::string& url);

}  // namespace zk::device
