/*
 * Runs a scripted HTTP or HTTPS server on a free loopback port, on top of httplib. A catch-all
 * handler logs the request, picks a script by exact path or else by the longest prefix, and runs
 * it outside the lock; the Reply it returns is then turned into a response whose body is produced
 * piece by piece, which makes delays, cut connections and huge generated bodies possible.
 * Construction ends once the server accepts connections, and destruction stops it, shuts its
 * sockets and joins the thread, in that order. Sockets are found through /proc/self/fd, so this
 * needs Linux.
 */
#include "support/fake_http.hpp"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace support {
namespace {

// For header names, which HTTP compares without case. The casts matter because tolower is
// undefined for negative char values.
bool iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Byte n of a generated body is pattern[n % 16], so a piece can be made from its offset alone.
constexpr std::string_view pattern = "0123456789abcdef";

// Copies from one pre-made block, so a fake can serve gigabytes quickly.
void fill_generated(std::uint64_t offset, char* out, std::size_t size) {
    static const std::string block = [] {
        // The extra 16 bytes let a full 65536-byte copy begin at any start from 0 to 15 without
        // running past the end.
        std::string b(65536 + pattern.size(), '\0');
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = pattern[i % pattern.size()];
        return b;
    }();
    while (size > 0) {
        // For offset 20 and size 70000, start is 4 and 65536 bytes are copied; the offset is then
        // 65556, start is 4 again, and the last 4464 bytes follow.
        auto start = static_cast<std::size_t>(offset % pattern.size());
        auto n = std::min<std::size_t>(size, 65536);
        std::memcpy(out, block.data() + start, n);
        out += n;
        offset += n;
        size -= n;
    }
}

}  // namespace

std::string generated_body(std::uint64_t size) {
    std::string body(size, '\0');
    fill_generated(0, body.data(), body.size());
    return body;
}

std::optional<std::string> LoggedRequest::header(std::string_view name) const {
    std::optional<std::string> found;
    // No early exit, so the last value wins when a header is repeated.
    for (const auto& [key, value] : headers)
        if (iequal(key, name)) found = value;
    return found;
}

// The port a socket is bound to, else -1.
static int local_port(int fd) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    // Fails for a descriptor that is not a socket, so callers may pass whatever they find in
    // /proc/self/fd.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return -1;
    return addr.ss_family == AF_INET    ? ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port)
           : addr.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port)
                                        : -1;
}

// The library listens with a backlog of 5: more clients connecting at once
// (curl --parallel, eight downloads of one install) overflow it, and the one
// dropped waits a whole second to connect again. Listening again on the same
// socket raises the backlog.
static void raise_backlog(int port) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        int listening = 0;
        socklen_t size = sizeof listening;
        // Accepted connections share the listener's local port, so the port alone is not enough;
        // SO_ACCEPTCONN picks out the listening socket.
        if (local_port(fd) == port && ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 &&
            listening)
            ::listen(fd, SOMAXCONN);
    }
}

// The mutex guards routes, prefix_routes, log and peers, which server threads and the test both
// use. The server, tls and port are set before the thread starts and only read as values
// afterwards.
struct FakeHttp::Impl {
    std::unique_ptr<httplib::Server> server;
    bool tls = false;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::map<std::pair<std::string, std::string>, std::function<Reply(const LoggedRequest&)>> routes;
    std::map<std::pair<std::string, std::string>, std::function<Reply(const LoggedRequest&)>> prefix_routes;
    std::vector<LoggedRequest> log;
    // Remote address and port tell connections apart: many requests over one kept-alive connection
    // add a single entry.
    std::set<std::pair<std::string, int>> peers;

    void start() {
        // A low limit would close connections after a few requests, and connections() would then
        // show the server's habit instead of the client's.
        server->set_keep_alive_max_count(1000000);
        server->set_tcp_nodelay(true);
        server->set_read_timeout(5, 0);
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
        server->Get(".*", handler);
        server->Post(".*", handler);
        server->Put(".*", handler);
        server->Delete(".*", handler);
        server->Patch(".*", handler);
        // Binding happens before the thread starts, so the port is known to url() and a failure
        // can be thrown to the caller.
        port = server->bind_to_any_port("127.0.0.1");
        if (port <= 0) throw std::runtime_error("fake service: no free port");
        raise_backlog(port);
        thread = std::thread([this] { server->listen_after_bind(); });
        // stop() is ignored before the accept loop runs, so wait for it.
        while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void handle(const httplib::Request& req, httplib::Response& res) {
        LoggedRequest logged;
        logged.method = req.method;
        logged.path = req.path;
        // A request through a plain HTTP proxy names the whole URL.
        if (auto at = logged.path.find("://"); at != std::string::npos) {
            auto slash = logged.path.find('/', at + 3);
            logged.path = slash == std::string::npos ? "/" : logged.path.substr(slash);
        }
        // Rebuilt from the parsed parameters, so values are decoded and their order can differ
        // from what was sent.
        for (const auto& [k, v] : req.params) {
            if (!logged.query.empty()) logged.query += '&';
            logged.query += k + "=" + v;
        }
        for (const auto& [k, v] : req.headers) logged.headers.emplace_back(k, v);
        logged.body = req.body;
        logged.remote_port = req.remote_port;
        // A copy is taken under the lock and called after it, so a slow script does not block
        // other requests, and a script may itself add routes or read the log without deadlock.
        std::function<Reply(const LoggedRequest&)> script;
        {
            std::lock_guard lock(mutex);
            // Logged before a route is looked up, so requests that end in 404 count as well.
            log.push_back(logged);
            peers.emplace(req.remote_addr, req.remote_port);
            // HEAD uses the GET route, while the log keeps the real method.
            std::string method = req.method == "HEAD" ? "GET" : req.method;
            if (auto it = routes.find({method, logged.path}); it != routes.end()) script = it->second;
            // With prefixes /a/ and /a/tar.gz/, the path /a/tar.gz/main goes to the second
            // whatever the map order. Two matching prefixes of equal length would be the same key,
            // so there are no ties.
            std::size_t longest = 0;
            if (!script)
                for (const auto& [key, answer] : prefix_routes)
                    if (key.first == method && logged.path.starts_with(key.second) && key.second.size() >= longest) {
                        longest = key.second.size();
                        script = answer;
                    }
        }
        if (!script) {
            res.status = 404;
            res.set_content("no route", "text/plain");
            return;
        }
        answer(script(logged), logged, res);
    }

    static void answer(Reply reply, const LoggedRequest& req, httplib::Response& res) {
        res.status = reply.status;
        for (const auto& [k, v] : reply.headers) res.set_header(k, v);
        if (reply.redirect) {
            // A redirect left at status 200 becomes 302, while a given 307 or 308 is kept.
            if (reply.status < 300 || reply.status >= 400) res.status = 302;
            res.set_header("Location", *reply.redirect);
        }
        if (reply.etag) {
            res.set_header("ETag", *reply.etag);
            // The whole header text must equal the tag; lists and "*" are not interpreted. A
            // missing header does not match.
            if (req.header("If-None-Match") == *reply.etag) {
                res.status = 304;
                return;
            }
        }
        if (reply.status == 304 || reply.status == 204) return;
        // The library calls the provider after this function has returned, so the body needs
        // shared ownership; copies of the lambda share it too.
        auto body = std::make_shared<std::string>(std::move(reply.body));
        const std::uint64_t size = reply.generated_size ? reply.generated_size : body->size();
        const bool generated = reply.generated_size != 0;
        // The response still announces the full size, so the client can notice the cut.
        const std::uint64_t limit = reply.cut_after.value_or(size);
        // A chunk of 0 would write nothing and never move the offset on.
        const std::size_t chunk = std::max<std::size_t>(reply.chunk, 1);
        auto delay = reply.delay;
        auto piece = [body, generated, size, limit, chunk, delay](std::uint64_t offset, httplib::DataSink& sink) {
            if (offset >= limit) return false;  // cut off: httplib drops the connection
            if (delay.count() > 0) std::this_thread::sleep_for(delay);
            // With size 100, cut_after 40 and chunk 64 the first piece is 40 bytes; the next call
            // comes with offset 40 and drops the connection. Without the cut the pieces are 64 and
            // 36.
            auto n = static_cast<std::size_t>(std::min<std::uint64_t>({chunk, size - offset, limit - offset}));
            if (generated) {
                std::string bytes(n, '\0');
                fill_generated(offset, bytes.data(), n);
                return sink.write(bytes.data(), n);
            }
            return sink.write(body->data() + offset, n);
        };
        std::string type = "application/octet-stream";
        for (const auto& [k, v] : reply.headers)
            if (iequal(k, "content-type")) type = v;
        // No provider is set here, so delay and cut_after have no effect on an empty body.
        if (size == 0 && !reply.chunked) {
            res.set_content("", type);
            return;
        }
        if (reply.chunked) {
            res.set_chunked_content_provider(type, [piece, size](std::size_t offset, httplib::DataSink& sink) {
                // A chunked body has no length, so its end must be signalled. This check has to
                // come before piece, which would treat the end of a complete body as a cut.
                if (offset >= size) {
                    sink.done();
                    return true;
                }
                return piece(offset, sink);
            });
            return;
        }
        // The length the library asks for is ignored: a shorter write is fine, since it calls
        // again from the new offset until size is reached.
        res.set_content_provider(size, type, [piece](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            return piece(offset, sink);
        });
    }
};

FakeHttp::FakeHttp() : impl_(std::make_unique<Impl>()) {
    impl_->server = std::make_unique<httplib::Server>();
    impl_->start();
}

FakeHttp::FakeHttp(const TestCertificate& certificate) : impl_(std::make_unique<Impl>()) {
    impl_->server = std::make_unique<httplib::SSLServer>(certificate.certificate.c_str(), certificate.key.c_str());
    impl_->tls = true;
    // The TLS server reports an unusable certificate or key through is_valid, so it is checked
    // before start.
    if (!impl_->server->is_valid()) throw std::runtime_error("fake TLS service: bad certificate");
    impl_->start();
}

// The server's side of every connection a client still keeps open: an idle
// keep-alive connection would otherwise hold stop() for its whole time-out.
static void shut_connections_to(int port) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = std::atoi(entry.path().filename().c_str());
        // Only shut down, not closed: the descriptors still belong to the library. A client socket
        // in this process has the port as its remote one and is not matched.
        if (local_port(fd) == port) ::shutdown(fd, SHUT_RDWR);
    }
}

// Stopping first ends the accept loop, so no new connection slips in behind the shutdown; joining
// last lets handlers finish before impl_ is freed.
FakeHttp::~FakeHttp() {
    impl_->server->stop();
    shut_connections_to(impl_->port);
    if (impl_->thread.joinable()) impl_->thread.join();
}

int FakeHttp::port() const { return impl_->port; }

std::string FakeHttp::url(std::string_view path) const {
    return (impl_->tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(impl_->port) + std::string(path);
}

void FakeHttp::route(std::string method, std::string path, Reply reply) {
    // Goes through the script overload, so fixed and scripted replies share one table and the
    // later one replaces the earlier.
    route(std::move(method), std::move(path), [reply](const LoggedRequest&) { return reply; });
}

void FakeHttp::route_prefix(std::string method, std::string prefix, std::function<Reply(const LoggedRequest&)> script) {
    std::lock_guard lock(impl_->mutex);
    impl_->prefix_routes[{std::move(method), std::move(prefix)}] = std::move(script);
}

// Replaces the script of the same method and path from the next request on; one already running
// keeps its copy.
void FakeHttp::route(std::string method, std::string path, std::function<Reply(const LoggedRequest&)> script) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[{std::move(method), std::move(path)}] = std::move(script);
}

std::vector<LoggedRequest> FakeHttp::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->log;
}

std::size_t FakeHttp::count(std::string_view path) const {
    std::lock_guard lock(impl_->mutex);
    std::size_t n = 0;
    // Compares the path alone, so all methods count together and the query plays no part.
    for (const auto& r : impl_->log) n += r.path == path;
    return n;
}

std::size_t FakeHttp::connections() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->peers.size();
}

// Routes stay. A connection still open is counted again with its next request.
void FakeHttp::clear_log() {
    std::lock_guard lock(impl_->mutex);
    impl_->log.clear();
    impl_->peers.clear();
}

}  // namespace support
