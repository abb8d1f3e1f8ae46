/*
 * Asks the X server whether the primary button is down, through libxcb functions looked up at run
 * time. load_xcb fills the table and primary_button_held keeps the result in a static, so a failed
 * load is remembered too and later questions give none.
 */
#include "platform/display_pointer.hpp"

#include <xcb/xcb.h>

#include <cstdlib>

#include "platform/dynamic_library.hpp"

namespace platform {
namespace {

struct XcbApi {
    decltype(&::xcb_get_setup) get_setup = nullptr;
    decltype(&::xcb_setup_roots_iterator) setup_roots_iterator = nullptr;
    decltype(&::xcb_query_pointer) query_pointer = nullptr;
    decltype(&::xcb_query_pointer_reply) query_pointer_reply = nullptr;
};

base::Result<XcbApi> load_xcb() {
    TORVANE_TRY_ASSIGN(auto library, DynamicLibrary::open("libxcb.so.1"));
    XcbApi api;
    TORVANE_TRY(library.resolve("xcb_get_setup", api.get_setup));
    TORVANE_TRY(library.resolve("xcb_setup_roots_iterator", api.setup_roots_iterator));
    TORVANE_TRY(library.resolve("xcb_query_pointer", api.query_pointer));
    TORVANE_TRY(library.resolve("xcb_query_pointer_reply", api.query_pointer_reply));
    return api;
}

}  // namespace

std::optional<bool> primary_button_held(xcb_connection_t* connection) {
    if (!connection) return std::nullopt;
    // Opened once for the process; the library stays mapped.
    static const base::Result<XcbApi> xcb = load_xcb();
    if (!xcb) return std::nullopt;
    const xcb_screen_t* screen = xcb->setup_roots_iterator(xcb->get_setup(connection)).data;
    if (!screen) return std::nullopt;
    // The inner call sends the request and the outer one waits for its answer. With no place given
    // for an error, a refused request shows only as a null reply.
    xcb_query_pointer_reply_t* reply =
        xcb->query_pointer_reply(connection, xcb->query_pointer(connection, screen->root), nullptr);
    if (!reply) return std::nullopt;
    const bool held = (reply->mask & XCB_BUTTON_MASK_1) != 0;
    // libxcb leaves freeing a reply to its caller, so the mask is read out first.
    std::free(reply);
    return held;
}

}  // namespace platform
