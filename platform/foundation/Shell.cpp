#include "foundation/Shell.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// The real shell, /bin/sh -c as the C library runs it.
class RealShell : public ShellRunner {
 public:
  int system(const std::string& command) override {
    const int status = std::system(command.c_str());
    return decode(status);
  }

  std::optional<std::string> readOutput(const std::string& command) override {
    FILE* pipe = ::popen(command.c_str(), "re");
    if (pipe == nullptr) return std::nullopt;
    std::string text;
    char buffer[1024];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    const int status = ::pclose(pipe);
    if (decode(status) != 0) return std::nullopt;
    return text;
  }

 private:
  // The command's exit status; a command killed by a signal answers 128 plus the signal, as the
  // shell reports it; one that could not be started, -1.
  static int decode(int status) {
    if (status == -1) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
  }
};

struct Runners {
  std::mutex lock;
  std::shared_ptr<ShellRunner> current = std::make_shared<RealShell>();
  // Replaced runners stay alive: shell() hands out a reference that a caller may still use.
  std::vector<std::shared_ptr<ShellRunner>> retired;
};

Runners& runners() {
  static auto* r = new Runners;
  return *r;
}

}  // namespace

ShellRunner& shell() {
  Runners& r = runners();
  std::lock_guard guard(r.lock);
  return *r.current;
}

void setShellRunner(std::shared_ptr<ShellRunner> runner) {
  Runners& r = runners();
  std::lock_guard guard(r.lock);
  r.retired.push_back(std::move(r.current));
  r.current = runner ? std::move(runner) : std::make_shared<RealShell>();
}
