// A page of search hits as the command line's JSON and the window's trust
// notes beside it.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/fit.hpp"
#include "content/registry_client.hpp"
#include "content/sources.hpp"
#include "json/value.hpp"

namespace content {

// "Works", "Partly", "Doesn't run".
std::string_view support_label(FitVerdict::Level level);

// What every listing of a hit shows: id, slug, title, summary, author,
// downloads, page, license.
json::Object search_hit_members(const ModrinthHit& hit);

// A hit's listing with its support, reason (null when it works) and about
// (the registry's trust notes).
json::Object search_hit_json(const ModrinthHit& hit, const FitVerdict& verdict, std::span<const std::string> about);

}  // namespace content
