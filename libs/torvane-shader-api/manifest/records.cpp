// What each manifest record holds: its keys in declared order, each with its
// absence rule; the reader comes from the field's type.
#include "torvane-shader-api/manifest/decoding.hpp"

namespace torvane_shader_api::decoding {

// The tables below are constexpr, so whatever a row passes to field has to be a compile-time
// constant too.
constexpr auto required = Absence::Required;
constexpr auto optional = Absence::Optional;
constexpr auto defaulted = Absence::Defaulted;

// Ties a record type to its table at compile time. A specialization has to be declared before
// anything instantiates the template for that type, so the table of a new record belongs above
// decode_manifest, which starts the decoding.
template <>
struct Describe<Stage> {
    static constexpr std::string_view name = "Stage";
    // The array deduces its element type and its length from the rows: field has to give the same
    // type for every member, whatever the member's own type is, and a new row needs no count. The
    // key is a string apart from the member pointer, so renaming a member leaves the manifest
    // format alone, while changing the string changes it.
    static constexpr std::array fields = {
        field<&Stage::file>("file", required),     field<&Stage::files>("files", defaulted),
        field<&Stage::name>("name", defaulted),    field<&Stage::fog>("fog", defaulted),
        field<&Stage::clouds>("clouds", defaulted), field<&Stage::sun>("sun", defaulted),
        field<&Stage::stars>("stars", defaulted),  field<&Stage::scale>("scale", defaulted),
        field<&Stage::output>("output", defaulted),
    };
};

template <>
struct Describe<RawFrame> {
    static constexpr std::string_view name = "RawFrame";
    static constexpr std::array fields = {field<&RawFrame::blend>("blend", optional)};
};

template <>
struct Describe<RawOption> {
    static constexpr std::string_view name = "RawOption";
    // `default` is a C++ keyword, so the member is called default_value and the string alone fixes
    // the manifest's spelling. Each rule covers one key by itself: nothing here ties min, max,
    // step or values to the option's type.
    static constexpr std::array fields = {
        field<&RawOption::id>("id", required),
        field<&RawOption::name>("name", required),
        field<&RawOption::description>("description", defaulted),
        field<&RawOption::type>("type", required),
        field<&RawOption::default_value>("default", required),
        field<&RawOption::min>("min", optional),
        field<&RawOption::max>("max", optional),
        field<&RawOption::step>("step", optional),
        field<&RawOption::values>("values", optional),
    };
};

template <>
struct Describe<RawPage> {
    static constexpr std::string_view name = "RawPage";
    static constexpr std::array fields = {
        field<&RawPage::id>("id", required),
        field<&RawPage::name>("name", required),
        field<&RawPage::description>("description", defaulted),
        field<&RawPage::columns>("columns", defaulted),
        field<&RawPage::items>("items", required),
    };
};

template <>
struct Describe<SpriteTag> {
    static constexpr std::string_view name = "SpriteTag";
    static constexpr std::array fields = {
        field<&SpriteTag::id>("id", required),
        field<&SpriteTag::sprites>("sprites", required),
    };
};

template <>
struct Describe<Material> {
    static constexpr std::string_view name = "Material";
    // Only id is required, so a material with neither sprites nor blocks breaks no absence rule
    // here, while a SpriteTag must name its sprites.
    static constexpr std::array fields = {
        field<&Material::id>("id", required),
        field<&Material::sprites>("sprites", defaulted),
        field<&Material::blocks>("blocks", defaulted),
        field<&Material::translucent>("translucent", defaulted),
    };
};

template <>
struct Describe<RawTexture> {
    static constexpr std::string_view name = "RawTexture";
    static constexpr std::array fields = {
        field<&RawTexture::id>("id", required),
        field<&RawTexture::file>("file", required),
        field<&RawTexture::filter>("filter", defaulted),
        field<&RawTexture::wrap>("wrap", defaulted),
    };
};

template <>
struct Describe<LightColor> {
    static constexpr std::string_view name = "LightColor";
    static constexpr std::array fields = {
        field<&LightColor::color>("color", required),
        field<&LightColor::blocks>("blocks", required),
    };
};

template <>
struct Describe<ParticleLight> {
    static constexpr std::string_view name = "ParticleLight";
    static constexpr std::array fields = {
        field<&ParticleLight::particles>("particles", required),
        field<&ParticleLight::color>("color", required),
        field<&ParticleLight::reach>("reach", required),
    };
};

template <>
struct Describe<RawBudget> {
    static constexpr std::string_view name = "RawBudget";
    // Raw lists budget as defaulted and gpu_ms is optional, so neither a manifest without a budget
    // nor a budget without gpu_ms breaks an absence rule.
    static constexpr std::array fields = {field<&RawBudget::gpu_ms>("gpu_ms", optional)};
};

template <>
struct Describe<Reflection> {
    static constexpr std::string_view name = "Reflection";
    static constexpr std::array fields = {field<&Reflection::option>("option", defaulted)};
};

template <>
struct Describe<Shadow> {
    static constexpr std::string_view name = "Shadow";
    static constexpr std::array fields = {
        field<&Shadow::resolution>("resolution", defaulted),
        field<&Shadow::distance>("distance", defaulted),
        field<&Shadow::solid_materials>("solid_materials", defaulted),
        field<&Shadow::option>("option", defaulted),
        field<&Shadow::resolution_option>("resolution_option", defaulted),
        field<&Shadow::distance_option>("distance_option", defaulted),
    };
};

template <>
struct Describe<RawDisplacement> {
    static constexpr std::string_view name = "RawDisplacement";
    // The option keys are optional here but defaulted in Shadow, so a row copied between the two
    // needs its rule checked.
    static constexpr std::array fields = {
        field<&RawDisplacement::distance>("distance", defaulted),
        field<&RawDisplacement::cells>("cells", defaulted),
        field<&RawDisplacement::option>("option", optional),
        field<&RawDisplacement::cells_option>("cells_option", optional),
        field<&RawDisplacement::steps_option>("steps_option", optional),
    };
};

template <>
struct Describe<Raw> {
    static constexpr std::string_view name = "Raw";
    // A manifest with just schema, id, name, version and api meets every absence rule. Required
    // keys of a nested record count once that record is present: options may be left out, but an
    // option that is given needs its id, name, type and default.
    static constexpr std::array fields = {
        field<&Raw::schema>("schema", required),
        field<&Raw::id>("id", required),
        field<&Raw::name>("name", required),
        field<&Raw::version>("version", required),
        field<&Raw::api>("api", required),
        field<&Raw::description>("description", defaulted),
        field<&Raw::authors>("authors", defaulted),
        field<&Raw::license>("license", optional),
        field<&Raw::shared>("shared", defaulted),
        field<&Raw::sky>("sky", optional),
        field<&Raw::material>("material", optional),
        field<&Raw::vertex>("vertex", defaulted),
        field<&Raw::weather>("weather", defaulted),
        field<&Raw::post>("post", defaulted),
        field<&Raw::tonemap>("tonemap", optional),
        field<&Raw::frame>("frame", optional),
        field<&Raw::options>("options", defaulted),
        field<&Raw::pages>("pages", defaulted),
        field<&Raw::tags>("tags", defaulted),
        field<&Raw::materials>("materials", defaulted),
        field<&Raw::textures>("textures", defaulted),
        field<&Raw::lights>("lights", defaulted),
        field<&Raw::particle_lights>("particle_lights", defaulted),
        field<&Raw::budget>("budget", defaulted),
        field<&Raw::reflection>("reflection", optional),
        field<&Raw::shadow>("shadow", optional),
        field<&Raw::displacement>("displacement", optional),
    };
};

}  // namespace torvane_shader_api::decoding

namespace torvane_shader_api {

namespace {

// Searches depth first for the string that occupies exactly the range `at`. On success path holds
// the keys from the outermost inward; on failure it is as the caller passed it. Array items add
// nothing to the path, so a value under min in the second of several options gives options, min,
// with no index.
bool keys_to(const torvane_toml::Value& v, torvane_toml::Range at, std::vector<std::string>& path) {
    if (v.range == at && v.kind == torvane_toml::Value::Kind::String) return true;
    for (const auto& item : v.items)
        if (keys_to(item, at, path)) return true;
    for (const auto& entry : v.entries) {
        path.push_back(entry.key);
        if (keys_to(entry.get(), at, path)) return true;
        // Reached only when this entry led nowhere; a hit returns above and keeps the key.
        path.pop_back();
    }
    return false;
}

// The reader refuses a number literal beyond range before any key is seen;
// to name the keys that lead to it, the document is read again with each
// such literal standing as a string of the same length.
std::vector<std::string> keys_to_overflow(std::string_view text, torvane_toml::Range at) {
    std::string working(text);
    torvane_toml::Range literal = at;
    // Each round turns one more overflowing literal into a string and parses again, since the
    // parser reports one error at a time. The limit bounds the work on a hostile document: with
    // more than 64 such literals the path stays empty, and the fault is still reported by its
    // range.
    for (int tries = 0; tries < 64; ++tries) {
        const auto length = literal.end - literal.begin;
        // Two characters are the least that can hold the quotes; a shorter range would make length
        // - 2 wrap around.
        if (length < 2 || literal.end > working.size()) return {};
        // Equal length keeps every later offset valid: 1e999 becomes "000", five characters both
        // times. That is why `at`, measured in the untouched text, still finds its value after
        // several replacements.
        working.replace(literal.begin, length, '"' + std::string(length - 2, '0') + '"');
        auto again = torvane_toml::parse_document(working, true);
        if (again) {
            std::vector<std::string> path;
            return keys_to(*again, at, path) ? path : std::vector<std::string>{};
        }
        // A different error cannot be cured by a replacement, so the search for keys ends here;
        // the caller keeps the first error either way.
        if (!again.error().message.ends_with("number overflowed")) return {};
        literal = again.error().range;
    }
    return {};
}

}  // namespace

// Parses the text, then fills a Raw through the tables above. Both kinds of failure, a syntax
// error and a record that does not fit its table, leave through the same end, where the source
// text is attached.
base::expected<Raw, DecodeError> decode_manifest(std::string_view text) {
    auto document = torvane_toml::parse_document(text, true);
    DecodeError error;
    if (!document) {
        error = decoding::fault(std::move(document.error().message), document.error().range);
        // The overflow is known only by the end of the parser's message. The same words are tested
        // in keys_to_overflow, so a change of wording has to reach both places. The path is sought
        // in the original text, to which the error's range belongs.
        if (error.message.ends_with("number overflowed")) error.path = keys_to_overflow(text, *error.range);
    } else {
        Raw raw;
        if (decoding::decode_record(*document, raw, error)) return raw;
    }
    // The text is copied only for a fault, to show its line.
    error.text = std::make_shared<const std::string>(text);
    return base::unexpected<DecodeError>(std::move(error));
}

}  // namespace torvane_shader_api
