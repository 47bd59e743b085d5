// The dev server's guard against clients that trickle: a connection must deliver each whole
// request within a deadline of being opened, or of its last answer, however slowly its bytes
// come; one that doesn't is shut down, which frees the thread that serves it. Because the
// deadline runs from the last answer, it also limits how long a kept-alive connection may sit
// idle. A connection with a whole request head waiting unread (queued for a thread while the
// server is busy) is left alone. The time a handler takes to answer never counts (the delay fault holds answers on
// purpose). The HTTP library gives no per-request deadline and never shows its connections'
// sockets, so a watch thread finds them among the process's open descriptors: the TCP
// sockets whose local port is the server's and that have a peer. Linux only (/proc).
// Depends on: POSIX sockets, the standard library.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace devserver {

class ConnectionGuard {
 public:
  using Clock = std::chrono::steady_clock;
  // `onDrop` gets one line per connection shut down (for the server's log).
  ConnectionGuard(std::chrono::milliseconds requestDeadline, std::function<void(const std::string&)> onDrop);
  ~ConnectionGuard();
  ConnectionGuard(const ConnectionGuard&) = delete;
  ConnectionGuard& operator=(const ConnectionGuard&) = delete;

  // Watches the connections of the server listening on `port` until Stop().
  void Start(int port);
  void Stop();

  // The handlers' marks, by the peer's port: a request has been read whole and is being
  // answered; its answer has gone out, so the next request's deadline starts now.
  void Answering(int peerPort);
  void Answered(int peerPort);

 private:
  struct Connection {
    int fd = -1;
    Clock::time_point since;  // opened, or last answered
    bool answering = false;
  };

  void Watch();
  // One look over the open descriptors: new connections are added, gone ones removed, and
  // those past their deadline shut down.
  void Sweep(Clock::time_point now);

  const std::chrono::milliseconds deadline_;
  const std::function<void(const std::string&)> onDrop_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = true;
  std::map<int, Connection> connections_;                  // by the peer's port
  std::vector<char> peek_ = std::vector<char>(64 * 1024);  // the watch thread's look at unread bytes
  std::thread watcher_;
};

}  // namespace devserver
