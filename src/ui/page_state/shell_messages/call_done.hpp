// The reply of a call that answers nothing but that it was done: the empty
// object the calls have always sent.
#pragma once

#include <array>
#include <string_view>

#include "json/record.hpp"

namespace shell_messages {

struct Done {};

}  // namespace shell_messages

template <>
struct json::Describe<shell_messages::Done> {
    static constexpr std::string_view name = "Done";
    static constexpr std::array<json::FieldInfo, 0> fields = {};
};
