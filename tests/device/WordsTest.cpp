/*
 * These tests fix the text format shared by command lines and the control channel: how a line
 * splits into words, how words are quoted so that they split back unchanged, and how durations and
 * numbers are read. The channel tests then send requests and replies through a connected socket
 * pair, and the last one goes through a named socket with a server thread. Quoting is what ties
 * the two halves together, since a request keeps its line breaks only if they are escaped on the
 * way.
 */
#include "common/Control.h"
#include "common/Words.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace zk::device;

namespace {

using Words = std::vector<std::string>;

TEST(Words, SplitsLikeTheScenarioScripts) {
  struct Case {
    const char* line;
    Words words;
  } cases[] = {
      {"boot springboard", {"boot", "springboard"}},
      {"  \tadvance   1s  ", {"advance", "1s"}},
      {"app install ID \"Maps Pro\"", {"app", "install", "ID", "Maps Pro"}},
      {"download start X developer=\"Pell Worth\" item=3", {"download", "start", "X", "developer=Pell Worth", "item=3"}},
      {"expect \"a \\\"b\\\" \\\\ \\n\\t\\x41\\101\\0end\"", {"expect", std::string("a \"b\" \\ \n\tAA\0end", 16)}},
      {"expect \"\"", {"expect", ""}},
      {"# a comment", {}},
      {"notify x # trailing comment", {"notify", "x"}},
      {"artwork=http://host/a#b", {"artwork=http://host/a#b"}},
      {"expect \"# not a comment\"", {"expect", "# not a comment"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    SplitResult r = splitWords(c.line);
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.words, c.words);
  }
}

// Each line breaks one rule: an unclosed quote, an unknown escape, a single hex digit, an octal
// value of 511 that does not fit a byte, and a backslash before the closing quote. No words may be
// returned, so a caller cannot act on half a line.
TEST(Words, MalformedLinesSayWhy) {
  for (const char* line : {"expect \"open", "expect \"bad \\q\"", "expect \"\\x4\"", "expect \"\\777\"", "x \"ends \\"}) {
    SCOPED_TRACE(line);
    SplitResult r = splitWords(line);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.words.empty());
  }
}

TEST(Words, QuotingRoundTrips) {
  const Words words = {"plain", "", "two words", "quote\"d", "back\\slash", "line\nbreak", "#hash", "tab\t",
                       std::string("nul\0x", 5), "\x7f\x01", "caf\xc3\xa9"};
  const std::string line = joinWords(words);
  // The joined text has to stay on one line, because the channel reads a request up to its
  // newline.
  EXPECT_EQ(line.find('\n'), std::string::npos);
  SplitResult r = splitWords(line);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.words, words);
  EXPECT_EQ(quoteWord("plain"), "plain");
  EXPECT_EQ(quoteString("say \"hi\"\n"), "\"say \\\"hi\\\"\\n\"");
}

// Parts add up, so 1m30s is 60 + 30 = 90. A number without a unit is refused, even though 0s is
// accepted.
TEST(Words, Durations) {
  struct Case {
    const char* text;
    std::optional<double> seconds;
  } cases[] = {
      {"500ms", 0.5}, {"1s", 1}, {"2m", 120}, {"1.5h", 5400}, {"1m30s", 90}, {"1d", 86400}, {"0s", 0},
      {"", std::nullopt}, {"5", std::nullopt}, {"s", std::nullopt}, {"1x", std::nullopt}, {"-1s", std::nullopt},
      {"1..5s", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseDuration(c.text), c.seconds);
  }
}

TEST(Words, Numbers) {
  EXPECT_EQ(parseInteger("42"), 42);
  EXPECT_EQ(parseInteger("-7"), -7);
  EXPECT_EQ(parseInteger("+3"), 3);
  EXPECT_EQ(parseInteger("08"), 8);  // decimal, never octal
  // This is one more than the largest signed 64-bit integer: overflow gives no value, not a
  // clamped or wrapped one.
  EXPECT_EQ(parseInteger("9223372036854775808"), std::nullopt);
  EXPECT_EQ(parseInteger("1.0"), std::nullopt);
  EXPECT_EQ(parseInteger(""), std::nullopt);
  EXPECT_EQ(parseReal("0.65"), 0.65);
  EXPECT_EQ(parseReal("1e3"), 1000.0);
  EXPECT_EQ(parseReal("1,5"), std::nullopt);
  EXPECT_EQ(parseReal("abc"), std::nullopt);
}

TEST(Control, RepliesAndRequestsCrossTheChannel) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  Channel a(fds[0]), b(fds[1]);

  // The line break inside the last word must arrive as part of that word and not end the request.
  ASSERT_TRUE(a.sendRequest({"app", "install", "ID", "Two words\nand a line"}));
  std::string malformed;
  auto request = b.readRequest(&malformed);
  ASSERT_TRUE(request);
  EXPECT_EQ(*request, (Words{"app", "install", "ID", "Two words\nand a line"}));

  ASSERT_TRUE(b.sendReply(Reply::success({"first", "second\nthird", "out ok", ""})));
  auto reply = a.readReply();
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->ok);
  // Replies treat line breaks differently from requests: four lines were sent and five arrive, as
  // "second\nthird" is split in two. "out ok" and the empty line show that content resembling the
  // framing, or missing altogether, survives.
  EXPECT_EQ(reply->lines, (Words{"first", "second", "third", "out ok", ""}));

  ASSERT_TRUE(b.sendReply(Reply::failure("no such\nthing")));
  reply = a.readReply();
  ASSERT_TRUE(reply);
  EXPECT_FALSE(reply->ok);
  // An error is a single line, so its line break becomes a space.
  EXPECT_EQ(reply->error, "no such thing");

  ASSERT_TRUE(a.write("bad \"quote\n"));
  request = b.readRequest(&malformed);
  // A malformed line still yields a request, with the reason in malformed, so a reader can tell it
  // from the end of the stream.
  ASSERT_TRUE(request);
  EXPECT_FALSE(malformed.empty());
}

TEST(Control, EndOfStreamIsNoReply) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  Channel a(fds[0]);
  {
    Channel b(fds[1]);
    // The peer sends one output line and closes as its scope ends, without finishing the reply.
    // The partial reply must count as none.
    ASSERT_TRUE(b.write("out partial\n"));
  }
  EXPECT_FALSE(a.readReply());
  EXPECT_FALSE(a.sendRequest({"ping"}));  // the peer has gone: no SIGPIPE, just false
}

TEST(Control, SocketsWorkUnderLongDirectoriesAndAreOwnerOnly) {
  namespace fs = std::filesystem;
  // mkdtemp writes the final name into this array, so it cannot be a string literal.
  char tmpl[] = "/tmp/zk-control-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  std::string dir = std::string(tmpl) + "/" + std::string(60, 'd') + "/" + std::string(60, 'e');
  fs::create_directories(dir);
  const std::string path = dir + "/springboard.sock";
  // A Unix socket address holds 108 bytes of path on Linux; the two 60-character directories make
  // sure this path is longer.
  ASSERT_GT(path.size(), 108u);

  std::string error;
  const int listener = listenUnixSocket(path, &error);
  ASSERT_GE(listener, 0) << error;
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // The socket is already listening when the thread starts, so the client can connect whether or
  // not accept has been reached.
  std::thread server([&] {
    const int fd = ::accept(listener, nullptr, nullptr);
    Channel c(fd);
    EXPECT_TRUE(peerIsSameUser(fd));
    auto req = c.readRequest(nullptr);
    c.sendReply(Reply::success({req ? (*req)[0] : "?"}));
  });
  const int fd = connectUnixSocket(path, &error);
  ASSERT_GE(fd, 0) << error;
  Channel client(fd);
  ASSERT_TRUE(client.sendRequest({"hello"}));
  auto reply = client.readReply();
  // The thread is joined before the reply is asserted: a failed ASSERT returns at once, and
  // destroying a thread that is still joinable ends the process.
  server.join();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->lines, Words{"hello"});
  ::close(listener);
  fs::remove_all(tmpl);
}

}  // namespace
