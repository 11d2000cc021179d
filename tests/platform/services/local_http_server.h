/*
 * Accepts connections on a port picked by the system and passes each to a worker, which reads one
 * request, records it, looks up its route, waits out the delay and sends the answer. Routes,
 * recorded requests, the worker list and the stop flag share one mutex, so tests can change routes
 * or read requests while the server runs. Shutdown has a fixed order: set the flag, wake sleepers,
 * join the acceptor, then join the workers.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests: canned answers by path, optional delays,
// request counting. One thread accepts; each connection gets its own thread; the
// destructor wakes every delay and joins all threads. Answers close the connection.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace bv::test {

// Usable as soon as the constructor returns, since the socket is already listening by then. Paths
// without a route are answered with 404.
class LocalHttpServer {
 public:
  struct Response {
    int status = 200;
    std::string reason;  // derived from the status when empty
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::chrono::milliseconds delay{0};  // before anything is sent
    bool omitContentLength = false;      // body ends when the connection closes
  };

  struct Request {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names lower case
    std::string body;
  };

  LocalHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("socket failed");
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, so several servers can run side by side. The
    // number is read back with getsockname below.
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0) {
      ::close(listener_);
      throw std::runtime_error("bind/listen failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because the loop uses listener_ without a lock and needs it bound and
    // listening.
    acceptor_ = std::thread([this] { acceptLoop(); });
  }

  ~LocalHttpServer() {
    {
      // Set under the mutex so a worker cannot test the flag, miss the notification and then sleep
      // through its whole delay.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    // The acceptor goes first because it alone adds to workers_. Once it has ended, the list can
    // be walked without the lock.
    acceptor_.join();
    for (auto& worker : workers_) worker.join();
    ::close(listener_);
  }

  // Running threads hold a pointer to this object, so it can't be copied.
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Replaces an earlier answer for the same path. A worker copies its answer at lookup, so a
  // request already being delayed keeps the old one.
  void route(const std::string& path, Response response) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(response);
  }

  std::string url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }
  int port() const { return port_; }

  // Compares the whole request target, so a query string makes it a different path.
  int requestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const auto& request : requests_) count += request.path == path ? 1 : 0;
    return count;
  }
  // Returns a copy, which stays valid while workers go on appending.
  std::vector<Request> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  // Supplies the text of the status line, which clients may show in their error messages. Codes
  // not listed get the placeholder "Status".
  static std::string reasonFor(int status) {
    switch (status) {
      case 200: return "OK";
      case 204: return "No Content";
      case 301: return "Moved Permanently";
      case 302: return "Found";
      case 400: return "Bad Request";
      case 404: return "Not Found";
      case 429: return "Too Many Requests";
      case 500: return "Internal Server Error";
      case 503: return "Service Unavailable";
      default: return "Status";
    }
  }

  void acceptLoop() {
    for (;;) {
      {
        // Held only for this check: a lock kept during poll would block route() and the workers.
        std::lock_guard lock(mutex_);
        if (stopping_) return;
      }
      pollfd waiting{listener_, POLLIN, 0};
      // Waits at most 20 ms, so a stop request is noticed soon even when nobody connects. Timeouts
      // and errors both lead back to the flag check.
      if (::poll(&waiting, 1, 20) <= 0) continue;
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      std::lock_guard lock(mutex_);
      workers_.emplace_back([this, client] { serve(client); });
    }
  }

  // Reads one request; false when the client went away first.
  bool readRequest(int client, Request& request) {
    std::string data;
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    // TCP may deliver the head in pieces, so the collected data is searched again after each read
    // until the blank line turns up.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) return false;
      data.append(buffer, static_cast<std::size_t>(got));
    }
    const std::string head = data.substr(0, headerEnd);
    std::size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    const std::size_t space1 = first.find(' ');
    // For "GET /hello HTTP/1.1" the spaces are at 3 and 10, so the path starts at 4 and is 10 - 3
    // - 1 = 6 characters long.
    const std::size_t space2 = first.find(' ', space1 + 1);
    request.method = first.substr(0, space1);
    request.path = first.substr(space1 + 1, space2 - space1 - 1);
    // lineEnd points at the line break before the next header. The head was cut before its blank
    // line, so the last header has no break after it: next becomes npos and the loop ends.
    while (lineEnd != std::string::npos && lineEnd < head.size()) {
      const std::size_t next = head.find("\r\n", lineEnd + 2);
      const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
      if (const std::size_t colon = line.find(':'); colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::size_t valueStart = colon + 1;
        while (valueStart < line.size() && line[valueStart] == ' ') ++valueStart;
        // A repeated header keeps its last value.
        request.headers[name] = line.substr(valueStart);
      }
      lineEnd = next;
    }
    std::size_t length = 0;
    if (const auto found = request.headers.find("content-length"); found != request.headers.end()) {
      length = std::stoul(found->second);
    }
    // The last read may have gone past the 4-byte blank line, and those bytes already belong to
    // the body.
    request.body = data.substr(headerEnd + 4);
    // Without a Content-Length the length is 0, and the body is just what arrived along with the
    // head.
    while (request.body.size() < length) {
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) return false;
      request.body.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  }

  void serve(int client) {
    Request request;
    if (!readRequest(client, request)) {
      ::close(client);
      return;
    }
    Response response;
    {
      std::unique_lock lock(mutex_);
      // Recorded before the delay, so a request shows up even if the client gives up waiting for
      // its answer.
      requests_.push_back(request);
      const auto found = routes_.find(request.path);
      if (found != routes_.end()) {
        response = found->second;
      } else {
        response.status = 404;
        response.body = "no route";
      }
      // wait_for releases the mutex while it sleeps, so other connections go on being served. It
      // returns true only when the server is stopping, and then the connection closes without an
      // answer; a delay that runs out goes on to send.
      if (response.delay.count() > 0 && wake_.wait_for(lock, response.delay, [this] { return stopping_; })) {
        ::close(client);
        return;
      }
    }
    std::string text = "HTTP/1.1 " + std::to_string(response.status) + " " +
                       (response.reason.empty() ? reasonFor(response.status) : response.reason) + "\r\n";
    if (!response.omitContentLength) text += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    text += "Connection: close\r\n";
    for (const auto& [name, value] : response.headers) text += name + ": " + value + "\r\n";
    text += "\r\n";
    text += response.body;
    std::size_t sent = 0;
    while (sent < text.size()) {
      // send may take only part of the text, hence the offset. MSG_NOSIGNAL turns a closed
      // connection into an error return, where SIGPIPE would end the test process.
      const ssize_t put = ::send(client, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
      if (put <= 0) break;  // the client stopped reading (a size cap, a timeout)
      sent += static_cast<std::size_t>(put);
    }
    ::shutdown(client, SHUT_WR);
    ::close(client);
  }

  int listener_ = -1;
  int port_ = 0;
  // Guards stopping_, routes_, requests_ and, while the acceptor runs, workers_. Mutable so that
  // the const readers can lock it.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::map<std::string, Response> routes_;
  std::vector<Request> requests_;
  std::thread acceptor_;
  std::vector<std::thread> workers_;
};

// A loopback port with nothing listening: connecting to it is refused.
inline int closedLoopbackPort() {
  // Bound to get a free port number but never set to listen, then closed.
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
}

}  // namespace bv::test
