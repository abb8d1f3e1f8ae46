// The named calls a back end answers itself, each by its request record: the
// request read into the record, the handler's reply written back as the JSON
// value the window reads.
#pragma once

#include <string_view>
#include <utility>

#include "base/error.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "json/value.hpp"
#include "shell_messages/call_message.hpp"

namespace startup {

using Answer = base::Result<json::Value>;

// A record without fields is not read at all: those calls never looked at
// what the window sent.
template <class Request>
base::Result<Request> request_from(std::string_view text) {
    if constexpr (json::Describe<Request>::fields.empty()) {
        return Request{};
    } else {
        auto value = json::parse(text);
        if (!value) return base::fail("the window sent a call that is not JSON: " + value.error().text());
        auto read = json::from_value<Request>(std::move(*value));
        if (!read) return base::fail("the window's request does not read: " + read.error().text());
        return std::move(*read);
    }
}

// `lenient`: a request that does not read is taken as the empty record, for
// the window's last words as it fails.
template <class Backend, class Request, auto Handler, bool lenient = false>
Answer answered(Backend& backend, std::string_view text) {
    auto request = request_from<Request>(text);
    if (!request && lenient) request = Request{};
    if (!request) return base::unexpected(request.error());
    TORVANE_TRY_ASSIGN(auto reply, Handler(backend, *request));
    return shell_messages::value_of(reply);
}

template <class Backend>
struct OwnCall {
    std::string_view name;
    Answer (*run)(Backend& backend, std::string_view request);
};

}  // namespace startup
