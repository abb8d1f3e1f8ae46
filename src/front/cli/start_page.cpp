#include <string_view>

#include "cli/cli.hpp"
#include "platform/environment.hpp"

namespace cli {
namespace {

bool page_is(std::string_view wanted) {
    return platform::env::text("TORVANE_LAUNCHER_PAGE") == wanted;
}

}  // namespace

// Read once: a later change of the variable has no effect.
bool start_page_is_sign_in() {
    static const bool value = page_is("sign-in");
    return value;
}

bool start_page_is_getting_ready() {
    static const bool value = page_is("getting-ready");
    return value;
}

}  // namespace cli
