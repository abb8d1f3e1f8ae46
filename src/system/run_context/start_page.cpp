#include "run_context/start_page.hpp"

#include <string_view>

#include "platform/environment.hpp"

namespace run_context {
namespace {

bool page_is(std::string_view wanted) {
    return platform::env::text("TORVANE_LAUNCHER_PAGE") == wanted;
}

}  // namespace

bool start_page_is_sign_in() {
    static const bool value = page_is("sign-in");
    return value;
}

bool start_page_is_getting_ready() {
    static const bool value = page_is("getting-ready");
    return value;
}

}  // namespace run_context
