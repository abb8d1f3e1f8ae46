// The manifest's sequence of checks: header, stages and post passes, source
// paths, then the options, tables and effects; the first broken rule ends it.
#include <algorithm>
#include <array>
#include <set>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "torvane-shader-api/manifest/checking.hpp"
#include "torvane-shader-api/manifest/texts.hpp"

namespace torvane_shader_api {

namespace {

using texts::quote;

// Plain ranges keep the answer free of the locale and refuse the bytes of non-ASCII UTF-8 letters.
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Looser than a WGSL identifier at the start and stricter on case: "9_lives" passes, "My_Pack" and
// "my-pack" do not.
bool is_pack_id(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    return std::all_of(id.begin(), id.end(), [](char c) { return (c >= 'a' && c <= 'z') || is_digit(c) || c == '_'; });
}

// The extension is matched by case, so "sky.WGSL" is refused. A bare ".wgsl" fails too, since
// is_plain_path takes no component that starts with a dot.
bool is_wgsl_source(std::string_view path) { return path.size() >= 5 && path.ends_with(".wgsl") && is_plain_path(path); }

// A name a pass may write: free of the post stage's own bindings.
bool is_free_output(std::string_view name) {
    // A binding added to the post stage needs its name here as well, or a pass could declare an
    // output that collides with it.
    static constexpr std::array<std::string_view, 12> bound = {
        "frame",        "history",       "previous",       "shadow_map",     "scene_color",     "scene_depth",
        "shadow_color", "scene_surface", "linear_sampler", "shadow_sampler", "nearest_sampler", "shadow_map_translucent"};
    // The empty test comes first because name[0] is read in the same condition.
    if (name.empty() || name.size() > 32 || !(name[0] >= 'a' && name[0] <= 'z')) return false;
    if (!std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || is_digit(c) || c == '_'; }))
        return false;
    if (name.starts_with("torvane_")) return false;
    return std::find(bound.begin(), bound.end(), name) == bound.end();
}

// Has to run before the other checks: it sets `out.api`, which check_stages reads to word its
// refusal.
base::Result<void> check_header(const Raw& raw, Manifest& out) {
    if (raw.schema != 1) return base::fail(fmt::format("schema {}; this Torvane reads 1", raw.schema));
    if (raw.api == "0.1") out.api = ShaderApi::V0_1;
    else if (raw.api == "0.2") out.api = ShaderApi::V0_2;
    else return base::fail(fmt::format("written for shader API {}; this Torvane serves 0.1 and 0.2", raw.api));
    // For 0.1 the mere presence of either table is refused. For 0.2 a [frame] without `blend` is
    // accepted and leaves the default, gamma.
    if (out.api == ShaderApi::V0_1) {
        if (raw.tonemap) return base::fail("[tonemap] is shader API 0.2: the pack says api = \"0.1\"");
        if (raw.frame) return base::fail("[frame] is shader API 0.2: the pack says api = \"0.1\"");
    } else if (raw.frame && raw.frame->blend) {
        if (*raw.frame->blend == "gamma") out.blend = FrameBlend::Gamma;
        else if (*raw.frame->blend == "linear") out.blend = FrameBlend::Linear;
        else return base::fail(fmt::format("frame.blend {}: gamma or linear", quote(*raw.frame->blend)));
    }
    if (!is_pack_id(raw.id)) return base::fail(fmt::format("id {} is not [a-z0-9_]{{1,64}}", quote(raw.id)));
    // Trimming serves the test only: " Dusk " passes and is stored with its spaces.
    if (base::unicode::trim(raw.name).empty() || base::unicode::trim(raw.version).empty())
        return base::fail("name and version can't be empty");
    return {};
}

// Walks the passes in order and keeps each distinct output with the scale it was first written at.
// Passes writing "bloom" at 0.5, "bloom" at 0.5 again and "glow" at 0.25, then a last one with
// neither key, give two outputs and pass; "bloom" at 0.5 and later at 1.0 is refused.
base::Result<void> check_post(const std::vector<Stage>& post) {
    struct Written {
        // A view into the pass's own `output`, valid because `post` does not change during the
        // walk.
        std::string_view name;
        float scale;
    };
    std::vector<Written> outputs;
    for (std::size_t i = 0; i < post.size(); ++i) {
        const Stage& pass = post[i];
        float scale = pass.scale.value_or(1.0f);
        // Exact comparison works here: 1, 0.5 and 0.25 have exact float values. Anything else,
        // such as 0.3 or NaN, is refused.
        if (pass.scale && scale != 1.0f && scale != 0.5f && scale != 0.25f)
            return base::fail(fmt::format("{}: scale {} is not one of [1.0, 0.5, 0.25]", pass.file, texts::plain(scale)));
        // A lone pass is also the last one. Writing `scale = 1.0` on it is allowed, as that equals
        // leaving the key out.
        if (i + 1 == post.size()) {
            if (pass.output || scale != 1.0f)
                return base::fail(
                    fmt::format("{}: the last [[post]] pass draws the picture: no `output` or `scale`", pass.file));
        } else if (!pass.output) {
            if (scale != 1.0f) return base::fail(fmt::format("{}: a scaled pass writes an `output`", pass.file));
        } else {
            if (!is_free_output(*pass.output))
                return base::fail(fmt::format("{}: output {} is not a free WGSL name ([a-z][a-z0-9_]*, at most 32)",
                                              pass.file, quote(*pass.output)));
            // Several passes may write one output as long as their scales agree, so a repeated
            // name is looked up and not refused outright.
            auto same = std::find_if(outputs.begin(), outputs.end(), [&](const Written& w) { return w.name == *pass.output; });
            if (same == outputs.end()) outputs.push_back({*pass.output, scale});
            else if (same->scale != scale)
                return base::fail(fmt::format("{}: output {} is written at two scales", pass.file, quote(*pass.output)));
        }
    }
    // Counts names, not passes: five passes that all write "bloom" use one of the four places.
    if (outputs.size() > 4) return base::fail(fmt::format("{} [[post]] outputs; a pack may write 4", outputs.size()));
    return {};
}

base::Result<void> check_stages(const Raw& raw, Manifest& out) {
    // [vertex] does not count as a stage here, so a pack with nothing else gets the "no stage"
    // message; the next rule catches a [vertex] beside, say, only a [sky].
    bool any = raw.sky || raw.material || raw.weather || !raw.post.empty() || raw.tonemap;
    if (!any)
        return base::fail(out.api == ShaderApi::V0_1
                              ? "no stage: give it a [sky], a [material], a [weather] or a [[post]]"
                              : "no stage: give it a [sky], a [material], a [weather], a [[post]] or a [tonemap]");
    if (raw.vertex && !raw.material) return base::fail("[vertex] needs a [material]: they draw terrain together");

    // Tests that the key is present, so its value makes no difference.
    auto sets_fog = [](const std::optional<Stage>& s) { return s && s->fog; };
    bool fog = sets_fog(raw.sky) || sets_fog(raw.vertex) || sets_fog(raw.tonemap) ||
               std::any_of(raw.post.begin(), raw.post.end(), [](const Stage& s) { return s.fog.has_value(); });
    if (fog) return base::fail("`fog` is a key of [material] only");

    auto sets_post_keys = [](const std::optional<Stage>& s) { return s && (s->scale || s->output); };
    if (sets_post_keys(raw.tonemap) || sets_post_keys(raw.vertex) || sets_post_keys(raw.sky) || sets_post_keys(raw.material))
        return base::fail("`scale` and `output` are keys of [[post]] only");

    TORVANE_TRY(check_post(raw.post));
    // Comes after check_post, so a chain that is too long and also has a bad output hears about
    // the output first.
    if (raw.post.size() > 12) return base::fail(fmt::format("{} post passes; a pack may chain 12", raw.post.size()));

    std::vector<const Stage*> stages;
    // `s` points at an optional: `*s` asks whether the stage is there and `&**s` takes its address
    // inside `raw`. Nothing is copied, and `raw` outlives the list.
    for (const auto* s : {&raw.sky, &raw.material, &raw.vertex, &raw.weather})
        if (*s) stages.push_back(&**s);
    for (const auto& p : raw.post) stages.push_back(&p);
    if (raw.tonemap) stages.push_back(&*raw.tonemap);
    for (const Stage* s : stages) {
        if (!is_wgsl_source(s->file)) return base::fail(fmt::format("{} is not a plain path to a .wgsl file", quote(s->file)));
        for (const auto& f : s->files)
            if (!is_wgsl_source(f)) return base::fail(fmt::format("{} is not a plain path to a .wgsl file", quote(f)));
    }
    for (const auto& f : raw.shared)
        if (!is_wgsl_source(f)) return base::fail(fmt::format("{} is not a plain path to a .wgsl file", quote(f)));

    auto sets_sky_keys = [](const Stage& s) { return s.clouds || s.sun || s.stars; };
    bool sky_keys = (raw.material && sets_sky_keys(*raw.material)) || (raw.tonemap && sets_sky_keys(*raw.tonemap)) ||
                    std::any_of(raw.post.begin(), raw.post.end(), sets_sky_keys);
    if (sky_keys) return base::fail("`clouds`, `sun` and `stars` are keys of [sky] only");
    return {};
}

// The order matters. The header sets the API version for the stage check, and the options must be
// in `out` before the pages and effects, which look option ids up there.
base::Result<Manifest> check(Raw raw) {
    Manifest out;
    TORVANE_TRY(check_header(raw, out));
    TORVANE_TRY(check_stages(raw, out));
    TORVANE_TRY_ASSIGN(out.options, checking::check_options(raw.options));
    TORVANE_TRY(checking::check_tags(raw));
    TORVANE_TRY(checking::check_materials(raw));
    TORVANE_TRY_ASSIGN(out.pages, checking::check_pages(raw.pages, out.options));
    TORVANE_TRY_ASSIGN(out.textures, checking::check_textures(raw.textures));
    TORVANE_TRY(checking::check_lights(raw));
    TORVANE_TRY(checking::check_effects(raw, out));

    // Moving waits until the last check has passed, because the checks read `raw`: check_effects,
    // for one, asks for `raw.material` and `raw.post`. Options, pages, textures, the GPU budget
    // and displacement are absent below because the checks already filled them.
    out.id = std::move(raw.id);
    out.name = std::move(raw.name);
    out.version = std::move(raw.version);
    out.description = std::move(raw.description);
    out.authors = std::move(raw.authors);
    out.license = std::move(raw.license);
    out.shared = std::move(raw.shared);
    out.sky = std::move(raw.sky);
    out.material = std::move(raw.material);
    out.vertex = std::move(raw.vertex);
    out.weather = std::move(raw.weather);
    out.post = std::move(raw.post);
    out.tonemap = std::move(raw.tonemap);
    out.tags = std::move(raw.tags);
    out.materials = std::move(raw.materials);
    out.lights = std::move(raw.lights);
    out.particle_lights = std::move(raw.particle_lights);
    out.reflection = std::move(raw.reflection);
    out.shadow = std::move(raw.shadow);
    return out;
}

}  // namespace

// Whatever is not V0_1 prints as "0.2", so a new version needs its own branch.
std::string_view to_text(ShaderApi api) { return api == ShaderApi::V0_1 ? "0.1" : "0.2"; }

// Takes one component per turn. "sky/main.wgsl" gives "sky" and "main.wgsl" and passes; "/a",
// "a//b" and "a/" each yield an empty component, and "../a" one that starts with a dot.
// Backslashes, colons and spaces fall outside the allowed characters.
bool is_plain_path(std::string_view path) {
    if (path.empty()) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part[0] == '.') return false;
        for (char c : part)
            if (!(is_ascii_letter(c) || is_digit(c) || c == '.' || c == '_' || c == '-')) return false;
        if (slash == std::string_view::npos) return true;
        // At most the length of the path, where substr still gives an empty view; that is how a
        // trailing slash gets refused on the next turn.
        start = slash + 1;
    }
}

// Upper case is allowed, unlike in pack ids and post outputs, but a leading digit or underscore is
// not.
bool is_wgsl_identifier(std::string_view text) {
    if (text.empty() || text.size() > 64 || !is_ascii_letter(text[0])) return false;
    if (text.starts_with("torvane_")) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return is_ascii_letter(c) || is_digit(c) || c == '_'; });
}

// The views point into this manifest's strings, so they last only while it lives unchanged. The
// set drops repeats and the vector keeps the order: "common.wgsl" in both `shared` and the sky's
// `files` comes out once, ahead of the sky's own file.
std::vector<std::string_view> Manifest::source_files() const {
    std::vector<std::string_view> out;
    std::set<std::string_view> seen;
    auto add = [&](std::string_view path) {
        if (seen.insert(path).second) out.push_back(path);
    };
    auto add_stage = [&](const Stage& s) {
        for (const auto& f : s.files) add(f);
        add(s.file);
    };
    for (const auto& f : shared) add(f);
    for (const auto* s : {&sky, &material, &vertex, &weather})
        if (*s) add_stage(**s);
    for (const auto& p : post) add_stage(p);
    if (tonemap) add_stage(*tonemap);
    return out;
}

base::Result<Manifest> parse_manifest(std::string_view text) {
    auto raw = decode_manifest(text);
    if (!raw) {
        std::string shown = raw.error().display();
        if (shown.ends_with('\n')) shown.pop_back();  // a sentence; whoever shows it ends the line
        return base::fail(fmt::format("{}: {}", manifest_file, shown));
    }
    // The rules' sentences carry no file name; it is put in front here, once, for whichever rule
    // broke.
    auto checked = check(std::move(*raw));
    if (!checked) return base::fail(fmt::format("{}: {}", manifest_file, checked.error().message()));
    return checked;
}

}  // namespace torvane_shader_api
