/*
 * Runs a DNS server on a loopback port that is the same for UDP and TCP, with the replies decided
 * by the test's script. A single thread polls both sockets and a wake pipe, records each question
 * under the mutex, then asks the script and sends what it returns. dns_reply and dns_name build
 * the wire bytes such a script can return. The constructor starts the thread once the sockets and
 * the pipe are ready, and the destructor wakes it, joins it and closes the descriptors.
 */
#include "support/fake_dns.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace support {
namespace {

// One recv on a TCP stream may return part of what was sent, so it reads until count bytes are
// there. A closed connection, an error or a timeout gives false.
bool read_exactly(int fd, std::string& out, std::size_t count) {
    out.assign(count, '\0');
    std::size_t have = 0;
    while (have < count) {
        const ssize_t got = ::recv(fd, out.data() + have, count - have, 0);
        if (got <= 0) return false;
        have += static_cast<std::size_t>(got);
    }
    return true;
}

// Network order, high byte first: 0x1234 becomes 0x12 and 0x34.
void put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value & 0xFF);
}

}  // namespace

FakeDns::FakeDns(Script script) : script_(std::move(script)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A port free for both UDP and TCP: take one for TCP, then bind UDP to it; retry when UDP has it.
    for (int attempt = 0; attempt < 50 && port_ == 0; ++attempt) {
        tcp_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        udp_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // Port 0 lets the system choose. It is set again on each attempt because getsockname has
        // overwritten it with the last port tried.
        address.sin_port = 0;
        socklen_t size = sizeof address;
        // getsockname puts the chosen port into address, so the UDP bind that follows asks for
        // that very port.
        if (::bind(tcp_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(tcp_, reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
            ::bind(udp_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(tcp_, 8) == 0) {
            port_ = ntohs(address.sin_port);
            break;
        }
        ::close(tcp_);
        ::close(udp_);
    }
    if (port_ == 0 || ::pipe(wake_) != 0) throw std::runtime_error("the fake DNS server found no port");
    thread_ = std::thread([this] { serve(); });
}

FakeDns::~FakeDns() {
    (void)!::write(wake_[1], "x", 1);
    // Joined before the descriptors are closed, as the thread may still be using them.
    thread_.join();
    for (int fd : {udp_, tcp_, wake_[0], wake_[1]}) ::close(fd);
}

std::vector<DnsQuestion> FakeDns::questions() const {
    std::lock_guard lock(mutex_);
    return questions_;
}

void FakeDns::serve() {
    for (;;) {
        pollfd fds[3] = {{udp_, POLLIN, 0}, {tcp_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) continue;
        // Checked first, so a stop wins over questions that are waiting. The byte is not read,
        // since the loop ends here.
        if (fds[2].revents) return;
        if (fds[0].revents & POLLIN) {
            // Larger than any UDP payload, so a question is not cut short.
            std::string buffer(65536, '\0');
            sockaddr_storage from{};
            socklen_t size = sizeof from;
            const ssize_t got = ::recvfrom(udp_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
            if (got < 0) continue;
            buffer.resize(static_cast<std::size_t>(got));
            DnsQuestion question{buffer, false};
            {
                // Recorded before the reply goes out, so a test that has its answer will find the
                // question. The lock ends before the script runs, so the script may call questions
                // itself.
                std::lock_guard lock(mutex_);
                questions_.push_back(question);
            }
            // No reply means nothing is sent, which lets a test show how the client copes with
            // silence.
            if (auto reply = script_(question))
                ::sendto(udp_, reply->data(), reply->size(), 0, reinterpret_cast<sockaddr*>(&from), size);
        }
        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(tcp_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            // A recv gives up after two seconds without data, so a client that connects and sends
            // nothing does not hold the only thread for good.
            timeval tv{2, 0};
            ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            std::string length, message;
            // Over TCP a message follows its length in two bytes, high byte first: 0x01 0x2C is
            // 300. The casts to unsigned char keep a byte above 0x7F from turning negative. One
            // question is read per connection.
            if (read_exactly(client, length, 2) &&
                read_exactly(client, message,
                             static_cast<std::size_t>(static_cast<unsigned char>(length[0]) << 8 |
                                                      static_cast<unsigned char>(length[1])))) {
                DnsQuestion question{message, true};
                {
                    std::lock_guard lock(mutex_);
                    questions_.push_back(question);
                }
                if (auto reply = script_(question)) {
                    std::string framed;
                    put16(framed, static_cast<std::uint16_t>(reply->size()));
                    framed += *reply;
                    (void)!::send(client, framed.data(), framed.size(), MSG_NOSIGNAL);
                }
            }
            ::close(client);
        }
    }
}

// Each label follows its length, and a zero byte ends the name: "a.bc" becomes 1 a 2 b c 0. A dot
// at the end changes nothing, and an empty name gives the lone zero byte. Label lengths are not
// checked, so the caller must keep to the DNS limit of 63.
std::string dns_name(std::string_view name) {
    std::string out;
    while (!name.empty()) {
        const std::size_t dot = name.find('.');
        const std::string_view label = name.substr(0, dot);
        out += static_cast<char>(label.size());
        out.append(label);
        if (dot == std::string_view::npos) break;
        name.remove_prefix(dot + 1);
    }
    out += '\0';
    return out;
}

std::string dns_reply(std::string_view query, const std::vector<SrvRecord>& records, std::uint16_t flags) {
    // The reply must carry the query's id for the client to match them. The four counts after the
    // flags are one question, the answers, and none in the two other sections.
    std::string out(query.substr(0, 2));
    put16(out, flags);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(records.size()));
    put16(out, 0);
    put16(out, 0);
    // Everything after the 12-byte header is repeated as the question. A query shorter than the
    // header makes substr throw std::out_of_range.
    out.append(query.substr(12));
    for (const auto& record : records) {
        // The two high bits of 0xC0 mark a pointer in place of a name, so the answer need not
        // repeat it.
        out += '\xC0';  // the question's name, at offset 12
        out += '\x0C';
        // Type 33 is SRV and class 1 is the internet class.
        put16(out, 33);
        put16(out, 1);
        // A lifetime of 60 seconds in four bytes, given as a list because a string literal would
        // stop at its first zero.
        out.append({0, 0, 0, 60});
        const std::string target = dns_name(record.target);
        // The 6 covers priority, weight and port at two bytes each. A target of "a.b" takes 5
        // bytes, so the length is 11.
        put16(out, static_cast<std::uint16_t>(6 + target.size()));
        put16(out, record.priority);
        put16(out, record.weight);
        put16(out, record.port);
        out += target;
    }
    return out;
}

}  // namespace support
