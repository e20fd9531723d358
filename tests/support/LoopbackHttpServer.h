#pragma once
// A small HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for tests of the host's HTTP
// client. It starts with its object and stops (joining every thread) with it; each request
// gets its own thread, and every answer closes its connection.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace test {

class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string contentType = "text/plain";
        std::string body;
        // The announced Content-Length (default: the body's size). Larger than the body sent
        // makes a truncated answer: the connection closes after the body.
        std::optional<std::size_t> contentLength;
        // Without a Content-Length the body ends when the connection closes.
        bool announceLength = true;
        // Waits this long before answering; cut short when the server stops.
        std::chrono::milliseconds stall{0};
        std::vector<std::pair<std::string, std::string>> headers;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Answers GET `path` (unknown paths get 404).
    void on(const std::string& path, Reply reply);
    int port() const { return port_; }
    std::string url(const std::string& path) const;
    // Requests received for `path` so far.
    int hits(const std::string& path) const;
    void stop();

private:
    void acceptLoop();
    void serve(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::map<std::string, Reply> replies_;
    std::map<std::string, int> hits_;
    std::vector<std::thread> connections_;
};

}  // namespace test
