// What a mod jar does in code, told from its class files without running any
// of them: a small strict reader of the class file format keeps each class's
// names, and the feature rules name the kinds of code a carry would lose.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "platform/zip_archive.hpp"
#include "torvane-port-pack/check.hpp"

namespace torvane_port_pack {

struct ClassInfo {
    std::string name;
    std::string super_name;
    std::vector<std::string> interfaces;
    // Own methods in file order, without constructors, initialisers and lambda bodies.
    std::vector<std::string> methods;
    // Every resolvable Class constant but array descriptors, the class's own name included.
    std::set<std::string> referenced;
    bool is_mixin = false;
    bool operator==(const ClassInfo&) const = default;
};

// By name in byte order; a later class of the same name replaces an earlier one.
using ClassMap = std::map<std::string, ClassInfo, std::less<>>;

struct JarClasses {
    std::vector<std::string> entry_names;  // central directory order
    ClassMap classes;
};

inline constexpr std::uint64_t class_entry_cap = 16 * 1024 * 1024 - 1;
inline constexpr std::string_view mixin_descriptor = "Lorg/spongepowered/asm/mixin/Mixin;";

// None when the bytes are no well-formed class file as far as the names go;
// what follows the method table is never read.
std::optional<ClassInfo> read_class(std::string_view bytes);

// Every ".class" entry unpacked under a 1 GiB budget and parsed as it is read;
// an entry that cannot be read or parsed is left out, an entry recorded at
// 16 MiB or more is left out unread. "{jar}: its classes unpack to more than
// 1 GiB" when the budget is spent, "{jar}: {entry}: an entry unpacks to more
// than 15 MiB: refused" for an entry that unpacks past what it recorded.
base::Result<JarClasses> read_jar_classes(const std::filesystem::path& jar);
// The same of the jar already open; `jar` names it in errors.
base::Result<JarClasses> read_archive_classes(const std::filesystem::path& jar, const platform::zip::Archive& archive);

// The kind of code a class based on this game class is, or none for a class
// outside the game's own packages.
std::optional<FeatureKind> vanilla_feature(std::string_view class_name);
bool is_setup_event(std::string_view class_name);
bool is_block_behaviour_method(std::string_view method);
bool is_item_behaviour_method(std::string_view method);
Code summarize_code(const ClassMap& classes);

}  // namespace torvane_port_pack
