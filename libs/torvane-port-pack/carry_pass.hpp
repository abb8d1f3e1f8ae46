// The carry of one mod jar's content into the game's own data format: the
// mod's own data and assets files checked, converted where the game reads
// them differently and written below {mod folder}/carry, every other data or
// assets file set aside unchanged below {mod folder}/outside, the files the
// jar lacks added, then the mod manifest and carry-report.json written last.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "torvane-port-pack/carry_namespaces.hpp"
#include "torvane-port-pack/carry_report.hpp"
#include "torvane-port-pack/jar_info.hpp"
#include "torvane-port-pack/oracle_facts.hpp"
#include "torvane-port-pack/worldgen_rules.hpp"

namespace torvane_port_pack::carry {

struct CarryInputs {
    std::filesystem::path jar;
    JarInfo info;
    std::filesystem::path mod_folder;
    // The game's facts: with them blocks and items take the templates they
    // name, else the blockstate files and the stand-in table decide.
    const oracle::Facts* facts = nullptr;
    // Vanilla blocks that may serve as templates; none: every one.
    std::function<bool(std::string_view block_id)> template_ok;
    // Namespaces whose content the port carries: the processor and modifier
    // rewrites keep what refers to them.
    NamespaceTest covered;
    // Namespaces provided elsewhere, which the mod never claims.
    NamespaceTest provided;
    // Convention biome tags by name, written where carried structures need them.
    const worldgen::LoaderBiomeTags* biome_tags = nullptr;
    // The jar already open (its directory read once for several passes); none: opened here.
    const platform::zip::Archive* archive = nullptr;
};

inline constexpr std::string_view old_layout_text =
    "Made for Minecraft 1.20 or older: Torvane ports mods made for 1.21 and later.";

// 1 to 64 of a-z, 0-9 and "_".
bool is_carryable_mod_id(std::string_view id);
// "mod id \"Bad-Id\" is not [a-z0-9_]{1,64}: rename it before carrying over".
std::string bad_mod_id_text(std::string_view id);

base::Result<CarryReport> carry_mod(const CarryInputs& inputs);

}  // namespace torvane_port_pack::carry
