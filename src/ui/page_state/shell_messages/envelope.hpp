// The envelope every channel's messages travel in, {"kind": ..., "body": ...},
// for any variant of described records.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "base/error.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "json/record.hpp"
#include "json/writer.hpp"

namespace shell_messages::envelope {

// The name comes from the `Describe` of the alternative held, the same one `decode_kind` compares,
// so renaming it changes the wire.
template <class Variant>
std::string_view kind_name(const Variant& message) {
    return std::visit([](const auto& m) { return json::Describe<std::decay_t<decltype(m)>>::name; }, message);
}

template <class Variant>
std::string encode(const Variant& message) {
    return std::visit(
        [](const auto& m) {
            // The kind is pasted in unescaped, so a record's name must hold no quote, backslash or
            // control character; a `RepoFailed` starts {"kind":"RepoFailed","body": and its own
            // JSON follows.
            std::string text = R"({"kind":")";
            text += json::Describe<std::decay_t<decltype(m)>>::name;
            text += R"(","body":)";
            text += json::to_string(m);
            text += '}';
            return text;
        },
        message);
}

// Tries the variant's alternatives in order; the `||` fold stops at the first whose name matches,
// so `body` is moved from at most once and the earlier of two equal names wins.
template <class Variant, std::size_t... I>
base::Result<Variant> decode_kind(std::string_view kind, json::Value body, std::index_sequence<I...>) {
    // Stays the answer when no alternative matches.
    base::Result<Variant> found = base::fail(fmt::format("the job sent a message of an unknown kind: {}", kind));
    const auto try_one = [&]<std::size_t N>() {
        using T = std::variant_alternative_t<N, Variant>;
        if (json::Describe<T>::name != kind) return false;
        auto decoded = json::from_value<T>(std::move(body));
        if (decoded) {
            // Built by index, so the alternative is the one matched even if `T` converts to
            // another or occurs twice.
            found = Variant(std::in_place_index<N>, std::move(*decoded));
        } else {
            found = base::fail(fmt::format("the job's {} message does not read: {}", kind, decoded.error().text()));
        }
        // True even when the body failed to read: the kind was found, and its own error is kept.
        return true;
    };
    (try_one.template operator()<I>() || ...);
    return found;
}

template <class Variant>
base::Result<Variant> decode(std::string_view text) {
    auto value = json::parse(text);
    if (!value) return base::fail("the job sent a message that is not JSON: " + value.error().text());
    const auto* kind = value->find("kind");
    auto* body = value->find("body");
    // A kind that is not a string is refused like a missing one.
    if (!kind || !kind->as_string() || !body) return base::fail("the job sent a message without its kind and body");
    // Copied, so the name does not lean on the parsed value while its body is moved out.
    const std::string name(kind->as_string()->view());
    return decode_kind<Variant>(name, std::move(*body), std::make_index_sequence<std::variant_size_v<Variant>>{});
}

}  // namespace shell_messages::envelope
