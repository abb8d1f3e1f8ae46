// Any input either decodes or gives one error; whatever decodes writes back
// to text that decodes to the same value; reading after other input changes
// nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "json/grammar.hpp"  // forget_member_layouts
#include "json/reader.hpp"
#include "json/record.hpp"

namespace {

enum class Arch { Auto, X64, Arm64 };

struct Probe {
    std::uint32_t version = 0;
    std::optional<std::string> name;
    std::vector<Arch> arches;
    std::map<std::string, std::int64_t> counts;
    std::array<std::string, 2> pair{};
    json::Value extra;
};

// `extra` read as a value, and skipped as an unknown key.
struct Reads {
    std::uint32_t version = 0;
    json::Value extra;
};
struct Skips {
    std::uint32_t version = 0;
};

}  // namespace

template <>
struct json::EnumNames<Arch> {
    static constexpr std::array<std::string_view, 3> names = {"auto", "x64", "arm64"};
};
template <>
struct json::Describe<Probe> {
    static constexpr std::string_view name = "Probe";
    static constexpr std::array fields = {
        json::field<&Probe::version>("version"),
        json::field<&Probe::name>("name"),
        json::field<&Probe::arches>("arches", json::defaulted),
        json::field<&Probe::counts>("counts", json::defaulted),
        json::field<&Probe::pair>("pair", json::defaulted),
        json::field<&Probe::extra>("extra", json::defaulted),
    };
};

template <>
struct json::Describe<Reads> {
    static constexpr std::string_view name = "Probe";
    static constexpr std::array fields = {
        json::field<&Reads::version>("version"),
        json::field<&Reads::extra>("extra"),
    };
};
template <>
struct json::Describe<Skips> {
    static constexpr std::string_view name = "Probe";
    static constexpr std::array fields = {json::field<&Skips::version>("version")};
};

namespace {
// A value skipped under an unknown key fails exactly as the same value read,
// unless reading it runs out of nesting levels, which skipping never takes, or
// the input closes the value and gives the key again.
void skip_matches_read(std::string_view input) {
    const std::string doc = "{\"version\": 1, \"extra\": " + std::string(input) + "}";
    auto read = json::decode_bytes<Reads>(doc);
    auto skipped = json::decode_bytes<Skips>(doc);
    if (!read && (read.error().message == "recursion limit exceeded" ||
                  read.error().message == "duplicate field `extra`"))
        return;
    if (read.has_value() != skipped.has_value()) std::abort();
    if (!read && !(read.error() == skipped.error())) std::abort();
}

// A value as an independent reader holds it, to compare with that reader's.
nlohmann::ordered_json as_other(const json::Value& v) {
    switch (v.kind()) {
        case json::Value::Kind::Null: return nullptr;
        case json::Value::Kind::Bool: return *v.as_bool();
        case json::Value::Kind::U64: return *v.as_u64();
        case json::Value::Kind::I64: return *v.as_i64();
        case json::Value::Kind::F64: return *v.as_f64();
        case json::Value::Kind::String: return v.as_string()->str();
        case json::Value::Kind::Array: {
            auto out = nlohmann::ordered_json::array();
            for (const auto& e : *v.as_array()) out.push_back(as_other(e));
            return out;
        }
        case json::Value::Kind::Object: {
            auto out = nlohmann::ordered_json::object();
            for (const auto& [name, member] : *v.as_object()) out[name.str()] = as_other(member);
            return out;
        }
    }
    return nullptr;
}

// What the reader accepts, an independent reader accepts too, with the same
// names in the same order (a repeated name: first place, last value), texts
// and numbers.
void agrees_with_another_reader(std::string_view input, const json::Value& value) {
    auto other = nlohmann::ordered_json::parse(input.begin(), input.end(), nullptr, false);
    if (other.is_discarded() || other != as_other(value)) std::abort();
}

// A value reads the same after another value in a list as alone, whatever
// names the one before it had: the input is split at its first 0xFF byte
// (a byte no JSON text holds), or read after a copy of itself.
void reads_alike_after_another(std::string_view input) {
    const std::size_t split = input.find('\xFF');
    const std::string_view first = split == input.npos ? input : input.substr(0, split);
    const std::string_view second = split == input.npos ? input : input.substr(split + 1);
    auto alone = json::parse_bytes(second);
    if (!json::parse_bytes(first)) return;
    auto both = json::parse_bytes("[" + std::string(first) + "," + std::string(second) + "]");
    if (!both) {
        if (alone && both.error().message != "recursion limit exceeded") std::abort();
        return;
    }
    const auto& list = *both->as_array();
    if (list.size() != 2) return;
    if (!alone || json::to_string(list[1]) != json::to_string(*alone)) std::abort();
}

// A record's outcome as text: its error, or the record written back.
template <class T>
std::string decoded_text(std::string_view input) {
    auto decoded = json::decode_bytes<T>(input);
    return decoded ? json::to_string(*decoded) : "error: " + decoded.error().text();
}

// Records read the same after other records as with no member layouts kept:
// the layouts kept from earlier records change no outcome.
// The input is split at its first 0xFF byte; the part before is read first.
template <class T>
void reads_alike_after_other_records(std::string_view input) {
    const std::size_t split = input.find('\xFF');
    const std::string_view second = split == input.npos ? input : input.substr(split + 1);
    json::detail::forget_member_layouts();
    const std::string fresh = decoded_text<T>(second);
    if (split != input.npos) (void)decoded_text<T>(input.substr(0, split));
    if (decoded_text<T>(second) != fresh) std::abort();
    // And with the layouts it left itself.
    if (decoded_text<T>(second) != fresh) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto value = json::parse_bytes(input);
    if (value) {
        agrees_with_another_reader(input, *value);
        auto text = json::to_string(*value);
        auto again = json::parse_bytes(text);
        if (!again || json::to_string(*again) != text) std::abort();
        auto pretty = json::parse_bytes(json::to_string_pretty(*value));
        if (!pretty || json::to_string(*pretty) != text) std::abort();
        (void)json::from_value<Probe>(std::move(*value));
    } else if (value.error().line == 0) {
        std::abort();  // errors from text always carry a position
    }
    auto probe = json::decode_bytes<Probe>(input);
    if (probe) {
        auto back = json::decode_text<Probe>(json::to_string(*probe));
        if (!back) std::abort();
    }
    skip_matches_read(input);
    reads_alike_after_another(input);
    reads_alike_after_other_records<Probe>(input);
    reads_alike_after_other_records<std::vector<Probe>>(input);
    return 0;
}
