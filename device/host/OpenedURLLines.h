// The URLs a host's process opened since its last dump, one line each:
//   opened-url URL
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zk::device {

class OpenedURLLines {
 public:
  // What was opened before the host started is not the host's to show.
  void skipOpenedSoFar();
  std::vector<std::string> take();

 private:
  std::size_t dumped_ = 0;
};

}  // namespace zk::device
