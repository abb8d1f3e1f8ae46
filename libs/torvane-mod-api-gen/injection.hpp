// The injection records that carry a build's trait-method injections to the client's
// generated mod API, and the change of that module: each record's method added to the
// `Hooks` trait and its event struct to the module.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "json/record.hpp"
#include "torvane-mod-api-gen/trait_injection.hpp"

namespace mod_api_gen {

struct Injection {
    std::string name;
    std::string event;
    std::string declaration;
    std::string event_declaration;
};

Injection injection_record(const TraitInjection& injection);

// The records as one compact JSON array, members in order.
std::string injections_json(const std::vector<Injection>& injections);

// The generated API module's new text; an error leaves nothing of a partly changed module.
base::Result<std::string> apply_trait_injections(std::string_view source, std::string_view injections);

}  // namespace mod_api_gen

template <>
struct json::Describe<mod_api_gen::Injection> {
    static constexpr std::string_view name = "Injection";
    static constexpr bool refuse_unknown = true;
    static constexpr std::array fields = {
        json::field<&mod_api_gen::Injection::name>("name"),
        json::field<&mod_api_gen::Injection::event>("event"),
        json::field<&mod_api_gen::Injection::declaration>("declaration"),
        json::field<&mod_api_gen::Injection::event_declaration>("event_declaration"),
    };
};
