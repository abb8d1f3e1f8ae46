#include "torvane-shader-api/translate/backends.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "platform/base64.hpp"
#include "platform/constants.hpp"
#include "platform/dynamic_library.hpp"
#include "platform/executable.hpp"
#include "torvane-shader-api/validator/boundary.hpp"

namespace torvane_shader_api {

std::optional<std::vector<std::uint32_t>> spirv_words(std::string_view base64) {
    auto decoded = platform::decode_base64(base64);
    if (!decoded) return std::nullopt;
    const std::string& bytes = *decoded;
    if (bytes.size() % 4 != 0 || bytes.empty()) return std::nullopt;
    std::vector<std::uint32_t> words(bytes.size() / 4);
    // SPIR-V words in the translator's own order, little-endian.
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[4 * i])) |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[4 * i + 1])) << 8 |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[4 * i + 2])) << 16 |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[4 * i + 3])) << 24;
    return words;
}

namespace {

base::Result<SpirvValidator> resolve_validator(std::string_view library) {
    TORVANE_TRY_ASSIGN(auto opened, platform::DynamicLibrary::open(library));
    SpirvValidator found;
    TORVANE_TRY(opened.resolve(validator::validate_symbol, found.validate));
    TORVANE_TRY(opened.resolve(validator::release_symbol, found.release));
    return found;
}

base::Error unloadable(const base::Error& reason) {
    return base::Error(fmt::format("The SPIR-V validator could not be loaded ({}): install the launcher again to "
                                   "check shader packs.",
                                   reason.message()));
}

// Beside the program, where the build and the installation put it; failing
// that, by the loader's search (a test program's run path names the build's
// program folder). The reason given is the one beside the program.
base::Result<SpirvValidator> open_validator() {
    std::optional<base::Error> beside;
    if (const auto& program = platform::executable_path(); program) {
        auto found = resolve_validator((program->parent_path() / platform::spirv_validator_module).string());
        if (found) return found;
        beside = found.error();
    }
    auto found = resolve_validator(platform::spirv_validator_module);
    if (found) return found;
    return base::unexpected(unloadable(beside ? *beside : found.error()));
}

base::Result<const SpirvValidator*> loaded_validator() {
    static const base::Result<SpirvValidator> loaded = open_validator();
    if (!loaded) return base::fail(loaded.error());
    return &*loaded;
}

}  // namespace

base::Result<SpirvValidator> load_spirv_validator(std::string_view library) {
    auto found = resolve_validator(library);
    if (!found) return base::unexpected(unloadable(found.error()));
    return found;
}

base::Result<std::optional<std::string>> spirv_validation(std::span<const std::uint32_t> words) {
    TORVANE_TRY_ASSIGN(const auto* loaded, loaded_validator());
    char* text = nullptr;
    const int outcome = loaded->validate(words.data(), words.size(), &text);
    if (outcome == validator::valid) return std::optional<std::string>{};
    if (outcome != validator::invalid) return base::fail("the SPIR-V validator could not run");
    std::optional<std::string> problem(text ? text : "invalid SPIR-V");
    loaded->release(text);
    return problem;
}

std::optional<std::string> spirv_problem(std::span<const std::uint32_t> words) {
    auto checked = spirv_validation(words);
    // A check that could not run never passes.
    if (!checked) return checked.error().message();
    return std::move(*checked);
}

std::optional<std::string> refused_capability(std::span<const std::uint32_t> words) {
    // After the five words of the header each instruction gives its length
    // in its first word's high half, its opcode in the low half.
    enum : std::uint32_t { op_capability = 17, op_type_array = 28, op_type_runtime_array = 29, op_type_pointer = 32,
                           op_variable = 59, op_decorate = 71 };
    struct Refused {
        std::uint32_t capability;
        std::string_view name;
    };
    // Int8 is left out: naga declares it for WGSL's own 4×8 packing built-ins.
    static constexpr Refused refused[] = {
        {2, "primitive_index"}, {9, "f16"},  {10, "f64"}, {11, "64-bit integers"}, {22, "16-bit integers"},
        {32, "clip_distances"}, {33, "cull distances"}, {61, "subgroups"}, {62, "subgroups"},
        {63, "subgroups"}, {64, "subgroups"}, {65, "subgroups"}, {66, "subgroups"}, {67, "subgroups"},
        {68, "subgroups"}, {4423, "subgroups"}, {4472, "ray queries"}, {4478, "ray queries"}, {4479, "ray queries"}};
    // Some capabilities need no OpCapability: push constants are a storage
    // class, dual-source blending an output's Index, binding arrays a
    // resource variable of array type.
    constexpr std::uint32_t push_constant = 9, index_decoration = 32;
    auto is_resource_class = [](std::uint32_t storage) { return storage == 0 || storage == 2 || storage == 12; };
    std::vector<std::uint32_t> arrays;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> resource_pointers;  // id, pointee
    for (std::size_t at = 5; at < words.size();) {
        std::uint32_t length = words[at] >> 16, opcode = words[at] & 0xffff;
        if (length == 0 || at + length > words.size()) break;
        auto operand = [&](std::size_t i) { return words[at + 1 + i]; };
        if (opcode == op_capability && length >= 2)
            for (const auto& item : refused)
                if (item.capability == operand(0)) return std::string(item.name);
        if (opcode == op_decorate && length >= 3 && operand(1) == index_decoration) return "dual-source blending";
        if ((opcode == op_type_array || opcode == op_type_runtime_array) && length >= 2) arrays.push_back(operand(0));
        if (opcode == op_type_pointer && length >= 4 && is_resource_class(operand(1)))
            resource_pointers.emplace_back(operand(0), operand(2));
        if (opcode == op_variable && length >= 4) {
            if (operand(2) == push_constant) return "push constants";
            for (const auto& [pointer, pointee] : resource_pointers)
                if (pointer == operand(0) && std::ranges::find(arrays, pointee) != arrays.end()) return "binding arrays";
        }
        at += length;
    }
    return std::nullopt;
}

}  // namespace torvane_shader_api
