// Fake proxies on 127.0.0.1 (HTTP with CONNECT, and SOCKS5) that carry every
// connection to one backend, whatever host it names, and log what they carried.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace support {

struct Carried {
    // "CONNECT", the method of a forwarded request ("GET"...), or "SOCKS5".
    std::string how;
    // The target as the client named it: "host:port", or the URL a plain
    // HTTP proxy request names; for SOCKS5 a domain name stays a name.
    std::string target;
    // SOCKS5: "domain", "ipv4" or "ipv6" — how the client named the host.
    std::string address_kind;
    // The user name the client offered; never the password.
    std::optional<std::string> user;
};

class FakeProxy {
public:
    enum class Kind { Http, Socks5 };
    // Every carried connection goes to 127.0.0.1:`backend_port`.
    FakeProxy(Kind kind, int backend_port);
    ~FakeProxy();
    FakeProxy(const FakeProxy&) = delete;
    FakeProxy& operator=(const FakeProxy&) = delete;

    int port() const;
    // "http://127.0.0.1:{port}" or "socks5://127.0.0.1:{port}".
    std::string url() const;
    std::vector<Carried> carried() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace support
