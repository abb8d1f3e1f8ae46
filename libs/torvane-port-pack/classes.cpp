/*
 * Parses class files for the names they hold and sums up which game features a jar's code touches.
 * read_archive_classes takes what read_classes_at_once managed, reads the rest through the
 * library, and stores each ClassInfo in a map under its class name. summarize_code needs that map
 * complete, because class_feature follows superclasses through it until it reaches a class outside
 * the jar, which vanilla_feature sorts by package. The constant tables of method, package and
 * event names decide what counts as behaviour or as a game event.
 */
#include "torvane-port-pack/classes.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "torvane-port-pack/archive.hpp"
#include "torvane-port-pack/capped.hpp"
#include "torvane-port-pack/class_reads.hpp"

namespace fs = std::filesystem;

namespace torvane_port_pack {
namespace {

// Reads big-endian numbers off the front; any read past the end spoils it.
class Bytes {
public:
    // Keeps a view and no copy, so the class bytes must outlive this reader and every view taken
    // from it.
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
    // at_ moves only after a bounds check and so stays within the size, which is why the
    // subtraction cannot wrap. A failed read leaves both the position and any output untouched;
    // the other reads keep the same rule.
    bool skip(std::size_t n) {
        if (bytes_.size() - at_ < n) return false;
        at_ += n;
        return true;
    }
    bool u1(std::uint8_t& out) {
        if (bytes_.size() - at_ < 1) return false;
        out = byte(at_++);
        return true;
    }
    bool u2(std::uint16_t& out) {
        if (bytes_.size() - at_ < 2) return false;
        out = static_cast<std::uint16_t>(byte(at_) << 8 | byte(at_ + 1));
        at_ += 2;
        return true;
    }
    bool u4(std::uint32_t& out) {
        if (bytes_.size() - at_ < 4) return false;
        // The top bytes are widened before the shift, because a byte of 0x80 or more shifted by 24
        // would not fit a signed int.
        out = static_cast<std::uint32_t>(byte(at_)) << 24 | static_cast<std::uint32_t>(byte(at_ + 1)) << 16 |
              static_cast<std::uint32_t>(byte(at_ + 2)) << 8 | byte(at_ + 3);
        at_ += 4;
        return true;
    }
    bool view(std::size_t n, std::string_view& out) {
        if (bytes_.size() - at_ < n) return false;
        out = bytes_.substr(at_, n);
        at_ += n;
        return true;
    }

private:
    std::uint8_t byte(std::size_t i) const { return static_cast<std::uint8_t>(bytes_[i]); }
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// The constants a class's names come from, by pool index, for one read only.
// Utf8 texts stay raw views into the class bytes until a name is taken.
struct Pool {
    std::vector<std::string_view> utf8;
    // Tells an empty Utf8 constant from an index that holds none.
    std::vector<bool> has_utf8;
    std::vector<std::uint16_t> class_name;  // 0: no Class constant there

    // Null for an index out of range or one that holds another kind of constant, so indices taken
    // straight from the file can be passed in unchecked.
    const std::string_view* text_at(std::size_t index) const {
        return index < utf8.size() && has_utf8[index] ? &utf8[index] : nullptr;
    }
};

// Class files store modified UTF-8, which can differ from the standard form, so the bytes are
// checked before they are copied as they are.
std::string decoded(std::string_view raw) { return base::is_utf8(raw) ? std::string(raw) : base::lossy_text(raw); }

// Takes two steps, from the Class constant to its text index and from there to the text. Index 0
// ends in an empty string, which is what a class without a superclass gets.
std::string class_name_at(const Pool& pool, std::size_t index) {
    if (index >= pool.class_name.size()) return {};
    const std::string_view* text = pool.text_at(pool.class_name[index]);
    return text ? decoded(*text) : std::string();
}

// The recorded count is one more than the last index, and index 0 is unused: a count of 3 means
// constants 1 and 2. Nothing is resolved here, because a constant may refer to one that comes
// later in the pool.
bool read_pool(Bytes& in, Pool& pool) {
    std::uint16_t count = 0;
    if (!in.u2(count)) return false;
    pool.utf8.assign(count, {});
    pool.has_utf8.assign(count, false);
    pool.class_name.assign(count, 0);
    for (std::size_t i = 1; i < count;) {
        std::uint8_t tag = 0;
        if (!in.u1(tag)) return false;
        std::size_t payload = 0;
        switch (tag) {
        case 1: {
            std::uint16_t length = 0;
            if (!in.u2(length) || !in.view(length, pool.utf8[i])) return false;
            pool.has_utf8[i] = true;
            ++i;
            continue;
        }
        case 7:
            // Only the index of the text is kept, since that text may not have been read yet.
            if (!in.u2(pool.class_name[i])) return false;
            ++i;
            continue;
        case 5:
        case 6:
            // Eight bytes over two indices; as the last constant it simply ends the pool.
            if (!in.skip(8)) return false;
            i += 2;
            continue;
        case 15: payload = 3; break;
        case 8:
        case 16:
        case 19:
        case 20: payload = 2; break;
        case 3:
        case 4:
        case 9:
        case 10:
        case 11:
        case 12:
        case 17:
        case 18: payload = 4; break;
        // The length of an unknown constant is unknown too, so nothing after it could be found.
        default: return false;
        }
        if (!in.skip(payload)) return false;
        ++i;
    }
    return true;
}

// A field or method table; `name` sees each member's name index.
template <typename OnMember>
bool read_members(Bytes& in, OnMember&& name) {
    std::uint16_t count = 0;
    if (!in.u2(count)) return false;
    for (std::uint16_t m = 0; m < count; ++m) {
        std::uint16_t name_index = 0;
        std::uint16_t attributes = 0;
        if (!in.skip(2) || !in.u2(name_index) || !in.skip(2) || !in.u2(attributes)) return false;
        for (std::uint16_t a = 0; a < attributes; ++a) {
            std::uint32_t length = 0;
            if (!in.skip(2) || !in.u4(length) || !in.skip(length)) return false;
        }
        name(name_index);
    }
    return true;
}

// "method_1234" and "m_1234_" match; "method_", "method_12a" and "m__" do not, because at least
// one digit and nothing but digits must stand between the fixed parts.
bool is_obfuscated_method(std::string_view name) {
    auto digits = [](std::string_view text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (name.starts_with("method_")) return digits(name.substr(7));
    if (name.starts_with("m_") && name.size() > 3 && name.ends_with('_')) return digits(name.substr(2, name.size() - 3));
    return false;
}

// "a/b/C$D" gives "C$D", and a name without a slash comes back whole. The result is a view into
// the argument.
std::string_view simple_name(std::string_view name) {
    const auto slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Overrides that do not count as behaviour. Any method name missing from this list does count, so
// adding one here can change a class from block_behaviour to block_shape or to no feature.
constexpr std::array<std::string_view, 24> plain_block_methods = {
    "codec",
    "rotate",
    "mirror",
    "getShape",
    "updateShape",
    "animateTick",
    "skipRendering",
    "getFluidState",
    "canBeReplaced",
    "getLightBlock",
    "getRenderShape",
    "isPathfindable",
    "getVisualShape",
    "getDescriptionId",
    "getCloneItemStack",
    "getCollisionShape",
    "getOcclusionShape",
    "getShadeBrightness",
    "getInteractionShape",
    "getStateForPlacement",
    "getBlockSupportShape",
    "propagatesSkylightDown",
    "useShapeForLightOcclusion",
    "createBlockStateDefinition",
};
// All six are in plain_block_methods as well. That is needed, because shapes are looked at only
// when no behaviour method was found.
constexpr std::array<std::string_view, 6> shape_methods = {
    "getShape", "getVisualShape", "getCollisionShape", "getOcclusionShape", "getInteractionShape", "getBlockSupportShape",
};
constexpr std::array<std::string_view, 6> plain_item_methods = {
    "isFoil", "getName", "getBarColor", "getBarWidth", "appendHoverText", "getDescriptionId",
};
constexpr std::array<std::string_view, 4> event_packages = {
    "net/neoforged/neoforge/event/",
    "net/minecraftforge/event/",
    "net/fabricmc/fabric/api/event/",
    "net/fabricmc/fabric/api/entity/event/",
};
// Looked for anywhere in the class's simple name, so "Register" alone already covers
// "RegisterCommandsEvent".
constexpr std::array<std::string_view, 9> setup_words = {
    "BuildCreativeModeTabContentsEvent", "RegisterEvent",     "Register",
    "Lifecycle",                         "ModConfigEvent",    "AddPackFindersEvent",
    "ItemGroupEvents",                   "ClientLifecycleEvents", "ServerLifecycleEvents",
};
// Looked for in the full path; the slashes on both sides make them match whole package parts only.
constexpr std::array<std::string_view, 3> setup_path_words = {"/lifecycle/", "/registries/", "/registry/"};
constexpr std::string_view menu_provider = "net/minecraft/world/MenuProvider";
constexpr std::string_view packet_payload = "net/minecraft/network/protocol/common/custom/CustomPacketPayload";
constexpr std::string_view command_package = "com/mojang/brigadier/";
// The depth of in-jar superclasses looked through; it also ends a cycle.
constexpr int superclass_depth = 64;

template <std::size_t N>
bool is_one_of(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Judges a class by the first superclass outside the jar and by the methods gathered on the way.
// If A extends B in the same jar and B extends net/minecraft/world/level/block/Block, A is judged
// as a block with the methods of both.
std::optional<FeatureKind> class_feature(const ClassInfo& info, const ClassMap& classes,
                                         std::map<std::string, std::vector<std::string>>& examples) {
    // The views point into the ClassInfo objects of the map, so the map must not change while this
    // runs. The set drops overrides of the same name and puts the examples in order.
    std::set<std::string_view> methods(info.methods.begin(), info.methods.end());
    std::string_view base = info.super_name;
    for (int depth = 0; depth < superclass_depth; ++depth) {
        const auto parent = classes.find(base);
        if (parent == classes.end()) break;
        methods.insert(parent->second.methods.begin(), parent->second.methods.end());
        base = parent->second.super_name;
    }
    const std::optional<FeatureKind> kind = vanilla_feature(base);
    // Besides returning the matches it records them in `examples`, even when the class is then
    // reported as unread.
    auto behaviour = [&](auto&& is_behaviour) {
        std::vector<std::string> found;
        for (std::string_view m : methods)
            if (is_behaviour(m)) found.emplace_back(m);
        if (!found.empty()) examples[std::string(simple_name(info.name))] = found;
        return found;
    };
    // With no known game superclass, the class's own interfaces can still tell. Those of its
    // in-jar superclasses are not consulted.
    if (!kind) {
        for (const std::string& interface : info.interfaces) {
            if (interface == menu_provider) return FeatureKind::menu;
            if (interface == packet_payload) return FeatureKind::network;
        }
        return std::nullopt;
    }
    switch (*kind) {
    case FeatureKind::block_behaviour: {
        const auto found = behaviour(is_block_behaviour_method);
        if (!found.empty())
            return std::any_of(found.begin(), found.end(), [](const std::string& m) { return is_obfuscated_method(m); })
                       ? FeatureKind::unread
                       : FeatureKind::block_behaviour;
        for (std::string_view shape : shape_methods)
            if (methods.contains(shape)) return FeatureKind::block_shape;
        return std::nullopt;
    }
    case FeatureKind::item_behaviour:
        if (behaviour(is_item_behaviour_method).empty()) return std::nullopt;
        return FeatureKind::item_behaviour;
    case FeatureKind::unread:
        // A class that declares and inherits no named methods within the jar has nothing to
        // report.
        if (methods.empty()) return std::nullopt;
        return FeatureKind::unread;
    // The remaining kinds follow from the superclass alone, whatever the methods are.
    default: return kind;
    }
}

}  // namespace

// Walks the file strictly in order, because the format gives no offsets to its tables. Names are
// resolved only after the method table has been read whole, so a truncated file yields nothing
// rather than half a class.
std::optional<ClassInfo> read_class(std::string_view bytes) {
    // Ten bytes are the magic, the version and the constant count, so the skip of eight below
    // cannot fail.
    if (bytes.size() < 10 || bytes.substr(0, 4) != std::string_view("\xCA\xFE\xBA\xBE", 4)) return std::nullopt;
    Bytes in(bytes);
    in.skip(8);
    Pool pool;
    if (!read_pool(in, pool)) return std::nullopt;
    std::uint16_t self = 0;
    std::uint16_t super = 0;
    std::uint16_t interface_count = 0;
    if (!in.skip(2) || !in.u2(self) || !in.u2(super) || !in.u2(interface_count)) return std::nullopt;
    std::vector<std::uint16_t> interfaces(interface_count);
    for (std::uint16_t& index : interfaces)
        if (!in.u2(index)) return std::nullopt;
    // Field names are not wanted, but the table must be walked to find where the methods begin.
    if (!read_members(in, [](std::uint16_t) {})) return std::nullopt;
    std::vector<std::uint16_t> method_names;
    if (!read_members(in, [&](std::uint16_t name) { method_names.push_back(name); })) return std::nullopt;

    ClassInfo info;
    info.name = class_name_at(pool, self);
    info.super_name = class_name_at(pool, super);
    info.interfaces.reserve(interfaces.size());
    for (std::uint16_t index : interfaces) info.interfaces.push_back(class_name_at(pool, index));
    for (std::uint16_t index : method_names) {
        const std::string_view* text = pool.text_at(index);
        // The '<' test drops both <init> and <clinit>. A name index without a Utf8 constant behind
        // it is passed over and does not fail the class.
        if (!text || text->starts_with('<') || text->starts_with("lambda$")) continue;
        info.methods.push_back(decoded(*text));
    }
    for (std::size_t i = 1; i < pool.class_name.size(); ++i) {
        if (pool.class_name[i] == 0) continue;
        const std::string_view* text = pool.text_at(pool.class_name[i]);
        if (text && !text->starts_with('[')) info.referenced.insert(decoded(*text));
    }
    // The descriptor is ASCII, so raw bytes equal it exactly when their decoded text does.
    for (std::size_t i = 1; i < pool.utf8.size() && !info.is_mixin; ++i)
        info.is_mixin = pool.has_utf8[i] && pool.utf8[i] == mixin_descriptor;
    return info;
}

base::Result<JarClasses> read_jar_classes(const fs::path& jar) {
    TORVANE_TRY_ASSIGN(const platform::zip::Archive archive, open_archive(jar));
    return read_archive_classes(jar, archive);
}

base::Result<JarClasses> read_archive_classes(const fs::path& jar, const platform::zip::Archive& archive) {
    // One more than class_entry_cap, so every entry listed here fits the cap if it unpacks to its
    // recorded size.
    constexpr std::uint64_t skipped_from = 16 * 1024 * 1024;
    JarClasses result;
    const std::uint64_t count = archive.count();
    result.entry_names.reserve(count);
    std::vector<std::uint64_t> indices;
    for (std::uint64_t i = 0; i < count; ++i) {
        auto name = archive.name(i);
        // A name that cannot be read fails the whole jar, unlike an entry that cannot be opened,
        // which is only left out.
        if (!name) return base::fail(fmt::format("{}: {}", jar.string(), name.error().message()));
        if (name->ends_with(".class") && archive.declared_size(i) < skipped_from) indices.push_back(i);
        // Every entry's name is kept, not just those of classes, so that position i here is entry
        // i. read_directory compares the names by that position.
        result.entry_names.push_back(std::move(*name));
    }
    // Runs parallel to `indices`: reads[at] belongs to entry indices[at].
    std::vector<ClassRead> reads = read_classes_at_once(archive, result.entry_names, indices, archive_budget);
    std::uint64_t budget = archive_budget;
    for (std::size_t at = 0; at < indices.size(); ++at) {
        const std::uint64_t i = indices[at];
        // What was read at once counts as read here while the budget stays above one class's cap.
        if (budget > class_entry_cap && reads[at].kind == ClassRead::Kind::read) {
            // Cannot wrap: unpack refuses anything above class_entry_cap, and the budget was just
            // found to be larger than that.
            budget -= reads[at].consumed;
            if (auto& info = reads[at].info) {
                // The key is copied first because the name lives inside the object that the next
                // line moves from.
                std::string key = info->name;
                result.classes.insert_or_assign(std::move(key), std::move(*info));
            }
            continue;
        }
        auto entry = archive.open_entry(i);
        if (!entry) continue;
        auto bytes = read_entry_capped(budget, entry_reader(*entry), archive.declared_size(i), class_entry_cap);
        if (!bytes) {
            // Every entry here records less than 16 MiB: one that unpacks past
            // its cap or the budget ends the scan, whichever limit it met.
            if (!is_entry_too_large(bytes.error())) continue;
            return base::fail(fmt::format("{}: its classes unpack to more than 1 GiB", jar.string()));
        }
        if (auto info = read_class(*bytes)) {
            std::string key = info->name;
            result.classes.insert_or_assign(std::move(key), std::move(*info));
        }
    }
    return result;
}

// The rules are tried from top to bottom and the first match wins, so a narrow package has to
// stand above a wider prefix that also covers it: world/item/crafting is tested before world/item.
std::optional<FeatureKind> vanilla_feature(std::string_view class_name) {
    constexpr std::string_view game = "net/minecraft/";
    if (!class_name.starts_with(game)) return std::nullopt;
    const std::string_view rest = class_name.substr(game.size());
    // Such a name carries no package to judge by, so the class is known to be the game's but not
    // what kind it is.
    if (rest.starts_with("class_")) return FeatureKind::unread;
    const auto slash = rest.rfind('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view package = rest.substr(0, slash);
    const std::string_view simple = rest.substr(slash + 1);
    if (package == "world/level/block/entity") return FeatureKind::block_entity;
    if (package.starts_with("world/level/block")) return FeatureKind::block_behaviour;
    // Both conditions are needed: another class in the same package, such as one named Slot, gives
    // none.
    if (package == "world/inventory" && simple.ends_with("Menu")) return FeatureKind::menu;
    if (package.starts_with("world/entity")) return FeatureKind::entity;
    if (package.starts_with("world/item/crafting")) return FeatureKind::recipe;
    if (package.starts_with("world/item/enchantment")) return FeatureKind::enchantment;
    if (package.starts_with("world/item")) return FeatureKind::item_behaviour;
    if (package.starts_with("world/level/levelgen")) return FeatureKind::worldgen;
    if (package == "world/effect") return FeatureKind::effect;
    if (package.starts_with("client/gui/screens") || package.starts_with("client/gui/components"))
        return FeatureKind::screen;
    if (package.starts_with("client/renderer") || package.starts_with("client/model")) return FeatureKind::renderer;
    if (package.starts_with("client/particle") || package.starts_with("core/particles")) return FeatureKind::particle;
    return std::nullopt;
}

// Either test is enough: a word within the simple name or a package part within the path.
bool is_setup_event(std::string_view class_name) {
    const std::string_view simple = simple_name(class_name);
    for (std::string_view word : setup_words)
        if (contains(simple, word)) return true;
    for (std::string_view word : setup_path_words)
        if (contains(class_name, word)) return true;
    return false;
}

bool is_block_behaviour_method(std::string_view method) { return !is_one_of(plain_block_methods, method); }

bool is_item_behaviour_method(std::string_view method) { return !is_one_of(plain_item_methods, method); }

// Goes over the map twice: first to give each class at most one feature, then to collect events
// and commands from what the classes refer to.
Code summarize_code(const ClassMap& classes) {
    Code code;
    for (const auto& [name, info] : classes) {
        if (info.is_mixin) {
            ++code.features[FeatureKind::mixin];
            // A mixin is counted as that alone, whatever it extends. Its references are still
            // looked at in the second pass.
            continue;
        }
        if (auto feature = class_feature(info, classes, code.examples)) ++code.features[*feature];
    }
    for (const auto& [name, info] : classes) {
        for (const std::string& referenced : info.referenced) {
            const bool event = std::any_of(event_packages.begin(), event_packages.end(),
                                           [&](std::string_view p) { return referenced.starts_with(p); });
            if (event && !is_setup_event(referenced)) {
                const std::string_view simple = simple_name(referenced);
                // Nested events are filed under their outer class: "PlayerEvent$BreakSpeed"
                // becomes "PlayerEvent". Without a '$' the whole name is kept.
                code.events.emplace(simple.substr(0, simple.find('$')));
            }
            // This marks presence and is not a tally: the value stays 1 however many references
            // there are.
            if (referenced.starts_with(command_package)) code.features.try_emplace(FeatureKind::command, 1);
        }
    }
    if (!code.events.empty()) code.features[FeatureKind::events] = code.events.size();
    code.classes = classes.size();
    return code;
}

}  // namespace torvane_port_pack
