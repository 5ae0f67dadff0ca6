// The main of a test binary whose every test is about the state a process starts with: the classes
// the host has when the tweak starts, what the start-up hooks, once. Run whole, the binary runs
// each of its tests in a new run of itself that holds only that test, as ctest does, and fails
// when any of them fails; asked for one test, it runs it here.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// This binary, by its own path: a shell started for the listing would be /proc/self/exe there.
std::string self() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

bool namesOneTest(const std::string& filter) { return filter.find_first_of("*?:-") == std::string::npos; }

// The tests the filter selects, as gtest lists them: "Suite." lines, then "  Test" lines.
std::vector<std::string> selectedTests(const std::string& filter) {
  std::vector<std::string> names;
  const std::string command = "'" + self() + "' --gtest_list_tests '--gtest_filter=" + filter + "'";
  FILE* list = ::popen(command.c_str(), "r");
  if (!list) return names;
  std::string suite;
  char buf[1024];
  while (std::fgets(buf, sizeof buf, list)) {
    std::string line(buf);
    line = line.substr(0, line.find_first_of("#\n"));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.empty()) continue;
    if (line[0] != ' ') suite = line;
    else names.push_back(suite + line.substr(line.find_first_not_of(' ')));
  }
  ::pclose(list);
  return names;
}

bool passesAlone(const std::string& name) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const std::string filter = "--gtest_filter=" + name;
    const std::string binary = self();
    ::execl(binary.c_str(), binary.c_str(), filter.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int runEachAlone(const std::string& filter) {
  const std::vector<std::string> names = selectedTests(filter);
  std::vector<std::string> failed;
  for (const auto& name : names)
    if (!passesAlone(name)) failed.push_back(name);
  std::printf("[==========] %zu tests, each in a process of its own; %zu failed\n", names.size(), failed.size());
  for (const auto& name : failed) std::printf("[  FAILED  ] %s\n", name.c_str());
  return names.empty() || !failed.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string filter = GTEST_FLAG_GET(filter);
  if (!namesOneTest(filter) && !GTEST_FLAG_GET(list_tests) && GTEST_FLAG_GET(internal_run_death_test).empty())
    return runEachAlone(filter);
  return RUN_ALL_TESTS();
}
