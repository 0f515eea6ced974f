/*
 * Answers HTTP requests with prepared replies from a background thread. The constructor opens a
 * listening socket and starts serve(), which waits for a connection, passes it to answer() and
 * closes it. Meanwhile the test thread fills the reply table with on() and reads the counts with
 * hits(). Both threads use the two maps, so one mutex guards them, and an atomic flag set by the
 * destructor ends the thread's loops.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace nettest {

// A tiny HTTP/1.0 server on 127.0.0.1 at a port the system picks, for download tests. Each
// path answers with a fixed status, headers and body; a path may also stall before
// answering (for time limits). One connection at a time; it stops with the object.
class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string headers; // extra header lines, each ending in "\r\n"
        std::string body;
        int stallMs = 0; // before the status line is sent
    };

    LoopbackHttpServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 16);
        // Binding to port 0 leaves the choice to the system, so the real port has to be read back
        // before url() can use it.
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, when the socket is listening and port_ is known.
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackHttpServer() {
        // The order matters: the thread polls and accepts on fd_ until it is joined, so the
        // descriptor may be closed only afterwards.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Replaces any earlier reply for the path and may be called while the server runs. A request
    // that has already copied its reply keeps the old one.
    void on(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Counts requests for unknown paths too, which got a 404. A path never asked for gives 0.
    int hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }

private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 50 ms limit lets the loop look at stop_ regularly even when nobody connects.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            answer(client);
            ::close(client);
        }
    }

    void answer(int client) {
        std::string request;
        char buf[2048];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (request.find("\r\n\r\n") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline && !stop_) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<std::size_t>(n));
        }
        const std::size_t sp1 = request.find(' ');
        // Without any space sp1 is npos and sp1 + 1 wraps to 0, so this search fails as well and
        // the check below returns.
        const std::size_t sp2 = request.find(' ', sp1 + 1);
        if (sp1 == std::string::npos || sp2 == std::string::npos) return;
        // For "GET /ad.png HTTP/1.0" the spaces are at 3 and 11, which gives 7 characters from
        // index 4: "/ad.png".
        const std::string path = request.substr(sp1 + 1, sp2 - sp1 - 1);
        Reply reply;
        {
            // Held only to count and copy, so on() and hits() never wait for a stall or a slow
            // send.
            std::lock_guard lock(mutex_);
            ++hits_[path];
            auto it = replies_.find(path);
            if (it == replies_.end())
                reply = Reply{404, "", "not here", 0};
            else
                reply = it->second;
        }
        // Stalls in small steps, so that stopping the server never waits long.
        for (int waited = 0; waited < reply.stallMs && !stop_; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string out = "HTTP/1.0 " + std::to_string(reply.status) + " X\r\n" + reply.headers +
                          "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n" +
                          reply.body;
        std::size_t sent = 0;
        while (sent < out.size() && !stop_) {
            // One call may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that hung up early into an error result instead of a SIGPIPE that would end the test
            // process.
            const ssize_t n = ::send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::map<std::string, int> hits_;
    std::thread thread_;
};

} // namespace nettest
