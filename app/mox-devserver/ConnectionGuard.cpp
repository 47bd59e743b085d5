// Request deadlines for the dev server's connections, enforced by a watch thread.
#include "ConnectionGuard.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <netinet/in.h>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace devserver {

namespace {

// The port of a socket address; 0 for anything that isn't IPv4 or IPv6.
int PortOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return 0;
}

// The peer's port when `fd` is a connected socket of the server on `port`; 0 otherwise.
int PeerPortOf(int fd, int port) {
  sockaddr_storage local{};
  socklen_t length = sizeof local;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || PortOf(local) != port) return 0;
  sockaddr_storage peer{};
  length = sizeof peer;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return 0;  // the listening socket
  return PortOf(peer);
}

// True when a whole request head is waiting unread on `fd`: a connection that is still
// queued for a thread (nothing of it read yet), or whose next request has just come in. It is
// not trickling, and waiting for a thread is not its fault.
bool HeadWaiting(int fd, std::vector<char>& buffer) {
  const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), MSG_PEEK | MSG_DONTWAIT);
  return n > 0 && std::string_view(buffer.data(), static_cast<size_t>(n)).find("\r\n\r\n") != std::string_view::npos;
}

}  // namespace

ConnectionGuard::ConnectionGuard(std::chrono::milliseconds requestDeadline,
                                 std::function<void(const std::string&)> onDrop)
    : deadline_(std::max(requestDeadline, std::chrono::milliseconds(1))), onDrop_(std::move(onDrop)) {}

ConnectionGuard::~ConnectionGuard() { Stop(); }

void ConnectionGuard::Start(int port) {
  std::lock_guard lock(mutex_);
  if (!stop_) return;
  port_ = port;
  stop_ = false;
  watcher_ = std::thread([this] { Watch(); });
}

void ConnectionGuard::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (watcher_.joinable()) watcher_.join();
}

void ConnectionGuard::Answering(int peerPort) {
  std::lock_guard lock(mutex_);
  connections_[peerPort].answering = true;
}

void ConnectionGuard::Answered(int peerPort) {
  std::lock_guard lock(mutex_);
  Connection& c = connections_[peerPort];
  c.answering = false;
  c.since = Clock::now();
}

void ConnectionGuard::Watch() {
  // Looks often enough that a connection outlives its deadline by a quarter of it at most.
  const auto tick = std::clamp(deadline_ / 4, std::chrono::milliseconds(5), std::chrono::milliseconds(100));
  std::unique_lock lock(mutex_);
  while (!stop_) {
    lock.unlock();
    Sweep(Clock::now());
    lock.lock();
    wake_.wait_for(lock, tick, [this] { return stop_; });
  }
}

void ConnectionGuard::Sweep(Clock::time_point now) {
  // The server's connections as they stand: peer port -> descriptor.
  std::map<int, int> open;
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    const int own = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
      char* end = nullptr;
      const long fd = std::strtol(entry->d_name, &end, 10);
      if (end == entry->d_name || *end != '\0' || fd == own) continue;
      if (const int peer = PeerPortOf(static_cast<int>(fd), port_)) open[peer] = static_cast<int>(fd);
    }
    ::closedir(dir);
  }

  std::vector<std::pair<int, int>> late;  // (descriptor, peer port)
  {
    std::lock_guard lock(mutex_);
    for (auto it = connections_.begin(); it != connections_.end();) {
      if (!open.contains(it->first)) {
        it = connections_.erase(it);  // closed
        continue;
      }
      ++it;
    }
    for (const auto& [peer, fd] : open) {
      auto [it, added] = connections_.try_emplace(peer);
      Connection& c = it->second;
      if (added || (c.fd >= 0 && c.fd != fd)) {  // new, or a new connection from a port used before
        const bool answering = !added && c.answering;
        c = Connection{fd, now, answering};
      }
      if (c.fd < 0) {  // marked by a handler before this look found it
        c.fd = fd;
        if (c.since == Clock::time_point()) c.since = now;
      }
      if (!c.answering && now - c.since > deadline_) late.emplace_back(fd, peer);
    }
  }
  for (const auto& [fd, peer] : late) {
    // The descriptor may have been closed and reused since the look above: only the same
    // connection is shut down. Shutting it down ends the server thread's wait on it; the
    // thread then closes it as usual.
    if (PeerPortOf(fd, port_) != peer || HeadWaiting(fd, peek_)) continue;
    ::shutdown(fd, SHUT_RDWR);
    {
      std::lock_guard lock(mutex_);
      connections_.erase(peer);
    }
    if (onDrop_)
      onDrop_("dropped the connection from port " + std::to_string(peer) + ": no whole request within " +
              std::to_string(deadline_.count()) + " ms");
  }
}

}  // namespace devserver
