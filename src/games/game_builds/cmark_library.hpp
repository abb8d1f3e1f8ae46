// libcmark, opened on the first release notes shown rather than linked: the
// other commands start without mapping it. Its header gives the types only.
#pragma once

#include <cmark.h>

#include <string_view>

#include "base/error.hpp"

namespace game_builds::detail {

struct CmarkApi {
    decltype(&::cmark_parse_document) parse_document;
    decltype(&::cmark_node_free) node_free;
    decltype(&::cmark_iter_new) iter_new;
    decltype(&::cmark_iter_free) iter_free;
    decltype(&::cmark_iter_next) iter_next;
    decltype(&::cmark_iter_get_node) iter_get_node;
    decltype(&::cmark_node_get_type) node_get_type;
    decltype(&::cmark_node_get_list_type) node_get_list_type;
    decltype(&::cmark_node_get_list_start) node_get_list_start;
    decltype(&::cmark_node_get_url) node_get_url;
    decltype(&::cmark_node_get_literal) node_get_literal;
};

// Opened from the named library; a failure is a sentence naming the loader's
// reason and the Debian package that brings it.
base::Result<CmarkApi> load_cmark_api(std::string_view library = "libcmark.so.0.30.2");

// Loaded once for the process, on first use.
base::Result<const CmarkApi*> cmark_api();

}  // namespace game_builds::detail
