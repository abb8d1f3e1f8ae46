// A scripted DNS server on 127.0.0.1: UDP and TCP on one free port. The
// script sees each question and says what goes back, so tests can answer
// with wrong ids, truncation or broken names without any real DNS server.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace support {

struct DnsQuestion {
    std::string message;  // the query as received (over TCP without its length)
    bool tcp = false;
};

class FakeDns {
public:
    // The reply bytes for a question; none sends nothing back.
    using Script = std::function<std::optional<std::string>(const DnsQuestion&)>;
    explicit FakeDns(Script script);
    ~FakeDns();
    FakeDns(const FakeDns&) = delete;
    FakeDns& operator=(const FakeDns&) = delete;

    std::uint16_t port() const { return port_; }
    std::vector<DnsQuestion> questions() const;

private:
    void serve();
    Script script_;
    int udp_ = -1;
    int tcp_ = -1;
    int wake_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::vector<DnsQuestion> questions_;
    std::thread thread_;
};

// Answers for tests: each record names the question by a pointer to it.
struct SrvRecord {
    std::uint16_t priority = 0;
    std::uint16_t weight = 0;
    std::uint16_t port = 0;
    std::string target;  // "beta" or "beta.example."
};
// The header and the question of `query` echoed, the flags given, then the records.
std::string dns_reply(std::string_view query, const std::vector<SrvRecord>& records, std::uint16_t flags = 0x8180);
// A name as length-prefixed labels and a zero byte.
std::string dns_name(std::string_view name);

}  // namespace support
