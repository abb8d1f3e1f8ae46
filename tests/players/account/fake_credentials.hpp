// A credential store in memory with the limits of a real one: a UTF-16 size
// limit per entry and failures scripted by entry name.
#pragma once

#include <map>
#include <set>
#include <string>

#include "account/secret_store.hpp"

namespace support {

class FakeCredentials final : public account::CredentialBackend {
public:
    std::map<std::string, std::string, std::less<>> entries;
    std::map<std::string, int, std::less<>> failing_writes;  // entry name -> error code
    std::set<std::string, std::less<>> failing_removes;
    bool reads_fail = false;

    base::Result<std::optional<std::string>> read(std::string_view name) override;
    base::Result<void> write(std::string_view name, std::string_view value) override;
    base::Result<bool> remove(std::string_view name) override;
};

}  // namespace support
