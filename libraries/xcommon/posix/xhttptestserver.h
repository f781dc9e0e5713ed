/*
 * The constructor opens the listening socket and starts a thread that takes one connection at a
 * time, reads the whole request, records it and sends the scripted answer. The test reads the
 * record through accessors that share a mutex with that thread. Waits for input are cut into short
 * polls, so the destructor's stop flag ends the thread soon.
 */
#pragma once
// A one-thread HTTP server on 127.0.0.1 for the tests of the HTTP code. It
// answers every request in one scripted way and records the last request.

#include <arpa/inet.h>
#include <atomic>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

class XHttpTestServer {
 public:
  enum Mode {
    kOK,        // 200 with the body
    kNotFound,  // 404 with the body as an error page
    kDropped,   // 200 announcing more bytes than are sent, then the connection closes
    kSilent     // accepts the request and never answers
  };

  XHttpTestServer(Mode mode, std::string body) : mode_(mode), body_(std::move(body)) {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reads back for URL.
    addr.sin_port = 0;
    bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    listen(listen_, 8);
    socklen_t len = sizeof(addr);
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, when the socket already listens, so a client can connect as soon as the
    // constructor returns. By now the members declared after thread_ exist too.
    thread_ = std::thread([this] { Serve(); });
  }

  // The thread must have ended before the socket it polls is closed.
  ~XHttpTestServer() {
    stop_ = true;
    thread_.join();
    close(listen_);
  }

  std::string URL(std::string const& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::string Method() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return request_.substr(0, request_.find(' '));
  }
  std::string Body() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requestBody_;
  }
  // The value of a request header of the last request ("" when absent).
  std::string Header(std::string const& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The leading line break ties the name to the start of a line, so it cannot match inside
    // another header's value. Upper and lower case count.
    std::string key = "\r\n" + name + ": ";
    size_t at = request_.find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    return request_.substr(at, request_.find("\r\n", at) - at);
  }

 private:
  bool WaitReadable(int fd) {
    while (!stop_) {
      // Wakes every 20 ms to look at the stop flag.
      pollfd p = {fd, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }

  void Serve() {
    while (WaitReadable(listen_)) {
      int conn = accept(listen_, nullptr, nullptr);
      if (conn < 0) continue;
      Handle(conn);
      close(conn);
    }
  }

  void Handle(int conn) {
    std::string in;
    size_t headerEnd;
    // A request may arrive in several pieces; bytes read beyond the blank line already belong to
    // the body.
    while ((headerEnd = in.find("\r\n\r\n")) == std::string::npos) {
      if (!WaitReadable(conn)) return;
      char buf[4096];
      ssize_t n = recv(conn, buf, sizeof(buf), 0);
      if (n <= 0) return;
      in.append(buf, static_cast<size_t>(n));
    }
    size_t length = 0;
    size_t at = in.find("Content-Length: ");
    // 16 is the length of "Content-Length: ". A match after headerEnd lies in the body and is
    // ignored.
    if (at != std::string::npos && at < headerEnd) length = std::stoul(in.substr(at + 16));
    while (in.size() < headerEnd + 4 + length) {
      if (!WaitReadable(conn)) return;
      char buf[4096];
      ssize_t n = recv(conn, buf, sizeof(buf), 0);
      // A body that ends early is still recorded, unlike a broken header.
      if (n <= 0) break;
      in.append(buf, static_cast<size_t>(n));
    }
    {
      // Recorded before the answer goes out, so a client that has its answer finds its own request
      // here. The block frees the lock before the send or the silent wait.
      std::lock_guard<std::mutex> lock(mutex_);
      // The 2 extra bytes keep the last header's line break, which Header needs to find the end of
      // its value.
      request_ = in.substr(0, headerEnd + 2);
      requestBody_ = in.substr(headerEnd + 4);
    }
    std::string out;
    switch (mode_) {
      case kOK:
        out = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_.size()) +
              "\r\nConnection: close\r\n\r\n" + body_;
        break;
      case kNotFound:
        out = "HTTP/1.1 404 Not Found\r\nContent-Length: " + std::to_string(body_.size()) +
              "\r\nConnection: close\r\n\r\n" + body_;
        break;
      case kDropped:
        // For "new body" 108 bytes are announced and 8 sent, so the client sees the connection
        // close too early.
        out = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_.size() + 100) +
              "\r\nConnection: close\r\n\r\n" + body_;
        break;
      case kSilent:
        while (!stop_) usleep(10000);
        return;
    }
    // If the client has already gone, the flag turns the SIGPIPE that would end the test program
    // into an error return.
    send(conn, out.data(), out.size(), MSG_NOSIGNAL);
  }

  Mode mode_;
  std::string body_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::string request_;
  std::string requestBody_;
};
