// The small codes of the window's messages (where a console line comes from,
// what a dropped file was, a server's problem...) are enumerations with
// names, sent as their numbers: the messages carry the numbers they always
// have, so a window and a program of one build read each other's as before.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "json/codec.hpp"
#include "json/record.hpp"
#include "shared_enums/shared_enums.hpp"

namespace shell_messages {

// Set for each code sent as its number.
template <class E>
inline constexpr bool sent_as_number = false;

template <class E>
concept Code = std::is_enum_v<E> && sent_as_number<E>;

// The shared codes the messages carry, which have no texts of their own.
template <>
inline constexpr bool sent_as_number<shared_enums::SignInPhase> = true;
template <>
inline constexpr bool sent_as_number<shared_enums::CheckVerdict> = true;
template <>
inline constexpr bool sent_as_number<shared_enums::PortStatus> = true;

// A field holding an enumeration that its own codec writes as a name (as
// the stored records want it), sent as its number in this one message.
template <auto Member>
constexpr json::FieldInfo number_field(std::string_view key, json::FieldOptions options = {}) {
    using R = typename json::detail::member_traits<decltype(Member)>::record;
    using E = typename json::detail::member_traits<decltype(Member)>::type;
    using Number = std::underlying_type_t<E>;
    static_assert(std::is_enum_v<E>, "a number field holds an enumeration");
    auto info = json::field<Member>(key, options);
    info.read = [](json::Reader& r, void* record) {
        Number n{};
        if (!json::Codec<Number>::read(r, n)) return false;
        static_cast<R*>(record)->*Member = static_cast<E>(n);
        return true;
    };
    info.from_value = [](json::Value&& v, void* record, std::string& error) {
        Number n{};
        if (!json::Codec<Number>::from_value(std::move(v), n, error)) return false;
        static_cast<R*>(record)->*Member = static_cast<E>(n);
        return true;
    };
    info.write_value = [](json::Writer& w, const void* record) {
        json::Codec<Number>::write(w, static_cast<Number>(static_cast<const R*>(record)->*Member));
    };
    return info;
}

}  // namespace shell_messages

// A code reads any number its underlying type holds, as the plain byte did:
// a number no name has stays the number it came as.
template <shell_messages::Code E>
struct json::Codec<E> {
    using Number = std::underlying_type_t<E>;
    static bool read(json::Reader& r, E& out) {
        Number n{};
        if (!json::Codec<Number>::read(r, n)) return false;
        out = static_cast<E>(n);
        return true;
    }
    static bool from_value(json::Value&& v, E& out, std::string& error) {
        Number n{};
        if (!json::Codec<Number>::from_value(std::move(v), n, error)) return false;
        out = static_cast<E>(n);
        return true;
    }
    static void write(json::Writer& w, const E& v) { json::Codec<Number>::write(w, static_cast<Number>(v)); }
};
