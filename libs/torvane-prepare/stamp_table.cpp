/*
 * Keeps what is known of files as lines of text, each a stamp, a value and a name, and gives a
 * value back only while the caller's stamp equals the recorded one and is older than the table
 * file. Lookups share a lock and can run side by side; a put takes it alone. KeptWork uses two
 * tables: one loaded on construction, which holds() asks, and a fresh one that keep() fills and
 * saves. The order is construction, holds(), the work with its wrote() calls, then keep().
 */
#include "torvane-prepare/stamp_table.hpp"

#include <charconv>
#include <mutex>

#include <fmt/format.h>

#include "platform/path_steps.hpp"
#include "torvane-prepare/files.hpp"

namespace torvane_prepare {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view header = "torvane-prepare stamps 1";

// The next tab-ended field of `line`, taken off it.
std::optional<std::string_view> field(std::string_view& line) {
    // The last column has no tab after it, so it is not read here: load takes what is left of the
    // line as the name.
    const auto tab = line.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    const auto text = line.substr(0, tab);
    line.remove_prefix(tab + 1);
    return text;
}

template <typename Number>
bool number(std::string_view& line, Number& value) {
    const auto text = field(line);
    if (!text || text->empty()) return false;
    // The digits must fill the field: 12x stops at the x and is refused, as is a number too large
    // for the type.
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    return error == std::errc() && end == text->data() + text->size();
}

}  // namespace

FileStamp stamp_of(const platform::EntryInfo& info) {
    return {info.size, info.modified_ns, info.changed_ns, info.device, info.inode};
}

std::optional<FileStamp> file_stamp(const fs::path& path) {
    auto info = platform::followed_entry_info(path);
    if (!info || info->kind != platform::EntryKind::File) return std::nullopt;
    return stamp_of(*info);
}

// Written by hand because neither the atomic nor the mutex can be moved; the new table gets a lock
// of its own. The other table's lock is not taken, so no other thread may be using it.
StampTable::StampTable(StampTable&& other) noexcept
    : scope_(std::move(other.scope_)),
      written_ns_(other.written_ns_),
      entries_(std::move(other.entries_)),
      changed_(other.changed_),
      too_new_(other.too_new_.load()) {}

StampTable StampTable::load(const fs::path& file, std::string_view scope) {
    StampTable table{std::string(scope)};
    // Stamped before the read: if the file is replaced in between, the older time is the one kept,
    // and fewer entries count as old enough.
    const auto stamp = file_stamp(file);
    if (!stamp) return table;
    auto bytes = read(file);
    if (!bytes) return table;
    std::string_view rest = *bytes;
    auto next_line = [&rest]() -> std::optional<std::string_view> {
        const auto end = rest.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        const auto line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        return line;
    };
    if (next_line() != header || next_line() != scope) return table;
    // Filled aside, so that a bad line further down returns a table still empty, not one half
    // loaded.
    std::unordered_map<std::string, Entry> entries;
    while (auto line = next_line()) {
        Entry entry;
        FileStamp& s = entry.stamp;
        if (!number(*line, s.size) || !number(*line, s.modified_ns) || !number(*line, s.changed_ns) ||
            !number(*line, s.device) || !number(*line, s.inode))
            return table;
        const auto value = field(*line);
        if (!value) return table;
        entry.value = std::string(*value);
        entries.insert_or_assign(std::string(*line), std::move(entry));
    }
    if (!rest.empty()) return table;  // cut short
    table.entries_ = std::move(entries);
    table.written_ns_ = stamp->modified_ns;
    return table;
}

std::optional<std::string> StampTable::value(std::string_view name, const FileStamp& now) const {
    std::shared_lock guard(lock_);
    const auto found = entries_.find(std::string(name));
    if (found == entries_.end() || found->second.stamp != now) return std::nullopt;
    // Both times must be strictly older: with a table written at 1000, a file changed at 999
    // passes and one changed at 1000 does not. A table that was not loaded has 0 here, so with
    // ordinary positive times its entries are given back only after a save and a load.
    if (now.modified_ns >= written_ns_ || now.changed_ns >= written_ns_) {
        too_new_ = true;
        return std::nullopt;
    }
    return found->second.value;
}

void StampTable::put(std::string_view name, const FileStamp& stamp, std::string_view value) {
    // A tab in the name does no harm, as the name is the last column; in the value it would shift
    // the name.
    if (name.find_first_of("\n\r") != std::string_view::npos || value.find_first_of("\t\n\r") != std::string_view::npos)
        return;
    Entry entry{stamp, std::string(value)};
    std::unique_lock guard(lock_);
    // The entry is copied in, so it is still whole for the comparison when the name is already
    // there.
    auto [at, added] = entries_.try_emplace(std::string(name), entry);
    if (added) {
        changed_ = true;
    } else if (at->second != entry) {
        at->second = std::move(entry);
        changed_ = true;
    }
}

std::size_t StampTable::size() const {
    std::shared_lock guard(lock_);
    return entries_.size();
}

std::vector<std::string> StampTable::names() const {
    std::shared_lock guard(lock_);
    // A copy, so that the caller can go through it while calling value(), which takes the lock
    // itself.
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& [name, entry] : entries_) names.push_back(name);
    return names;
}

bool StampTable::changed() const {
    std::shared_lock guard(lock_);
    return changed_ || too_new_;
}

base::Result<void> StampTable::save(const fs::path& file) const {
    std::shared_lock guard(lock_);
    if (scope_.find_first_of("\n\r") != std::string::npos) return {};
    std::string text = fmt::format("{}\n{}\n", header, scope_);
    text.reserve(text.size() + entries_.size() * 96);
    for (const auto& [name, entry] : entries_) {
        const FileStamp& s = entry.stamp;
        fmt::format_to(std::back_inserter(text), "{}\t{}\t{}\t{}\t{}\t{}\t{}\n", s.size, s.modified_ns, s.changed_ns,
                       s.device, s.inode, entry.value, name);
    }
    if (const auto parent = file.parent_path(); !parent.empty()) TORVANE_TRY(mkdir(parent));
    return write(file, text);
}

namespace {
constexpr std::string_view input_role = "input";
constexpr std::string_view output_role = "output";
}  // namespace

KeptWork::KeptWork(fs::path file, std::string scope, const std::vector<fs::path>& inputs)
    : file_(std::move(file)), scope_(std::move(scope)), known_(StampTable::load(file_, scope_)) {
    for (const auto& input : inputs) inputs_.emplace_back(input, file_stamp(input));
}

bool KeptWork::holds() const {
    for (const auto& [input, stamp] : inputs_)
        if (!stamp || known_.value(input.native(), *stamp) != input_role) return false;
    // The inputs hold, so the outputs recorded are all the work wrote.
    for (const auto& name : known_.names()) {
        // Stamped anew, while the inputs above use the stamps from construction. A file that
        // changed or is too new has no value, which equals neither role.
        const auto stamp = file_stamp(name);
        if (!stamp) return false;
        const auto role = known_.value(name, *stamp);
        if (role != input_role && role != output_role) return false;
    }
    return true;
}

void KeptWork::wrote(const fs::path& output) {
    std::lock_guard guard(outputs_lock_);
    outputs_.push_back(output);
}

void KeptWork::keep() {
    // A name the table cannot hold would go unchecked: keep nothing then.
    const auto unkept = [](const fs::path& path) { return path.native().find_first_of("\n\r") != std::string::npos; };
    // A new table and not known_, so that outputs only earlier work wrote drop out.
    StampTable done(scope_);
    for (const auto& [input, stamp] : inputs_) {
        if (!stamp || unkept(input)) return;
        done.put(input.native(), *stamp, input_role);
    }
    std::lock_guard guard(outputs_lock_);
    for (const auto& output : outputs_) {
        const auto stamp = file_stamp(output);
        if (!stamp || unkept(output)) return;
        done.put(output.native(), *stamp, output_role);
    }
    (void)done.save(file_);
}

}  // namespace torvane_prepare
