// An instance's launch options record: commands around the game, its environment
// and the helpers it runs under.
#pragma once

#include <map>
#include <string>

#include "json/record.hpp"

namespace launch {

// Launch options; a default member means "nothing set" and is not written.
struct Options {
    std::string pre_launch;
    std::string wrapper;
    std::string post_exit;
    std::map<std::string, std::string> env;
    bool gamemode = false;
    bool mangohud = false;
    bool dedicated_gpu = false;
    bool operator==(const Options&) const = default;
};

}  // namespace launch

template <>
struct json::Describe<launch::Options> {
    static constexpr std::string_view name = "Launch";
    static constexpr FieldOptions when_not_default{Presence::Defaulted, false, Write::NotDefault};
    static constexpr std::array fields = {
        field<&launch::Options::pre_launch>("pre_launch", when_not_default),
        field<&launch::Options::wrapper>("wrapper", when_not_default),
        field<&launch::Options::post_exit>("post_exit", when_not_default),
        field<&launch::Options::env>("env", when_not_default),
        field<&launch::Options::gamemode>("gamemode", when_not_default),
        field<&launch::Options::mangohud>("mangohud", when_not_default),
        field<&launch::Options::dedicated_gpu>("dedicated_gpu", when_not_default),
    };
};
