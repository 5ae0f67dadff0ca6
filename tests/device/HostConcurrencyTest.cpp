// A host in real time: its main run loop runs by itself while a control thread takes requests
// and hands each to the main queue; global-queue work hands results back to the main thread.
#include "host/HostProcess.h"

#include "FakeHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace zk::device;
namespace fs = std::filesystem;

ZK_REGISTER_HOST_APP("fakehost", FakeHostApp)

namespace {

TEST(HostConcurrency, RequestsReachTheMainThreadWhileItsRunLoopRuns) {
  char tmpl[] = "/tmp/zk-host-rt-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  HostOptions o;
  o.root = tmpl;
  o.hostName = "fakehost";
  HostProcess host(o);
  std::string error;
  ASSERT_TRUE(host.start(&error)) << error;

  std::string lastDump;
  bool quitAnswered = false;
  std::thread client([&] {
    std::string connectError;
    const int fd = connectUnixSocket(host.socketPath(), &connectError);
    if (fd < 0) {
      ADD_FAILURE() << connectError;
      std::abort();  // nothing else could end the host's serve()
    }
    Channel channel(fd);
    auto ask = [&](std::vector<std::string> words) {
      channel.sendRequest(words);
      return channel.readReply().value_or(Reply::failure("no answer"));
    };
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ask({"fake", "later"}).ok);
    // The hand-backs run on the main loop on their own time; ask until all three have.
    for (int i = 0; i < 200000; ++i) {
      Reply r = ask({"dump"});
      if (!r.ok || r.lines.empty()) break;
      lastDump = r.lines.back();
      if (lastDump.find("handed=3") != std::string::npos) break;
    }
    EXPECT_TRUE(ask({"settle"}).ok);
    EXPECT_FALSE(ask({"advance", "1"}).ok);  // real time is not advanced by request
    quitAnswered = ask({"quit"}).ok;
  });
  host.serve();
  client.join();
  EXPECT_NE(lastDump.find("handed=3"), std::string::npos) << lastDump;
  EXPECT_TRUE(quitAnswered);
  fs::remove_all(tmpl);
}

}  // namespace
