/*
 * Maps registry keys to folders, one per escaped name, and keeps each key's values in a JSON file
 * inside. A change takes the store lock, reads the whole values file, alters it in memory and
 * writes it back, while lookups just read. A key exists exactly when its values file does, so
 * creation writes an empty object and deletion removes that file before the folder. The lock is
 * taken on a new descriptor each time and can't be nested: code already holding it must not call a
 * method that takes it again, or it waits for itself forever.
 */
#include "platform/registry.hpp"

#include "platform/descriptor.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "json/writer.hpp"

namespace fs = std::filesystem;

namespace platform::registry {
namespace {

base::Error system_error(int code) { return base::Error(base::system_text(code), code); }

constexpr std::string_view lock_file_name = "@store.lock";

// The store's write lock, waited for: held by one change at a time across all
// processes, released when the descriptor closes.
base::Result<FileDescriptor> lock_store(const fs::path& root) {
    std::error_code ec;
    fs::create_directories(root, ec);
    if (ec) return base::fail(system_error(ec.value()));
    // O_CLOEXEC matters for the lock itself: an flock belongs to the open file description, so a
    // child program that inherited it would keep the store locked. O_NOFOLLOW refuses a link in
    // the lock file's place.
    FileDescriptor lock(::open((root / lock_file_name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock.is_open()) return base::fail(system_error(errno));
    // LOCK_EX waits without a time limit; a signal can interrupt the wait, which then starts
    // again.
    while (::flock(lock.get(), LOCK_EX) != 0)
        if (errno != EINTR) return base::fail(system_error(errno));
    return lock;
}

std::string_view hive_folder(Hive hive) {
    return hive == Hive::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_CLASSES_ROOT";
}

// '%' is not in the list, so an escape can't be confused with a literal percent sign. '/' is
// missing too, which keeps one key name to one folder level.
bool plain_byte(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view(" _-.,+()[]{}").find(static_cast<char>(c)) != std::string_view::npos;
}

// Upper case only, as `encode_key_name` writes it; "%4a" is therefore left as it stands.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decode_key_name(std::string_view folder) {
    std::string out;
    for (std::size_t i = 0; i < folder.size(); ++i) {
        // Both digits must lie inside the name: "%40x" decodes to "@x", while "%4" is copied
        // unchanged.
        int high = i + 2 < folder.size() ? hex_digit(folder[i + 1]) : -1;
        int low = i + 2 < folder.size() ? hex_digit(folder[i + 2]) : -1;
        if (folder[i] == '%' && high >= 0 && low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += folder[i];
        }
    }
    return out;
}

fs::path values_path(const fs::path& folder) { return folder / values_file_name; }

// A folder without a values file is no key, and a failed look counts as missing.
bool key_exists(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(values_path(folder), ec);
}

base::Result<json::Value> read_values(const fs::path& folder) {
    auto text = read_text(values_path(folder));
    if (!text) {
        // A missing file becomes a bare ENOENT without the path, which is how callers recognise a
        // missing key.
        if (text.error().not_found()) return base::fail(system_error(ENOENT));
        return base::fail(text.error());
    }
    auto parsed = json::parse(*text);
    if (!parsed) return base::fail(json::to_error(parsed.error(), "{}: {}", base::display(values_path(folder))));
    // `delete_value` and `values` dereference `as_object()` unchecked and rely on this test.
    if (!parsed->is_object()) return base::fail(fmt::format("{}: the values are not an object", base::display(values_path(folder))));
    return std::move(*parsed);
}

base::Result<void> write_values(const fs::path& folder, const json::Value& values) {
    json::Writer writer(true);
    writer.value(values);
    // Readers take no lock, so the file has to be replaced in one step for them to see either the
    // old values or the new ones.
    return write_atomically(values_path(folder), writer.str());
}

base::Result<Data> to_data(const json::Value& value, const fs::path& folder) {
    if (auto* text = value.as_string()) return Data(*text);
    // 4294967295 is the largest number accepted; 4294967296 is an error rather than being cut to
    // 0.
    if (auto* n = value.as_u64(); n && *n <= 0xFFFFFFFFu) return Data(static_cast<std::uint32_t>(*n));
    return base::fail(fmt::format("{}: a value is neither text nor a 32-bit number", base::display(values_path(folder))));
}

}  // namespace

std::string encode_key_name(std::string_view name) {
    // "." and ".." would otherwise name the folder itself or its parent. ".." becomes "%2E%2E",
    // while the dot in "a.b" stays.
    const bool only_dots = name.find_first_not_of('.') == std::string_view::npos;
    std::string out;
    for (unsigned char c : name) {
        if (plain_byte(c) && !(only_dots && c == '.')) out += static_cast<char>(c);
        else out += fmt::format("%{:02X}", c);
    }
    return out;
}

base::Result<Store> Store::user() {
    auto config = config_folder();
    if (!config) return base::fail("No home folder for the registry store.");
    return Store(*config / "torvane-launcher" / "registry");
}

// Turns "A\B" into root/hive/A/B without touching the disk. Empty paths and empty names, from a
// leading or doubled backslash, give EINVAL, so a result always lies at least one level below the
// hive's folder.
base::Result<fs::path> Store::key_folder(Hive hive, std::string_view path) const {
    if (path.empty()) return base::fail(system_error(EINVAL));
    fs::path folder = root_ / hive_folder(hive);
    while (!path.empty()) {
        auto cut = path.find('\\');
        auto name = path.substr(0, cut);
        if (name.empty()) return base::fail(system_error(EINVAL));
        folder /= encode_key_name(name);
        path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
        // After "A\" the remaining path is empty and the loop would end as if the path were just
        // "A", so a trailing backslash is refused here.
        if (cut != std::string_view::npos && path.empty()) return base::fail(system_error(EINVAL));
    }
    return folder;
}

namespace {

void set_value(json::Value& values, const NamedValue& value) {
    if (auto* text = std::get_if<std::string>(&value.data)) values.set(value.name, json::Value(*text));
    else values.set(value.name, json::Value(std::get<std::uint32_t>(value.data)));
}

}  // namespace

base::Result<Key> Store::create_key(Hive hive, std::string_view path) const {
    // `lock` is not used again; it has to stay in scope until the work below is done.
    TORVANE_TRY_ASSIGN(const auto lock, lock_store(root_));
    return create_key_held(hive, path);
}

base::Result<Key> Store::create_key_held(Hive hive, std::string_view path) const {
    auto target = key_folder(hive, path);
    TORVANE_TRY(target);
    std::error_code ec;
    fs::create_directories(*target, ec);
    if (ec) return base::fail(system_error(ec.value()));
    // Every key on the way exists from now on, as the Windows registry makes them.
    const fs::path hive_root = root_ / hive_folder(hive);
    // Goes up from the target, so "A\B" handles B and then A. The target is always below the
    // hive's folder, which is what ends the loop. Keys that already have a values file keep it
    // untouched.
    for (fs::path folder = *target; folder != hive_root; folder = folder.parent_path()) {
        if (key_exists(folder)) continue;
        TORVANE_TRY(write_values(folder, json::Value(json::Object{})));
    }
    return Key(root_, *target);
}

base::Result<void> Store::set_values(const std::vector<KeyValues>& keys) const {
    TORVANE_TRY_ASSIGN(const auto lock, lock_store(root_));
    for (const auto& key : keys) {
        // The held variant is needed because the lock is already taken above.
        TORVANE_TRY_ASSIGN(const auto made, create_key_held(key.hive, key.path));
        // Read again for each entry, so a key listed twice builds on what its first entry wrote.
        // Keys written before a failure stay written.
        TORVANE_TRY_ASSIGN(auto values, read_values(made.folder()));
        for (const auto& value : key.values) set_value(values, value);
        TORVANE_TRY(write_values(made.folder(), values));
    }
    return {};
}

base::Result<Key> Store::open_key(Hive hive, std::string_view path) const {
    auto folder = key_folder(hive, path);
    TORVANE_TRY(folder);
    if (!key_exists(*folder)) return base::fail(system_error(ENOENT));
    return Key(root_, *folder);
}

base::Result<void> Store::delete_key(Hive hive, std::string_view path) const {
    TORVANE_TRY_ASSIGN(const auto lock, lock_store(root_));
    auto key = open_key(hive, path);
    TORVANE_TRY(key);
    auto subkeys = key->subkeys();
    TORVANE_TRY(subkeys);
    if (!subkeys->empty()) return base::fail(system_error(ENOTEMPTY));
    std::error_code ec;
    // The values file goes first because a folder can only be removed when empty. Anything else
    // left inside makes the second removal fail, but the key no longer exists by then.
    fs::remove(values_path(key->folder()), ec);
    if (ec) return base::fail(system_error(ec.value()));
    fs::remove(key->folder(), ec);
    if (ec) return base::fail(system_error(ec.value()));
    return {};
}

base::Result<void> Store::delete_empty_keys_above(Hive hive, std::string_view path) const {
    TORVANE_TRY_ASSIGN(const auto lock, lock_store(root_));
    TORVANE_TRY_ASSIGN(const fs::path key, key_folder(hive, path));
    const fs::path hive_root = root_ / hive_folder(hive);
    // True for an empty folder as well; an error while listing gives false, so a folder that can't
    // be read is kept.
    const auto only_entry = [](const fs::path& folder, std::string_view name) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename() != name) return false;
        return !ec;
    };
    std::error_code ec;
    // Starts at the parent: for "A\B\C" it looks at B, then A, and never at C itself. The first
    // folder still in use ends the walk as a success.
    for (fs::path folder = key.parent_path(); folder != hive_root; folder = folder.parent_path()) {
        // symlink_status does not follow links, so a link to a folder stops the walk instead of
        // being emptied.
        if (!fs::is_directory(fs::symlink_status(folder, ec)) || !only_entry(folder, values_file_name)) return {};
        // A values file that can't be read or parsed counts as in use.
        auto values = read_values(folder);
        if (!values || !values->as_object() || !values->as_object()->empty()) return {};
        fs::remove(values_path(folder), ec);
        if (!ec) fs::remove(folder, ec);
        if (ec) return base::fail(system_error(ec.value()));
    }
    // The hive's folder gets no values file of its own, so it must be completely empty to go.
    if (fs::is_directory(fs::symlink_status(hive_root, ec)) && fs::is_empty(hive_root, ec) && !ec)
        fs::remove(hive_root, ec);
    if (ec) return base::fail(system_error(ec.value()));
    return {};
}

base::Result<std::string> Key::get_string(std::string_view name) const {
    auto values = read_values(folder_);
    TORVANE_TRY(values);
    const json::Value* value = values->find(name);
    if (!value) return base::fail(system_error(ENOENT));
    if (auto* text = value->as_string()) return *text;
    return base::fail(fmt::format("The registry value \"{}\" is not text.", name));
}

base::Result<std::uint32_t> Key::get_number(std::string_view name) const {
    auto values = read_values(folder_);
    TORVANE_TRY(values);
    const json::Value* value = values->find(name);
    if (!value) return base::fail(system_error(ENOENT));
    // The same range check as in `to_data`: a larger number is an error, never truncated.
    if (auto* n = value->as_u64(); n && *n <= 0xFFFFFFFFu) return static_cast<std::uint32_t>(*n);
    return base::fail(fmt::format("The registry value \"{}\" is not a number.", name));
}

base::Result<void> Key::set(std::string_view name, Data data) const {
    TORVANE_TRY_ASSIGN(const auto lock, lock_store(root_));
    // Fails with ENOENT when the key has been deleted since it was opened; setting a value does
    // not bring the key back.
    auto values = read_values(folder_);
    TORVANE_TRY(values);
    set_value(*values, NamedValue{std::string(name), std::move(data)});
    return write_values(folder_, *values);
}

base::Result<void> Key::set_string(std::string_view name, std::string_view value) const {
    return set(name, Data(std::string(value)));
}

base::Result<void> Key::set_number(std::string_view name, std::uint32_t value) const { return set(name, Data(value)); }

base::Result<void> Key::delete_value(std::string_view name) const {
    TORVANE_TRY_ASSIGN(const auto lock, lock_store(root_));
    auto values = read_values(folder_);
    TORVANE_TRY(values);
    // A reference into `values`, so the erase below changes what is written back and leaves the
    // order of the other members alone.
    auto& members = *values->as_object();
    auto it = std::find_if(members.begin(), members.end(), [&](const json::Member& m) { return m.first == name; });
    if (it == members.end()) return base::fail(system_error(ENOENT));
    members.erase(it);
    return write_values(folder_, *values);
}

base::Result<std::vector<NamedValue>> Key::values() const {
    auto values = read_values(folder_);
    TORVANE_TRY(values);
    std::vector<NamedValue> out;
    for (const auto& [name, value] : *values->as_object()) {
        // One value of another type fails the whole listing rather than being left out.
        auto data = to_data(value, folder_);
        TORVANE_TRY(data);
        out.push_back({name, std::move(*data)});
    }
    return out;
}

base::Result<std::vector<std::string>> Key::subkeys() const {
    std::vector<std::string> names;
    std::error_code ec;
    // increment(ec) reports an error through `ec`, where ++ would throw.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec)) names.push_back(decode_key_name(it->path().filename().string()));
    }
    if (ec) return base::fail(system_error(ec.value()));
    // Sorted after decoding, so the order is that of the key names: "-a" comes before "@a",
    // although the folder "%40a" sorts before "-a".
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform::registry
