#include "fake_credentials.hpp"

namespace support {
namespace {
std::size_t utf16_bytes(std::string_view utf8) {
    std::size_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) == 0x80) continue;
        units += c >= 0xF0 ? 2 : 1;
    }
    return units * 2;
}
}  // namespace

base::Result<std::optional<std::string>> FakeCredentials::read(std::string_view name) {
    if (reads_fail) return base::fail("Couldn't access platform secure storage: locked");
    auto found = entries.find(name);
    if (found == entries.end()) return std::optional<std::string>{};
    return std::optional<std::string>{found->second};
}

base::Result<void> FakeCredentials::write(std::string_view name, std::string_view value) {
    if (auto failing = failing_writes.find(name); failing != failing_writes.end())
        return base::fail("Platform secure storage failure: write refused", failing->second);
    if (utf16_bytes(value) > 2560) return base::fail("Attribute 'password' is longer than platform limit of 2560 chars");
    entries.insert_or_assign(std::string(name), std::string(value));
    return {};
}

base::Result<bool> FakeCredentials::remove(std::string_view name) {
    if (failing_removes.contains(name)) return base::fail("Platform secure storage failure: remove refused");
    auto found = entries.find(name);
    if (found == entries.end()) return false;
    entries.erase(found);
    return true;
}

}  // namespace support
