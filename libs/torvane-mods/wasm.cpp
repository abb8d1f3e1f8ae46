/*
 * Walks a WebAssembly component by hand to learn which functions it imports from the torvane:mods
 * interfaces, and turns such a list into an API level. list_mod_api_imports starts Reader::binary,
 * which cuts the bytes into sections, reads those of a component through cursors of their own and
 * calls itself for nested binaries. Type sections build a table that import sections look up by
 * index, so sections have to be walked in order. The first failure ends the walk.
 * scan_api_level_mark stands apart and only searches the raw bytes for a text mark.
 */
#include "torvane-mods/wasm.hpp"

#include <map>

#include <fmt/format.h>

namespace torvane_mods {

namespace {

using base::fail;

// Depth starts at 0 and is shared by nested binaries and the types inside them. 64 is still
// accepted and 65 refused, which bounds the recursion on the call stack.
constexpr int max_nesting = 64;

// A bounds-checked cursor; every failure names the offset where it stood.
class Cursor {
public:
    // bytes may be a slice of a larger input and base is the slice's place in it, so errors name
    // offsets in the whole: base 0x10 with 3 bytes read gives 0x13. Views handed out point into
    // bytes and must not outlive it.
    Cursor(std::string_view bytes, std::size_t base) : bytes_(bytes), base_(base) {}
    bool done() const { return at_ >= bytes_.size(); }
    std::size_t offset() const { return base_ + at_; }
    const std::string& error() const { return error_; }
    // Keeps the first message and ignores later ones. The false result lets callers write return
    // fail(...).
    bool fail(std::string_view what) {
        if (error_.empty()) error_ = fmt::format("{} (at offset 0x{:x})", what, offset());
        return false;
    }
    bool byte(std::uint8_t& out) {
        if (at_ >= bytes_.size()) return fail("unexpected end");
        out = static_cast<std::uint8_t>(bytes_[at_++]);
        return true;
    }
    // Unsigned LEB128: seven bits a byte, lowest first, the high bit saying that more follow. 0xac
    // 0x02 gives 44 + (2 << 7) = 300. Five bytes can carry 35 bits, so the sum is held in 64 and
    // compared with the 32-bit maximum at the end; a fifth byte that still asks for more is
    // refused.
    bool u32(std::uint32_t& out) {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            std::uint8_t b = 0;
            if (!byte(b)) return false;
            value |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) {
                if (value > 0xffffffffu) return fail("integer too large");
                out = static_cast<std::uint32_t>(value);
                return true;
            }
        }
        return fail("integer representation too long");
    }
    // A signed LEB of up to 33 bits, as type indices are written.
    bool s33(std::int64_t& out) {
        std::int64_t value = 0;
        int shift = 0;
        std::uint8_t b = 0;
        do {
            if (shift >= 35) return fail("integer representation too long");
            if (!byte(b)) return false;
            value |= static_cast<std::int64_t>(b & 0x7f) << shift;
            shift += 7;
        } while (b & 0x80);
        // Bit 0x40 of the last byte is the sign and is spread over the bits above: 0x7f gives 127
        // | -128 = -1, while 0x05 stays 5.
        if (shift < 64 && (b & 0x40)) value |= -(static_cast<std::int64_t>(1) << shift);
        out = value;
        return true;
    }
    bool take(std::size_t n, std::string_view& out) {
        // Compared with what is left, not as at_ + n, so a huge n cannot wrap round. at_ never
        // passes the end, which keeps the subtraction from going below zero.
        if (n > bytes_.size() - at_) return fail("unexpected end");
        out = bytes_.substr(at_, n);
        at_ += n;
        return true;
    }
    bool name(std::string_view& out) {
        std::uint32_t n = 0;
        return u32(n) && take(n, out);
    }
    bool skip(std::size_t n) {
        std::string_view ignored;
        return take(n, ignored);
    }
    std::size_t base() const { return base_; }
    std::size_t position() const { return at_; }

private:
    std::string_view bytes_;
    std::size_t base_;
    std::size_t at_ = 0;
    std::string error_;
};

// One component type: for an instance type, the names of its function exports.
struct Type {
    // Set only by tag 0x42 in deftype. A component type fills functions too, and this flag is what
    // keeps those out of the import list.
    bool instance = false;
    std::vector<std::string> functions;
};

// The methods exist mainly to move the cursor past one construct: items in a section carry no
// length of their own, so the next begins where this one ends, and even unused values have to be
// read.
struct Reader {
    std::string error;

    // Takes the message over from a cursor that is about to go away; an error already set by a
    // nested binary wins.
    bool fail_with(Cursor& c) {
        if (error.empty()) error = c.error();
        return false;
    }

    // A negative number stands for a primitive type, such as 0x7f read as -1, and the rest are
    // type indices. Neither is needed here, so the value is dropped.
    bool valtype(Cursor& c) {
        std::int64_t v = 0;
        return c.s33(v);
    }

    bool labelled_list(Cursor& c, bool with_type) {
        std::uint32_t n = 0;
        if (!c.u32(n)) return false;
        // n drives the loop and reserves no memory. Each item needs at least one byte, so a count
        // larger than the data ends in "unexpected end".
        for (std::uint32_t i = 0; i < n; ++i) {
            std::string_view label;
            if (!c.name(label) || (with_type && !valtype(c))) return false;
        }
        return true;
    }

    bool optional_valtype(Cursor& c) {
        std::uint8_t present = 0;
        if (!c.byte(present)) return false;
        if (present == 0) return true;
        if (present != 1) return c.fail("invalid optional value type");
        return valtype(c);
    }

    // Parameters come first, then results in one of two forms: 0x00 with a single type, or 0x01
    // with a labelled list. 0x01 0x00 is therefore a function without results.
    bool functype(Cursor& c) {
        if (!labelled_list(c, true)) return false;
        std::uint8_t form = 0;
        if (!c.byte(form)) return false;
        if (form == 0x00) return valtype(c);
        if (form != 0x01) return c.fail("invalid function results");
        return labelled_list(c, true);
    }

    // The tag is passed in because deftype has already consumed it to rule out the other sorts of
    // type.
    bool defvaltype(Cursor& c, std::uint8_t tag) {
        if (tag >= 0x73 && tag <= 0x7f) return true;  // primitive
        switch (tag) {
            case 0x64: return true;  // error-context
            case 0x72: return labelled_list(c, true);  // record
            case 0x71: {  // variant
                std::uint32_t n = 0;
                if (!c.u32(n)) return false;
                for (std::uint32_t i = 0; i < n; ++i) {
                    std::string_view label;
                    std::uint8_t refines = 0;
                    if (!c.name(label) || !optional_valtype(c) || !c.byte(refines)) return false;
                    if (refines == 1) {
                        std::uint32_t idx = 0;
                        if (!c.u32(idx)) return false;
                    } else if (refines != 0) {
                        return c.fail("invalid variant case");
                    }
                }
                return true;
            }
            case 0x70: return valtype(c);  // list
            case 0x6f: {  // tuple
                std::uint32_t n = 0;
                if (!c.u32(n)) return false;
                for (std::uint32_t i = 0; i < n; ++i)
                    if (!valtype(c)) return false;
                return true;
            }
            case 0x6e:
            case 0x6d: return labelled_list(c, false);  // flags, enum
            case 0x6b: return valtype(c);  // option
            case 0x6a: return optional_valtype(c) && optional_valtype(c);  // result
            case 0x69:
            case 0x68: {  // own, borrow
                std::uint32_t idx = 0;
                return c.u32(idx);
            }
            case 0x66: return optional_valtype(c);  // stream
            case 0x65: return optional_valtype(c);  // future
            default: break;
        }
        return c.fail(fmt::format("invalid type tag 0x{:x}", tag));
    }

    // index is written only where the form has one: a type (kind 0x03) with bound 0x01 leaves the
    // caller's value alone. Callers therefore start it at 0 and look at kind before using it.
    bool externdesc(Cursor& c, std::uint8_t& kind, std::uint32_t& index) {
        if (!c.byte(kind)) return false;
        switch (kind) {
            case 0x00: {
                std::uint8_t module = 0;
                if (!c.byte(module)) return false;
                if (module != 0x11) return c.fail("invalid core module type");
                return c.u32(index);
            }
            case 0x01:
            case 0x04:
            case 0x05: return c.u32(index);
            case 0x02:
            case 0x03: {
                std::uint8_t bound = 0;
                if (!c.byte(bound)) return false;
                if (bound == 0x00) return c.u32(index);
                if (bound == 0x01) return true;
                return c.fail("invalid type bound");
            }
            default: break;
        }
        return c.fail("invalid external kind");
    }

    bool externname(Cursor& c, std::string_view& out) {
        std::uint8_t form = 0;
        if (!c.byte(form)) return false;
        if (form != 0x00 && form != 0x01) return c.fail("invalid import or export name");
        if (!c.name(out)) return false;
        if (form == 0x01) {  // a version suffix follows
            std::string_view suffix;
            return c.name(suffix);
        }
        return true;
    }

    // The sort is not handed back, which is why binary peeks at its first byte beforehand. For a
    // core sort the second byte overwrites the 0x00.
    bool alias(Cursor& c) {
        std::uint8_t sort = 0, target = 0;
        if (!c.byte(sort)) return false;
        if (sort == 0x00 && !c.byte(sort)) return false;  // core sort
        if (!c.byte(target)) return false;
        std::uint32_t a = 0, b = 0;
        std::string_view name;
        switch (target) {
            case 0x00: return c.u32(a) && c.name(name);
            case 0x01: return c.u32(a) && c.name(name);
            case 0x02: return c.u32(a) && c.u32(b);
            default: break;
        }
        return c.fail("invalid alias target");
    }

    bool core_type(Cursor& c, int depth);

    // Declarations inside an instance or component type.
    bool declarations(Cursor& c, Type& type, bool component, int depth) {
        std::uint32_t n = 0;
        if (!c.u32(n)) return false;
        for (std::uint32_t i = 0; i < n; ++i) {
            std::uint8_t tag = 0;
            if (!c.byte(tag)) return false;
            if (tag == 0x00) {
                if (!core_type(c, depth + 1)) return false;
            } else if (tag == 0x01) {
                // Functions exported by a nested type are not exports of the outer one, so they go
                // into an entry that is thrown away.
                Type ignored;
                if (!deftype(c, ignored, depth + 1)) return false;
            } else if (tag == 0x02) {
                if (!alias(c)) return false;
            } else if (tag == 0x04 || (component && tag == 0x03)) {
                // Imports and exports share one layout. An import is accepted in a component type
                // only, and just the exported functions are recorded, in the order of declaration.
                std::string_view name;
                std::uint8_t kind = 0;
                std::uint32_t index = 0;
                if (!externname(c, name) || !externdesc(c, kind, index)) return false;
                if (tag == 0x04 && kind == 0x01) type.functions.emplace_back(name);
            } else {
                return c.fail("invalid type declaration");
            }
        }
        return true;
    }

    bool deftype(Cursor& c, Type& type, int depth) {
        if (depth > max_nesting) return c.fail("types nested too deeply");
        std::uint8_t tag = 0;
        if (!c.byte(tag)) return false;
        switch (tag) {
            case 0x40: return functype(c);
            case 0x41: return declarations(c, type, true, depth);
            case 0x42: type.instance = true; return declarations(c, type, false, depth);
            case 0x3f: {  // resource
                std::uint8_t rep = 0, has_dtor = 0;
                if (!c.byte(rep) || !c.byte(has_dtor)) return false;
                if (has_dtor == 1) {
                    std::uint32_t f = 0;
                    return c.u32(f);
                }
                return has_dtor == 0 || c.fail("invalid resource type");
            }
            default: break;
        }
        return defvaltype(c, tag);
    }

    // A nested binary: a core module or a component.
    bool binary(std::string_view bytes, std::size_t base, int depth, std::vector<std::string>* imports);
};

// Nothing from a core type is recorded, and it takes no slot in the table of component types.
bool Reader::core_type(Cursor& c, int depth) {
    if (depth > max_nesting) return c.fail("types nested too deeply");
    std::uint8_t tag = 0;
    if (!c.byte(tag)) return false;
    if (tag == 0x60) {  // function type: parameter and result value types
        for (int part = 0; part < 2; ++part) {
            std::uint32_t n = 0;
            if (!c.u32(n)) return false;
            for (std::uint32_t i = 0; i < n; ++i)
                if (!valtype(c)) return false;
        }
        return true;
    }
    if (tag != 0x50) return c.fail("invalid core type");
    std::uint32_t n = 0;  // module type declarations
    if (!c.u32(n)) return false;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint8_t d = 0;
        if (!c.byte(d)) return false;
        std::string_view a, b;
        if (d == 0x00) {  // import: module, name, import description
            if (!c.name(a) || !c.name(b) || !c.byte(d)) return false;
            std::uint32_t x = 0;
            if (!c.u32(x)) return false;
        } else if (d == 0x01) {
            if (!core_type(c, depth + 1)) return false;
        } else if (d == 0x02) {
            std::uint8_t sort = 0, target = 0;
            std::uint32_t x = 0, y = 0;
            if (!c.byte(sort) || !c.byte(target) || !c.u32(x) || !c.u32(y)) return false;
        } else if (d == 0x03) {
            std::uint32_t x = 0;
            if (!c.name(a) || !c.byte(d) || !c.u32(x)) return false;
        } else {
            return c.fail("invalid module type declaration");
        }
    }
    return true;
}

// imports is shared down the recursion, so nested components add to the same list, while the type
// table is local because each component numbers its types from 0. A false return means that error
// is set.
bool Reader::binary(std::string_view bytes, std::size_t base, int depth, std::vector<std::string>* imports) {
    Cursor c(bytes, base);
    if (depth > max_nesting) {
        c.fail("components nested too deeply");
        return fail_with(c);
    }
    std::string_view header;
    // The length 4 is spelled out because a string_view made from the literal alone would stop at
    // its leading NUL. With fewer than 8 bytes, take has already recorded "unexpected end" and the
    // message about the magic number is not kept.
    if (!c.take(8, header) || header.substr(0, 4) != std::string_view("\0asm", 4)) {
        c.fail("magic header not detected: bad magic number");
        return fail_with(c);
    }
    bool component = header.substr(4) == std::string_view("\x0d\x00\x01\x00", 4);
    bool module = header.substr(4) == std::string_view("\x01\x00\x00\x00", 4);
    if (!component && !module) {
        c.fail("unknown binary version");
        return fail_with(c);
    }
    std::vector<Type> types;
    while (!c.done()) {
        std::uint8_t id = 0;
        std::uint32_t size = 0;
        std::string_view content;
        if (!c.byte(id) || !c.u32(size) || !c.take(size, content)) return fail_with(c);
        // The cursor now stands past the content, so its start lies size bytes back: an id at
        // offset 8 and a one-byte size of 5 leave the cursor at 15, and the content begins at 10.
        std::size_t content_base = c.offset() - size;
        if (module) continue;  // a core module's sections carry no component imports
        Cursor s(content, content_base);
        bool ok = true;
        switch (id) {
            case 1:
            case 4: ok = binary(content, content_base, depth + 1, imports); break;
            case 7: {
                std::uint32_t n = 0;
                ok = s.u32(n);
                for (std::uint32_t i = 0; ok && i < n; ++i) {
                    // The entry is added first and filled in place. deftype does not touch this
                    // table, so the reference from back() stays valid.
                    types.emplace_back();
                    ok = deftype(s, types.back(), depth + 1);
                }
                break;
            }
            case 6: {
                std::uint32_t n = 0;
                ok = s.u32(n);
                for (std::uint32_t i = 0; ok && i < n; ++i) {
                    // An aliased type takes a place in the type index space.
                    std::uint8_t sort = static_cast<std::uint8_t>(s.position() < content.size() ? content[s.position()] : 0);
                    ok = alias(s);
                    // 0x03 is the sort of a type. A core alias begins with 0x00, so an aliased
                    // core type takes no place here.
                    if (ok && sort == 0x03) types.emplace_back();
                }
                break;
            }
            case 10:
            case 11: {
                std::uint32_t n = 0;
                ok = s.u32(n);
                for (std::uint32_t i = 0; ok && i < n; ++i) {
                    std::string_view name;
                    std::uint8_t kind = 0;
                    std::uint32_t index = 0;
                    ok = externname(s, name) && (id == 11 ? s.skip(1) && s.u32(index) && [&] {
                        // An export: sort, index and an optional type.
                        std::uint8_t has_type = 0;
                        if (!s.byte(has_type)) return false;
                        return has_type == 0 || (has_type == 1 && externdesc(s, kind, index)) || s.fail("invalid export");
                    }() : externdesc(s, kind, index));
                    if (!ok || id != 10) continue;
                    // An imported type takes a slot as well; without it, later indices would point
                    // at the wrong entries.
                    if (kind == 0x03) types.emplace_back();
                    constexpr std::string_view prefix = "torvane:mods/";
                    // index comes from the input, so its range is tested before the lookup.
                    // Imports that do not match are skipped, not refused.
                    if (kind != 0x05 || !name.starts_with(prefix) || index >= types.size() || !types[index].instance)
                        continue;
                    auto interface = name.substr(prefix.size(), name.find('@') == std::string_view::npos
                                                                    ? std::string_view::npos
                                                                    : name.find('@') - prefix.size());
                    for (const auto& f : types[index].functions) imports->push_back(fmt::format("{}.{}", interface, f));
                }
                if (ok && s.position() != content.size()) ok = s.fail("section size mismatch: unexpected data at the end of the section");
                break;
            }
            default: break;  // other sections are only bounded, not read
        }
        // A failed nested binary has set error itself and s knows nothing of it; in the other
        // cases the message is still in s.
        if (!ok) return error.empty() ? fail_with(s) : false;
    }
    return true;
}

struct Level {
    std::string_view name;
    std::uint32_t level;
};

// Names have to match the interface.function spelling that binary builds. A name that is absent
// here counts as level 8 in api_level_of_imports, one above the highest row, so adding a row of
// level 8 means raising that number too.
constexpr Level levels[] = {
    {"log.write", 0}, {"game.get-player", 0}, {"game.get-clock", 0}, {"chat.show", 0}, {"hud.set-panel", 0},
    {"hud.clear", 0}, {"storage.get", 0}, {"storage.set", 0}, {"storage.delete", 0}, {"command.run", 0},
    {"ui.open-screen", 0}, {"ui.close-screen", 0}, {"ui.set-settings", 0}, {"input.claim-items", 0},
    {"input.register-key", 0}, {"input.held", 0}, {"input.poll", 0}, {"input.claim-wheel", 0}, {"input.mapping", 0},
    {"input.clicks-per-second", 0}, {"render.set-hud", 0}, {"render.gui-size", 0}, {"render.shake", 0},
    {"render.set-corner", 0}, {"render.clear-corner", 0}, {"render.text-width", 0}, {"render.frame-stats", 0},
    {"render.set-zoom", 0}, {"render.set-minimap", 1}, {"players.online", 1}, {"players.tell", 1},
    {"players.broadcast", 1}, {"game.raycast", 2}, {"command.run-quiet", 3}, {"world.get-block", 4},
    {"world.get-biome", 4}, {"world.set-blocks", 4}, {"recipes.items", 5}, {"recipes.all", 5}, {"recipes.known", 5},
    {"browser.set-items", 6}, {"browser.poll", 6}, {"browser.set-recipes", 6}, {"recipes.place", 6},
    {"recipes.give", 6}, {"render.set-far-terrain", 7},
};

}  // namespace

std::optional<std::uint32_t> scan_api_level_mark(std::string_view bytes) {
    constexpr std::string_view mark = "torvane-mod-api-level:";
    if (bytes.size() < 27) return std::nullopt;
    // A mark is 22 bytes of text, four characters and a ';', 27 in all, so the bound keeps at + 26
    // inside the input. The first mark with readable digits wins, and unreadable ones are passed
    // over.
    for (std::size_t at = 0; at + 27 <= bytes.size(); ++at) {
        if (bytes.compare(at, mark.size(), mark) != 0 || bytes[at + 26] != ';') continue;
        auto digits = bytes.substr(at + 22, 4);
        // A plus sign may stand in the first of the four places: 0012 and +012 both give 12.
        std::size_t from = digits[0] == '+' ? 1 : 0;
        bool readable = true;
        std::uint32_t value = 0;
        for (std::size_t i = from; i < 4; ++i) {
            if (digits[i] < '0' || digits[i] > '9') readable = false;
            else value = value * 10 + static_cast<std::uint32_t>(digits[i] - '0');
        }
        if (readable) return value;
    }
    return std::nullopt;
}

base::Result<std::vector<std::string>> list_mod_api_imports(std::string_view bytes) {
    Reader reader;
    std::vector<std::string> imports;
    if (!reader.binary(bytes, 0, 0, &imports)) return fail("not a component: " + reader.error);
    // The walk above steps over much without judging it, so the names are returned only if
    // validate_wasm finds nothing wrong either.
    TORVANE_TRY_ASSIGN(auto invalid, validate_wasm(bytes));
    if (invalid) return fail("not a component: " + *invalid);
    return imports;
}

// Gives the highest level and the first import that reached it: chat.show, players.tell,
// world.get-block and world.get-biome yield 4 and world.get-block. With an empty list, or nothing
// above level 0, the name is absent.
std::pair<std::uint32_t, std::optional<std::string>> api_level_of_imports(const std::vector<std::string>& imports) {
    std::pair<std::uint32_t, std::optional<std::string>> result{0, std::nullopt};
    for (const auto& name : imports) {
        const Level* found = nullptr;
        for (const auto& l : levels)
            if (l.name == name) found = &l;
        // An unknown name ends the search at once, whatever level was found before it.
        if (!found) return {8, name};
        if (found->level > result.first || !result.second) {
            if (found->level > result.first || (!result.second && found->level > 0)) result = {found->level, name};
        }
    }
    return result;
}

}  // namespace torvane_mods
