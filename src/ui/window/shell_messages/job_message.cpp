/*
 * Turns a job's message into one JSON text, `{"kind":...,"body":...}`, and back. The kind is the
 * record's `json::Describe` name, so both directions share it and a new variant alternative needs
 * no entry here. Decoding checks the envelope first, then tries the alternatives in order until
 * one has that name.
 */
#include "shell_messages/job_message.hpp"

#include <fmt/format.h>

#include "json/codec.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"

namespace shell_messages {
namespace {

template <std::size_t... I>
base::Result<JobMessage> decode_kind(std::string_view kind, json::Value body, std::index_sequence<I...>) {
    // Stays the answer when no alternative's name matches.
    base::Result<JobMessage> found = base::fail(fmt::format("the job sent a message of an unknown kind: {}", kind));
    const auto try_one = [&]<std::size_t N>() {
        using T = std::variant_alternative_t<N, JobMessage>;
        if (json::Describe<T>::name != kind) return false;
        // Moving the body out is fine here: a matching name ends the search, so no later
        // alternative needs it.
        auto decoded = json::from_value<T>(std::move(body));
        if (decoded) {
            found = JobMessage(std::in_place_index<N>, std::move(*decoded));
        } else {
            found = base::fail(fmt::format("the job's {} message does not read: {}", kind, decoded.error().text()));
        }
        // True even when the body did not read, so the fold stops and that error is kept.
        return true;
    };
    (try_one.template operator()<I>() || ...);
    return found;
}

}  // namespace

std::string_view kind_name(const JobMessage& message) {
    return std::visit([](const auto& m) { return json::Describe<std::decay_t<decltype(m)>>::name; }, message);
}

std::string encode(const JobMessage& message) {
    return std::visit(
        [](const auto& m) {
            std::string text = R"({"kind":")";
            // Goes in unescaped, so a record's name must hold no quote or backslash.
            text += json::Describe<std::decay_t<decltype(m)>>::name;
            text += R"(","body":)";
            text += json::to_string(m);
            text += '}';
            return text;
        },
        message);
}

base::Result<JobMessage> decode(std::string_view text) {
    auto value = json::parse(text);
    if (!value) return base::fail("the job sent a message that is not JSON: " + value.error().text());
    const auto* kind = value->find("kind");
    auto* body = value->find("body");
    if (!kind || !kind->as_string() || !body) return base::fail("the job sent a message without its kind and body");
    const std::string name(kind->as_string()->view());
    return decode_kind(name, std::move(*body), std::make_index_sequence<std::variant_size_v<JobMessage>>{});
}

}  // namespace shell_messages
