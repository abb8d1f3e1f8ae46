// SHA-256 in one pass over streamed bytes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace http_agent {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(std::string_view bytes);
    // 64 lowercase hexadecimal digits.
    std::string finish_hex();

    static std::string hex_of(std::string_view bytes);

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace http_agent
