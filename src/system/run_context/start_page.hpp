// The two start pages that open the window in a fixed preview state, named by
// `TORVANE_LAUNCHER_PAGE`.
#pragma once

namespace run_context {

// `TORVANE_LAUNCHER_PAGE` is set, valid UTF-8 and exactly "sign-in" /
// "getting-ready". Each is read once for the run: a later change of the
// variable has no effect.
bool start_page_is_sign_in();
bool start_page_is_getting_ready();

}  // namespace run_context
