// The registry of this system: a file-backed store standing in for the
// Windows registry (HKCU, HKCR). Each key is a folder under the store's root
// with its values in one JSON file, written atomically; values keep the order
// in which they were first written. Every change is a read-modify-write under
// the store's write lock (an flock on "@store.lock" in its root), so writers in
// several processes at once lose nothing; reads take no lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/error.hpp"

namespace platform::registry {

enum class Hive : std::uint8_t { CurrentUser, ClassesRoot };

// A text value (REG_SZ) or a 32-bit number (REG_DWORD).
using Data = std::variant<std::string, std::uint32_t>;

struct NamedValue {
    std::string name;  // empty for the default (unnamed) value
    Data data;
    bool operator==(const NamedValue&) const = default;
};

class Store;

// The values to set in one key, in order; the key is made when missing.
struct KeyValues {
    Hive hive = Hive::CurrentUser;
    std::string path;
    std::vector<NamedValue> values;
};

// An opened key. Errors are system texts; a missing key or value carries
// ENOENT, so `Error::not_found()` tells it apart from other failures.
class Key {
public:
    base::Result<std::string> get_string(std::string_view name) const;
    base::Result<std::uint32_t> get_number(std::string_view name) const;
    base::Result<void> set_string(std::string_view name, std::string_view value) const;
    base::Result<void> set_number(std::string_view name, std::uint32_t value) const;
    base::Result<void> delete_value(std::string_view name) const;
    // All values in their stored order.
    base::Result<std::vector<NamedValue>> values() const;
    // Names of the direct subkeys, sorted.
    base::Result<std::vector<std::string>> subkeys() const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    friend class Store;
    Key(std::filesystem::path root, std::filesystem::path folder) : root_(std::move(root)), folder_(std::move(folder)) {}
    base::Result<void> set(std::string_view name, Data data) const;
    std::filesystem::path root_;  // the store's, whose write lock every change takes
    std::filesystem::path folder_;
};

class Store {
public:
    // The store below `root`; tests pass a temporary folder.
    explicit Store(std::filesystem::path root) : root_(std::move(root)) {}
    // $XDG_CONFIG_HOME/torvane-launcher/registry (or ~/.config/...); fails
    // when there is no home folder.
    static base::Result<Store> user();

    // `path` is a key path with backslashes between names ("Software\\Torvane").
    // Creating makes every missing key on the way, as the Windows registry does.
    base::Result<Key> create_key(Hive hive, std::string_view path) const;
    base::Result<Key> open_key(Hive hive, std::string_view path) const;
    // Refused (ENOTEMPTY) while the key has subkeys.
    base::Result<void> delete_key(Hive hive, std::string_view path) const;
    // The keys above `path` that hold neither values nor other keys, nearest
    // first, then the hive's folder when nothing is left in it: the keys a
    // creation made on the way go with the last key below them.
    base::Result<void> delete_empty_keys_above(Hive hive, std::string_view path) const;
    // Makes every key and sets all its values while holding the write lock
    // once, so another writer's values never mix in between: a reader finds
    // all of them from one writer. The first failure ends it.
    base::Result<void> set_values(const std::vector<KeyValues>& keys) const;

    const std::filesystem::path& root() const { return root_; }

private:
    base::Result<std::filesystem::path> key_folder(Hive hive, std::string_view path) const;
    // `create_key` for a caller holding the write lock.
    base::Result<Key> create_key_held(Hive hive, std::string_view path) const;
    std::filesystem::path root_;
};

// The file of a key's values inside its folder. A key name never maps to it:
// '@' is always escaped in folder names.
inline constexpr std::string_view values_file_name = "@values.json";

// The folder name standing for one key name: bytes other than letters, digits
// and " _-.,+()[]{}" become "%XX", and a name of only dots is escaped whole.
std::string encode_key_name(std::string_view name);

}  // namespace platform::registry
