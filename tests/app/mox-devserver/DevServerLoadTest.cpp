// mox-devserver under hostile load: clients that send half a request and then nothing, clients
// that trickle a request a byte at a time, and many concurrent requests on fresh and
// kept-alive connections. Every request is answered, stalled clients are dropped after the
// read time-out, trickling ones after the request deadline, and the server's memory stays flat.
#include "tests/support/DevServerProcess.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kDebugSecret = "DebugSecretKey1234";
constexpr const char* kReleaseSecret = "ReleaseKey123456";

int PortOf(const std::string& url) { return std::atoi(url.substr(url.rfind(':') + 1).c_str()); }

// A loopback connection whose reads give up after `guardSeconds` (a guard against a hang, not
// a timing check).
int Connect(int port, int guardSeconds = 30) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  timeval tv{guardSeconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Reads one answer to GET /health (its body is a fixed, short JSON text); true when it is a 200.
bool ReadHealthAnswer(int fd) {
  std::string got;
  char buf[4096];
  while (got.find("\"msg\":\"ok\"") == std::string::npos) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    got.append(buf, static_cast<size_t>(n));
  }
  return got.rfind("HTTP/1.1 200", 0) == 0;
}

// `count` requests, `perConnection` on each kept-alive connection; returns how many were answered.
int Requests(int port, int count, int perConnection) {
  int answered = 0;
  for (int done = 0; done < count;) {
    const int fd = Connect(port);
    if (fd < 0) return answered;
    for (int i = 0; i < perConnection && done < count; ++i, ++done) {
      const bool last = i + 1 == perConnection || done + 1 == count;
      if (!SendAll(fd, std::string("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n") +
                           (last ? "Connection: close\r\n" : "") + "\r\n") ||
          !ReadHealthAnswer(fd))
        break;
      ++answered;
    }
    ::close(fd);
  }
  return answered;
}

// True when the server ends the connection (whatever it writes first); false when the guard
// of the read runs out first.
bool ClosedByServer(int fd) {
  char buf[512];
  for (;;) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n > 0) continue;
    return n == 0 || errno == ECONNRESET;
  }
}

long ResidentKb(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

}  // namespace

TEST(DevServerLoad, StalledClientsDoNotStopAnswersAndMemoryStaysFlat) {
  // Small allocator quarantines (the sanitizer's hold freed memory, per thread too), so that
  // resident memory shows what the server itself keeps.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string previousAsan = asan ? asan : "";
  setenv("ASAN_OPTIONS",
         (previousAsan + (previousAsan.empty() ? "" : ":") + "quarantine_size_mb=4:thread_local_quarantine_size_kb=16")
             .c_str(),
         1);
  testsupport::DevServerProcess server;
  const bool started = server.Start(kDebugSecret, kReleaseSecret, {"--read-timeout-ms", "1000"});
  if (asan)
    setenv("ASAN_OPTIONS", previousAsan.c_str(), 1);
  else
    unsetenv("ASAN_OPTIONS");
  ASSERT_TRUE(started) << server.Error();
  const int port = PortOf(server.Url());

  constexpr int kStalled = 120, kThreads = 8, kPerThread = 60;
  long residentAfterFirst = 0;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Clients that send half a request and then nothing.
    std::vector<int> stalled;
    for (int i = 0; i < kStalled; ++i) {
      const int fd = Connect(port);
      ASSERT_GE(fd, 0);
      ASSERT_TRUE(SendAll(fd, "POST /vextra-webapi-sdk/api/doCommonUserInfo HTTP/1.1\r\nHost: x\r\nContent-Le"));
      stalled.push_back(fd);
    }
    // Meanwhile, requests from several threads: one per connection and several per kept-alive one.
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < kThreads; ++t)
      clients.emplace_back([&, t] { answered += Requests(port, kPerThread, t % 2 == 0 ? 1 : 10); });
    for (auto& c : clients) c.join();
    EXPECT_EQ(answered.load(), kThreads * kPerThread) << "every request is answered";
    // The stalled clients are dropped by the server: their reads end.
    int dropped = 0;
    for (int fd : stalled) {
      dropped += ClosedByServer(fd);
      ::close(fd);
    }
    EXPECT_EQ(dropped, kStalled);
    if (round == 0) residentAfterFirst = ResidentKb(server.Pid());
  }
  const long residentAfterLast = ResidentKb(server.Pid());
  ASSERT_GT(residentAfterFirst, 0);
  EXPECT_LT(residentAfterLast - residentAfterFirst, 16 * 1024)
      << "resident memory after the first round " << residentAfterFirst << " kB, after the last " << residentAfterLast
      << " kB";
}

TEST(DevServerLoad, TricklingClientsLeavePlainRequestsAnsweredWithinASecond) {
  // Fewer threads than tricklers, so that without a request deadline they hold every thread
  // for as long as they trickle, and plain requests wait for ever.
  testsupport::DevServerProcess server;
  ASSERT_TRUE(server.Start(kDebugSecret, kReleaseSecret,
                           {"--max-connections", "64", "--request-deadline-ms", "300", "--read-timeout-ms", "5000"}))
      << server.Error();
  const int port = PortOf(server.Url());

  constexpr int kTricklers = 300;
  std::atomic<bool> done{false};
  std::atomic<int> dropped{0};
  // One thread keeps 300 connections trickling: a byte of a never-ending header every 50 ms
  // each, well inside the read time-out, and a fresh connection for every one dropped.
  std::thread tricklers([&] {
    std::vector<int> fds(kTricklers, -1);
    auto open = [&](int& fd) {
      fd = Connect(port);
      if (fd >= 0 && !SendAll(fd, "POST /vextra-webapi-sdk/api/doCommonUserInfo HTTP/1.1\r\nX-Pad: ")) {
        ::close(fd);
        fd = -1;
      }
    };
    for (int& fd : fds) open(fd);
    while (!done) {
      for (int& fd : fds) {
        if (fd < 0) {
          open(fd);
          continue;
        }
        pollfd p{fd, POLLIN, 0};
        const bool closed = ::poll(&p, 1, 0) > 0 || ::send(fd, "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0;
        if (closed) {
          ++dropped;
          ::close(fd);
          fd = -1;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (int fd : fds)
      if (fd >= 0) ::close(fd);
  });

  // Meanwhile plain requests, one after another for two seconds: each is answered within a
  // second (a read guard of one second; the answer itself takes a millisecond).
  int answered = 0, asked = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < end) {
    ++asked;
    const int fd = Connect(port, 1);
    ASSERT_GE(fd, 0);
    if (SendAll(fd, "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n") && ReadHealthAnswer(fd))
      ++answered;
    ::close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  done = true;
  tricklers.join();
  EXPECT_EQ(answered, asked) << "plain requests answered within a second";
  EXPECT_GE(dropped.load(), kTricklers) << "every trickling client is dropped at its deadline";
  EXPECT_NE(server.Log().find("no whole request within 300 ms"), std::string::npos);
}
