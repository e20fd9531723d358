/*
 * Serves prepared HTTP replies over the loopback interface. One thread polls for connections and
 * starts another for each, which reads the request path, counts it, copies the reply registered
 * for it and writes it out. A single mutex guards the replies, the counters, the thread list and
 * the stop flag. Stopping raises the flag, wakes stalled replies and joins the threads before the
 * listening socket is closed.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace test {
namespace {

std::string reasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// Sends everything unless the peer goes away (no SIGPIPE when it does).
void sendAll(int fd, const std::string& data) {
    std::size_t off = 0;
    while (off < data.size()) {
        ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        // send may take only part of the data, so the offset moves by what it accepted and the
        // loop offers the rest.
        off += static_cast<std::size_t>(n);
    }
}

// The request line's path, once the header has arrived (2 s at most).
std::string readRequestPath(int fd) {
    std::string request;
    char buf[2048];
    // The blank line that ends the header can arrive split over two reads, so all the text
    // gathered so far is searched, not just the newest piece.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        pollfd p{fd, POLLIN, 0};
        // The 2000 ms limit applies to each wait for data and starts afresh after every piece
        // received.
        if (::poll(&p, 1, 2000) <= 0) break;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        request.append(buf, static_cast<std::size_t>(n));
    }
    auto sp1 = request.find(' ');
    if (sp1 == std::string::npos) return {};
    auto sp2 = request.find(' ', sp1 + 1);
    if (sp2 == std::string::npos) return {};
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, which gives substr(4, 2), or "/a". A query
    // string stays part of the path.
    return request.substr(sp1 + 1, sp2 - sp1 - 1);
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("LoopbackHttpServer: no socket");
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname reads the choice back for url().
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("LoopbackHttpServer: cannot listen on 127.0.0.1");
    }
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, once the socket listens and port_ is known.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() { stop(); }

void LoopbackHttpServer::on(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackHttpServer::hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

void LoopbackHttpServer::stop() {
    {
        std::lock_guard lock(mutex_);
        // A second call returns here, so the destructor after an explicit stop() neither joins nor
        // closes twice.
        if (stopping_) return;
        stopping_ = true;
    }
    stopped_.notify_all();
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        // The accept thread has ended, so the list can no longer grow. It is joined outside the
        // lock because serve() needs the mutex to finish.
        threads.swap(connections_);
    }
    for (auto& t : threads) t.join();
    ::close(listenFd_);
}

void LoopbackHttpServer::acceptLoop() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        pollfd p{listenFd_, POLLIN, 0};
        // The 20 ms timeout bounds how long an idle loop takes to notice stopping_.
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackHttpServer::serve(int fd) {
    std::string path = readRequestPath(fd);
    Reply reply;
    {
        std::unique_lock lock(mutex_);
        // Counted before the lookup and before a stall, so unknown paths have hits too and a test
        // can see a request that is still waiting.
        ++hits_[path];
        auto it = replies_.find(path);
        if (it != replies_.end()) {
            reply = it->second;
        } else {
            reply.status = 404;
            reply.body = "not found";
        }
        // The wait releases the mutex, so other requests are served meanwhile and stop() can set
        // the flag.
        if (reply.stall.count() > 0) stopped_.wait_for(lock, reply.stall, [this] { return stopping_; });
        // A stalled reply cut short by stop() closes without sending a byte; a reply with no stall
        // is still sent.
        if (stopping_ && reply.stall.count() > 0) {
            ::close(fd);
            return;
        }
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    if (reply.announceLength)
        head += "Content-Length: " + std::to_string(reply.contentLength.value_or(reply.body.size())) + "\r\n";
    for (auto& [k, v] : reply.headers) head += k + ": " + v + "\r\n";
    head += "Connection: close\r\n\r\n";
    sendAll(fd, head);
    sendAll(fd, reply.body);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

}  // namespace test
