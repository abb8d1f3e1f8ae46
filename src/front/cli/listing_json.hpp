// The JSON elements of the world, data pack, pack and screenshot listings.
#pragma once

#include <chrono>
#include <vector>

#include "datapacks/datapacks.hpp"
#include "json/value.hpp"
#include "packs/pack_records.hpp"
#include "screenshots/screenshots.hpp"
#include "worlds/world_rows.hpp"

namespace cli {

// Milliseconds since 1970, truncated; earlier times are 0.
std::uint64_t unix_ms(std::chrono::system_clock::time_point when);

json::Value world_json(const worlds::WorldRow& world);
json::Value world_list_json(const std::vector<worlds::WorldRow>& worlds);
json::Value datapack_json(const datapacks::DatapackRow& pack);
json::Value datapack_list_json(const std::vector<datapacks::DatapackRow>& packs);
json::Value pack_json(const packs::PackRow& pack);
json::Value pack_list_json(const std::vector<packs::PackRow>& packs);
json::Value screenshot_json(const screenshots::Screenshot& shot);
json::Value screenshot_list_json(const std::vector<screenshots::Screenshot>& shots);

}  // namespace cli
