// The game's mod registry as a test service: its index, ratings and files
// over the fake HTTP service, with failures on demand.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "support/fake_http.hpp"

namespace support {

class FakeRegistry {
public:
    FakeRegistry();
    explicit FakeRegistry(const TestCertificate& certificate);

    // The index document at /index.json.
    void set_index(std::string text);
    // Every route answers this status with no body (0: answer normally).
    void fail_with(int status);
    // The ratings document at /api/mods/ratings.
    void set_ratings(std::string text);
    // A file at /files/{name}; its address is file_url(name).
    void add_file(const std::string& name, std::string bytes);
    std::string file_url(const std::string& name) const { return http.url("/files/" + name); }

    FakeHttp http;

private:
    struct State {
        std::mutex mutex;
        std::string index;
        std::string ratings;
        int status = 0;
        std::map<std::string, std::string> files;
    };
    void add_routes();
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace support
