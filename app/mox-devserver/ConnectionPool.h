// The dev server's connection handling: every connection gets a thread of its own, up to a
// bound, so that clients that stall (half a request, an idle keep-alive connection) hold only
// their own thread until the server's read time-out drops them, while everyone else is
// answered at once. Past the bound, connections wait in order for the next free thread.
// Threads that find no work for a while end, so an idle server holds none. Depends on:
// cpp-httplib's task queue interface.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace devserver {

class ConnectionPool final : public httplib::TaskQueue {
 public:
  explicit ConnectionPool(size_t maxThreads) : maxThreads_(maxThreads < 1 ? 1 : maxThreads) {}
  ~ConnectionPool() override { shutdown(); }
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;

  void enqueue(std::function<void()> connection) override;
  // Lets every queued connection run to its end, then returns once no thread is left.
  void shutdown() override;

 private:
  void Work();

  const size_t maxThreads_;
  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable finished_;
  std::deque<std::function<void()>> queue_;
  size_t threads_ = 0;
  size_t idle_ = 0;
  bool shutdown_ = false;
};

}  // namespace devserver
