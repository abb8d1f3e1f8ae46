// What the wardrobe's record tables share.
#pragma once

#include <string_view>

#include "support/decode_table.hpp"

namespace wardrobe_tests {

using support::ReadCase;
using support::ReadPath;

// A claim window as the service sends it when it says nothing more.
inline constexpr std::string_view bare_claim = R"({"state":"open","items":[]})";
inline constexpr std::string_view bare_claim_written =
    R"({"state":"open","items":[],"starts_at":null,"ends_at":null,"claimed":null,"open":false,"preview":false,"one_click":false})";

}  // namespace wardrobe_tests
