// Records on both readers and the writer, from their field tables.
#include "json/record.hpp"

#include <cstring>

#include <fmt/format.h>

#include "json/grammar.hpp"

namespace json {
namespace detail {

namespace {

// A plain Optional field still counts as needed here, although an object may omit it. Required is
// never excused, even with `absent_at_array_end` set.
bool missing_at_array_end(const FieldInfo& f) {
    return f.presence == Presence::Defaulted || (f.presence == Presence::Optional && f.absent_at_array_end);
}

}  // namespace

// Cells hold position + 1 so that 0 can mean empty. If fields 0 and 3 fall in one cell, it goes
// from 1 to `several`, and a third name there leaves it at `several`.
void index_fields(RecordInfo& info) {
    for (std::size_t i = 0; i < info.fields.size(); ++i) {
        std::uint16_t& slot = info.index.cells[name_slot(info.fields[i].key)];
        // Names that share a cell are found by walking the list, first field first.
        slot = slot == 0 ? static_cast<std::uint16_t>(i + 1) : FieldIndex::several;
        // The bound keeps the shift within the 64-bit mask; a required field at position 64 or
        // later gets no bit.
        if (i < 64 && info.fields[i].presence == Presence::Required) info.index.required |= std::uint64_t{1} << i;
    }
}

// The empty table is handled apart because `name_list` would print "one of" with nothing after it.
std::string unknown_field(const RecordInfo& info, std::string_view key) {
    if (info.fields.empty()) return fmt::format("unknown field `{}`, there are no fields", key);
    std::vector<std::string_view> names;
    for (const auto& f : info.fields) names.push_back(f.key);
    return fmt::format("unknown field `{}`, expected {}", key, name_list(names));
}

namespace {

std::string in_sequence(const RecordInfo& info) {
    return fmt::format("{} elements in sequence", info.fields.size());
}

// The first field from `from` on that the end of an array cannot leave off, or -1.
int first_needed(const RecordInfo& info, std::size_t from) {
    for (std::size_t i = from; i < info.fields.size(); ++i)
        if (!missing_at_array_end(info.fields[i])) return static_cast<int>(i);
    return -1;
}

// Expects the opening bracket to be consumed already and leaves the closing one to `close_seq` in
// `read_record`.
bool read_seq_fields(Reader& r, const RecordInfo& info, void* out) {
    Grammar g(r);
    bool first = true;
    for (std::size_t i = 0; i < info.fields.size(); ++i) {
        int more = g.next_element(first);
        if (more < 0) return false;
        if (more == 0) {
            // The first needed field is reported, not the one where the array stopped. With
            // required, defaulted, required and one element, the stop is at 1 but the message says
            // length 2.
            int needed = first_needed(info, i);
            if (needed < 0) return true;
            return g.custom(invalid_length(static_cast<std::size_t>(needed), info.length_text()));
        }
        if (!info.fields[i].read(r, out)) return false;
    }
    // Surplus elements are left unread here, for `close_seq` to meet.
    if (!info.counts_surplus) return true;
    std::size_t count = info.fields.size();
    for (;;) {
        int more = g.next_element(first);
        if (more < 0) return false;
        if (more == 0) break;
        if (!g.skip()) return false;
        ++count;
    }
    // The count started at the number of fields, so five elements for three fields are reported as
    // 5.
    if (count == info.fields.size()) return true;
    return g.custom(invalid_length(count, in_sequence(info)));
}

}  // namespace

bool read_record(Reader& r, const RecordInfo& info, void* out) {
    Grammar g(r);
    int c = g.peek_ws();
    if (c < 0) return g.peek_error(text::eof_value);
    if (c == '[') {
        if (!g.enter()) return false;
        // The outcome of the fields is passed on, so `close_seq` runs after a failure as well.
        return close_seq(r, read_seq_fields(r, info, out));
    }
    if (c == '{') {
        if (!g.enter()) return false;
        return close_map(r, g.record_members(info, out));
    }
    return g.invalid_type(info.type_text());
}

// Fields are moved out of `v` and stored in `out` one by one, so a failure leaves `v` partly
// emptied and `out` partly filled. Fields that are left out keep what `out` already held.
bool record_from_value(Value&& v, const RecordInfo& info, void* out, std::string& error) {
    if (auto* array = v.as_array()) {
        for (std::size_t i = 0; i < info.fields.size(); ++i) {
            if (i >= array->size()) {
                int needed = first_needed(info, i);
                if (needed < 0) break;
                error = invalid_length(static_cast<std::size_t>(needed), info.length_text());
                return false;
            }
            if (!info.fields[i].from_value(std::move((*array)[i]), out, error)) return false;
        }
        // Checked after the fields, so a bad element within the table is reported before the
        // surplus.
        if (array->size() > info.fields.size()) {
            error = invalid_length(array->size(), info.counts_surplus ? in_sequence(info) : std::string(fewer_elements));
            return false;
        }
        return true;
    }
    auto* object = v.as_object();
    if (!object) {
        error = invalid_type(v, info.type_text());
        return false;
    }
    SeenFields seen(info);
    for (auto& [key, member] : *object) {
        int at = find_field(info, key);
        if (at < 0) {
            if (info.refuse_unknown) {
                error = unknown_field(info, key);
                return false;
            }
            // Unknown keys never reach `seen`, so repeating one is no error.
            continue;
        }
        // Tested before the value is converted, so the first occurrence stays in `out`.
        if (seen.test_and_set(static_cast<std::size_t>(at))) {
            error = fmt::format("duplicate field `{}`", key);
            return false;
        }
        if (!info.fields[static_cast<std::size_t>(at)].from_value(std::move(member), out, error)) return false;
    }
    // Members may come in any order, so absence is known only after the whole object is walked.
    if (const int missing = seen.first_missing(); missing >= 0) {
        error = fmt::format("missing field `{}`", info.fields[static_cast<std::size_t>(missing)].key);
        return false;
    }
    return true;
}

void write_record(Writer& w, const RecordInfo& info, const void* record) {
    w.begin_object();
    for (const auto& f : info.fields) {
        if (f.write == Write::Never) continue;
        // `absent` is null for members that are not optional. Under `Write::Always` an empty
        // optional passes this line and reaches `write_value`.
        if (f.write == Write::Auto && f.absent && f.absent(record)) continue;
        // `is_default` answers false for types without a usable `==`, so those are written even
        // under `NotDefault`.
        if (f.write == Write::NotDefault && f.is_default(record)) continue;
        w.key(f.key);
        f.write_value(w, record);
    }
    w.end_object();
}

}  // namespace detail

std::string RecordInfo::type_text() const {
    return fmt::format("{} {}", variant ? "struct variant" : "struct", name);
}

std::string RecordInfo::length_text() const {
    return fmt::format("{} with {} element{}", type_text(), fields.size(), fields.size() == 1 ? "" : "s");
}

}  // namespace json
