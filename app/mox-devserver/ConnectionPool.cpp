// Thread-per-connection handling with a bound.
#include "ConnectionPool.h"

#include <chrono>
#include <thread>

namespace devserver {

namespace {
// A thread with nothing to do for this long ends.
constexpr auto kIdleThreadLife = std::chrono::seconds(2);
}  // namespace

void ConnectionPool::enqueue(std::function<void()> connection) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(connection));
  if (idle_ > 0) {
    work_.notify_one();
  } else if (threads_ < maxThreads_) {
    ++threads_;
    std::thread([this] { Work(); }).detach();
  }
}

void ConnectionPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (queue_.empty()) {
      if (shutdown_) break;
      ++idle_;
      const bool woken = work_.wait_for(lock, kIdleThreadLife, [this] { return !queue_.empty() || shutdown_; });
      --idle_;
      if (!woken) break;
      continue;
    }
    std::function<void()> connection = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    connection();  // serves the connection's requests and closes it
    lock.lock();
  }
  --threads_;
  finished_.notify_all();
}

void ConnectionPool::shutdown() {
  std::unique_lock lock(mutex_);
  shutdown_ = true;
  work_.notify_all();
  // Connections still queued need a thread to be closed.
  while (!queue_.empty() && threads_ == 0) {
    ++threads_;
    std::thread([this] { Work(); }).detach();
  }
  finished_.wait(lock, [this] { return threads_ == 0; });
}

}  // namespace devserver
