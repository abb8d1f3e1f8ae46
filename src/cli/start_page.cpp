#include <cstdlib>
#include <string_view>

#include "cli/cli.hpp"
#include "platform/utf8.hpp"

namespace cli {
namespace {

bool page_is(std::string_view wanted) {
    const char* value = std::getenv("TORVANE_LAUNCHER_PAGE");
    if (!value) return false;
    std::string_view text(value);
    return platform::is_utf8(text) && text == wanted;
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
