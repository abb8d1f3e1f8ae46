// Which installed content entries a modpack export may list as downloads:
// only those whose file record agrees with the digest the entry keeps.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "installed/entries.hpp"

namespace installed {

// The export's record of one entry's file: its SHA-512 digest in hexadecimal
// when known, and where the file is downloaded from, when known.
template <class R>
concept ExportFileRecord = requires(const R& r) {
    { r.sha512 } -> std::convertible_to<std::optional<std::string>>;
    { r.download.has_value() } -> std::convertible_to<bool>;
};

template <ExportFileRecord R>
struct KeptExportEntry {
    R record;
    std::string file;  // the entry's path inside the instance
};

// The entry's record when it matches: a "SHA-512:" checksum must equal the
// record's digest byte for byte; any other checksum wants a record without
// one. A record that says nothing of its download is dropped either way.
template <class PerEntry, ExportFileRecord R = typename std::invoke_result_t<const PerEntry&, const Entry&>::value_type>
std::optional<KeptExportEntry<R>> keep_matching_export_entry(const PerEntry& file_record, const Entry& entry) {
    std::optional<R> record = file_record(entry);
    if (!record) return std::nullopt;
    constexpr std::string_view prefix = "SHA-512:";
    const std::string_view checksum = entry.checksum;
    if (checksum.size() >= prefix.size() && checksum.starts_with(prefix)) {
        if (!record->sha512 || *record->sha512 != checksum.substr(prefix.size())) return std::nullopt;
    } else if (record->sha512) {
        return std::nullopt;
    }
    if (!record->download.has_value()) return std::nullopt;
    return KeptExportEntry<R>{std::move(*record), entry.file};
}

}  // namespace installed
