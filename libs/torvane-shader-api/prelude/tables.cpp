// The interface the game offers a stage, as data: the prelude is written
// from these tables and the pack authors' reference is written from their docs.
#include <array>

#include "torvane-shader-api/prelude.hpp"

namespace torvane_shader_api {
namespace {

// Describes the structs and bindings a stage can use, as constant tables that the accessors at the
// end hand out by kind and API. stage_prelude turns the names, types and declarations into WGSL,
// and the doc strings stay out of that text. The order of fields matters twice: it sets the memory
// layout of the frame uniform, and the entry texts fill the input structs by position. The structs
// and bindings refer to the field arrays and strings through views, which works because all of
// them have static storage. A change here therefore usually needs a matching change in the entry
// texts or in whatever fills the uniform.
constexpr std::array frame_fields{
    StructField{"view", "mat4x4<f32>", "camera-relative world to view space: the camera's rotation"},
    StructField{"projection", "mat4x4<f32>", "view to clip space, reversed depth, the renderer's clip space with z from 0 to 1"},
    StructField{"view_inverse", "mat4x4<f32>", "view to camera-relative world space"},
    StructField{"projection_inverse", "mat4x4<f32>", "clip to view space"},
    StructField{"camera_position", "vec3<f32>", "the camera's world position in blocks (about a millimetre of precision 10 000 blocks out)"},
    StructField{"time", "f32", "seconds since the pack was loaded, wrapping to 0 every hour"},
    StructField{"sun_direction", "vec3<f32>", "unit vector toward the sun (pointing below the ground plane at night)"},
    StructField{"day_time", "f32", "time of day 0..1: 0 sunrise, 0.25 noon, 0.5 sunset, 0.75 midnight"},
    StructField{"moon_direction", "vec3<f32>", "unit vector toward the moon"},
    StructField{"game_time", "f32", "Minecraft's GameTime: (game time % 24000 + partial tick) / 24000, 0..1"},
    StructField{"sky_color", "vec3<f32>", "vanilla's sky colour this frame, 0..1"},
    StructField{"rain", "f32", "rain strength 0..1"},
    StructField{"fog_color", "vec3<f32>", "vanilla's fog colour this frame (also the clear colour), 0..1"},
    StructField{"thunder", "f32", "thunder strength 0..1"},
    StructField{"resolution", "vec2<f32>", "size of the world's picture in pixels, the resolution scale applied"},
    StructField{"eye_light", "vec2<f32>", "block and sky light at the camera, 0..1 (level / 15)"},
    StructField{"fog_start", "f32", "where vanilla's fog starts, in blocks from the camera"},
    StructField{"fog_end", "f32", "where vanilla's fog is full, in blocks"},
    StructField{"render_distance", "f32", "the render distance in blocks"},
    StructField{"far", "f32", "the far plane in blocks"},
    StructField{"night_vision", "f32", "night vision strength 0..1"},
    StructField{"blindness", "f32", "blindness strength 0..1"},
    StructField{"darkness", "f32", "the darkness effect's strength 0..1"},
    StructField{"brightness", "f32", "the Brightness option 0..1 (Moody to Bright)"},
    StructField{"eye_in", "u32", "what the camera is in: 0 air, 1 water, 2 lava, 3 powder snow"},
    StructField{"dimension", "i32", "0 the Overworld, -1 the Nether, 1 the End, 2 any other dimension"},
    StructField{"frame_index", "u32", "frames drawn since the pack was loaded (wraps)"},
    StructField{"hide_gui", "u32", "1 while F1 hides the HUD, else 0"},
    StructField{"precipitation", "u32", "what falls in the camera's biome while it rains: 0 nothing, 1 rain, 2 snow"},
    StructField{"temperature", "f32", "the camera's biome temperature (vanilla's, -0.7..2.0; it snows below 0.15)"},
    StructField{"downfall", "f32", "the camera's biome downfall 0..1"},
    StructField{"wetness", "f32", "`rain` smoothed: rises over about 30 seconds, dries over about 10, 0..1"},
    StructField{"previous_view_projection", "mat4x4<f32>",
                "last frame's camera-relative world to clip space (its projection times view); a point at camera-relative "
                "p now was at p + `camera_motion` relative to last frame's camera; equals this frame's on the first frame "
                "and after a gap of over half a second (a pause, a world load)"},
    StructField{"camera_motion", "vec3<f32>", "how far the camera moved since last frame, in blocks (0 after such a gap)"},
    StructField{"delta_time", "f32", "seconds since last frame (0 on the first and after such a gap)"},
    StructField{"eye_light_smooth", "vec2<f32>",
                "`eye_light` eased with a half-life of 2 seconds, following the light's steps without stepping "
                "(exposure, indoor fog)"},
    StructField{"in_water", "f32", "1 while the camera is in water (`eye_in` 1), eased in and out with a half-life of a quarter second"},
    StructField{"in_lava", "f32", "the same for lava (`eye_in` 2)"},
    StructField{"water_plane", "f32", "the world y of the level water plane `reflection` mirrors about, while `has_reflection` is 1"},
    StructField{"has_reflection", "u32", "1 while the material stage's `reflection` holds this frame's water mirror, else 0"},
    StructField{"reflection_resolution", "vec2<f32>", "size of `reflection` in pixels: half the world's picture"},
    StructField{"mods", "array<vec4<f32>, 8>",
                "eight values a native mod hands its own pack each frame (`native_shader_params`); what they mean is "
                "that mod's; all 0 when no mod sets them"},
    StructField{"light_direction", "vec3<f32>", "unit vector toward the body casting this frame's shadows: the sun by day, the moon by night"},
    StructField{"has_shadow", "u32", "1 while `shadow_map` holds this frame's shadow map, else 0"},
    StructField{"shadow_view_proj", "mat4x4<f32>",
                "camera-relative world to the shadow camera's clip space before the distortion (orthographic, looking "
                "along -`light_direction`; z 0 at the light, 1 away from it)"},
    StructField{"shadow_distance", "f32",
                "half the side of the square the shadow map covers, in blocks (the manifest's `[shadow] distance`); 0 "
                "without a shadow map"},
    StructField{"shadow_distortion", "f32",
                "k, 0..1: a point at shadow clip xy is stored at xy / (length(xy) * k + 1 - k), so texels near the "
                "camera cover less ground"},
    StructField{"shadow_resolution", "f32", "the shadow map's side in texels; 0 without a shadow map"},
    StructField{"shadow_center_texel", "f32", "the ground one shadow texel covers at the map's centre, in blocks; 0 without a shadow map"},
    StructField{"hdr", "u32", "1 while the output is HDR, else 0"},
    StructField{"headroom", "f32",
                "the peak over paper white, the brightest value the display shows (Apple's EDR headroom, Android's "
                "HDR/SDR ratio); 1 in SDR; changes while the game runs, so read every frame"},
    StructField{"paper_white", "f32", "paper white in nits; a nominal 80 in SDR"},
    StructField{"peak", "f32", "peak brightness in nits; a nominal 80 in SDR"},
    StructField{"black_level", "f32", "the display's black in nits; 0 in SDR"},
};
// The first 49 fields, `view` to `shadow_center_texel`, fill 752 bytes under WGSL's layout rules.
// `hdr` starts at byte 752, so the 0.2 fields leave each earlier offset as it was and both forms
// can describe the same buffer. A field inserted before this point would shift the ones after it
// and push the last one out of the 0.1 form.
constexpr std::size_t frame_fields_0_1 = 49;
// Stops the build when a field is added or removed, as a reminder to check the 0.1 prefix and the
// uniform's layout along with the table.
static_assert(frame_fields.size() == 54);

// Both forms of Frame share this text, so it has to hold for 0.1 and 0.2 alike.
constexpr std::string_view frame_doc =
    "The frame uniform. Directions and positions are in world axes relative to the camera (x east, y up, z south), "
    "so they stay precise far from the world's origin; depth is reversed (1 near, 0 at the far plane and in the sky).";
// A view of the same array cut after 49 entries, not a second table, so an edit to a shared
// field's type or doc reaches both APIs. Code that names `frame.headroom` does not validate
// against this form.
constexpr DocumentedStruct frame_0_1{"Frame", frame_doc, std::span(frame_fields).first(frame_fields_0_1)};
// The whole table: the 0.1 fields followed by `hdr`, `headroom`, `paper_white`, `peak` and
// `black_level`.
constexpr DocumentedStruct frame_0_2{"Frame", frame_doc, std::span(frame_fields)};

// The sky endings call SkyInput(direction, color) in this order. Under 0.2 the colour is decoded
// before it gets here, so the pack sees it in linear light.
constexpr std::array sky_fields{
    StructField{"direction", "vec3<f32>", "unit view ray, camera-relative world axes"},
    StructField{"color", "vec4<f32>", "vanilla's sky colour along the ray (sky, fog and sunrise)"},
};
// Both material endings pass seventeen arguments in exactly this order. A swap of fields with
// different types fails to validate, but swapping two of one type, such as `albedo` and `tint`,
// would go unnoticed and exchange their values. `screen` is the pixel position over
// `frame.resolution`: x = 960.5 at a width of 1920 gives about 0.5003.
constexpr std::array material_fields{
    StructField{"albedo", "vec4<f32>", "the block texture's colour here (alpha 0..1)"},
    StructField{"tint", "vec4<f32>", "the vertex colour: biome tint, face shade and ambient occlusion"},
    StructField{"light", "vec2<f32>", "block and sky light 0..1, smoothed over the face"},
    StructField{"lightmap", "vec3<f32>", "vanilla's light colour for that light this frame"},
    StructField{"position", "vec3<f32>", "the point, camera-relative, in blocks"},
    StructField{"uv", "vec2<f32>", "texture coordinate inside the block atlas"},
    StructField{"translucent", "bool", "drawn in the translucent pass (water, stained glass, ice)"},
    StructField{"tags", "u32", "the pack's sprite tags of this surface's sprite: bit i for the manifest's i-th `[[tags]]` entry"},
    StructField{"material", "u32", "the `[[materials]]` id of this surface's sprite, 0 when no entry names it"},
    StructField{"screen", "vec2<f32>", "where the point is on the screen, 0..1 from the top left"},
    StructField{"face", "u32",
                "for a fluid, the block face the point is on: 0 down, 1 up, 2 north, 3 south, 4 west, 5 east; 0 elsewhere"},
    StructField{"fluid", "u32", "0 not a fluid, 1 water, 2 lava"},
    StructField{"emission", "f32",
                "how strongly the block itself shines 0..1 (a redstone torch or candle 7/15, a torch or lava 14/15, "
                "glowstone 1; 0 for most)"},
    StructField{"normal", "vec3<f32>",
                "the surface's geometric normal, unit, world axes, facing the camera; within about 3.6 degrees of an "
                "axis it is that axis exactly"},
    StructField{"tangent", "vec4<f32>",
                "xyz the unit direction along which `uv.x` grows; w the sign (1 or -1) making cross(normal, "
                "tangent.xyz) * w the direction `uv.y` grows (down the texture)"},
    StructField{"colored_light", "vec3<f32>",
                "the frame's coloured lights at this point (particle lights, held and dropped items' light colours, "
                "mods' lights), 0..1; 0 where none reaches"},
    StructField{"displaced", "f32",
                "how much of the `[displacement]` relief is geometry here, 0..1: 1 near the camera, easing to 0 at "
                "`[displacement] distance`; always 0 without `[displacement]`"},
};
// Filled by position in the vertex endings, where `face` is the low three bits of the flags and
// `fluid` their top bit. One bit can't tell water from lava, so `fluid` is 0 or 1 here, whereas
// MaterialInput uses 1 for water and 2 for lava. Code shared by the two stages must not compare it
// with 2.
constexpr std::array vertex_fields{
    StructField{"position", "vec3<f32>", "the corner, camera-relative, in blocks"},
    StructField{"uv", "vec2<f32>", "texture coordinate inside the block's sprite"},
    StructField{"material", "u32", "the `[[materials]]` id of the block's sprite, 0 when none matches"},
    StructField{"light", "vec2<f32>", "block and sky light 0..1"},
    StructField{"tint", "vec4<f32>", "the vertex colour (biome tint, face shade, ambient occlusion); alpha 1"},
    StructField{"face", "u32", "for a fluid, the block face of the corner (as `MaterialInput.face`), else 0"},
    StructField{"fluid", "u32", "1 on a fluid's surface (water or lava), else 0"},
};
// The entry's `world` input arrives as `position`, and its integer `snow` as a bool.
constexpr std::array weather_fields{
    StructField{"color", "vec4<f32>", "the rain or snow texture's colour times the streak's vertex colour (alpha 0.1..1)"},
    StructField{"light", "vec2<f32>", "block and sky light 0..1"},
    StructField{"position", "vec3<f32>", "the point, camera-relative, in blocks"},
    StructField{"snow", "bool", "a snow streak (rain otherwise)"},
};
// Filled by position in the post endings: `pixel` is the fragment position, `color` is sampled
// from `previous` and `depth` comes from depth_at. Fragment positions lie at pixel centres, so the
// top left pixel has `pixel` = (0.5, 0.5).
constexpr std::array post_fields{
    StructField{"uv", "vec2<f32>", "where the pixel is, 0..1 from the top left"},
    StructField{"pixel", "vec2<f32>",
                "the pixel's centre in pixels from the top left of what the pass draws (the world's size; the "
                "window's for the last pass)"},
    StructField{"color", "vec4<f32>", "the previous pass's colour here (the world's picture for the first pass)"},
    StructField{"depth", "f32", "the world's depth here, reversed: 0 is the sky"},
};
// `color` has three components, since the entry drops alpha. It runs torvane_sanitize on the
// sampled picture first, which is why no negative value or NaN arrives; the upper end is not
// limited there.
constexpr std::array tonemap_fields{
    StructField{"uv", "vec2<f32>", "where the pixel is, 0..1 from the top left"},
    StructField{"pixel", "vec2<f32>", "the pixel's centre in pixels from the top left of the window"},
    StructField{"color", "vec3<f32>",
                "the post chain's picture here (the world's without one), linear light, never negative or NaN"},
};
// The material endings read `.color` from the returned struct, so this field's name is tied to the
// entry text.
constexpr std::array surface_fields{
    StructField{"color", "vec4<f32>", "the lit colour 0..1 with its alpha"},
};
// torvane_vs_displacement fills these by position from its vertex attributes. It then moves the
// corner from `position` against `normal` by the returned depth, so both have to be in the same
// camera-relative world axes.
constexpr std::array displacement_fields{
    StructField{"position", "vec3<f32>", "the corner on the flat face, camera-relative, in blocks"},
    StructField{"normal", "vec3<f32>", "the face's normal, unit, world axes"},
    StructField{"uv", "vec2<f32>", "texture coordinate inside the block's sprite (as `MaterialInput.uv`)"},
    StructField{"material", "u32", "the `[[materials]]` id of the block texture, 0 when none matches"},
    StructField{"height", "f32",
                "a LabPBR height 0..1 (1 the top of the relief): the normal map's alpha here, or the texture's average "
                "height"},
};

// The first string becomes the struct's name in WGSL, and the entry text constructs SkyInput by
// that name. Renaming it here alone would leave the entry without its type.
constexpr DocumentedStruct sky_input{
    "SkyInput", "One direction of the sky; the sun, moon, stars and clouds are drawn over the result.", sky_fields};
constexpr DocumentedStruct material_input{"MaterialInput", "One point of a block's surface.", material_fields};
// Written for two kinds: as the vertex stage's input, and again in the material module, which
// takes in the vertex stage's code.
constexpr DocumentedStruct vertex_input{
    "VertexInput",
    "One corner of a block's surface; `vertex` returns where it is drawn (camera-relative, in blocks; "
    "`input.position` where it stays).",
    vertex_fields};
constexpr DocumentedStruct weather_input{
    "WeatherInput",
    "One point of a rain or snow streak; `weather` returns the colour blended over the world, alpha its opacity.",
    weather_fields};
constexpr DocumentedStruct post_input{"PostInput", "One pixel of the picture.", post_fields};
// The clamp to `frame.headroom` is in the tonemap entry, which takes the minimum per channel after
// turning negatives and NaN into 0. With a headroom of 2, a returned (3, -1, 0.5) is shown as (2,
// 0, 0.5).
constexpr DocumentedStruct tonemap_input{
    "TonemapInput",
    "One pixel of the window; `tonemap` returns its display colour in linear light, 1.0 at paper white, from 0 to "
    "`frame.headroom` (the game clamps it there).",
    tonemap_fields};
// Unlike the input structs this one is built by the pack's code and read by the entry.
constexpr DocumentedStruct surface{
    "Surface",
    "What `material` returns; vanilla's own result is albedo * tint * vec4(lightmap, 1.0), and the game then applies "
    "the alpha test and fog.",
    surface_fields};
// The material prelude contains this struct whether or not the pack asks for displacement; just
// the entry that uses it depends on the manifest.
constexpr DocumentedStruct displacement_input{
    "DisplacementInput",
    "One corner of the grid a block face near the camera is cut into; `displacement` returns how deep below the face, "
    "in blocks, the surface lies at `height`.",
    displacement_fields};

// Shared by the three binding lists, so the uniform sits at binding 0 for each kind.
constexpr PreludeBinding frame_binding{"frame", "var<uniform> frame: Frame", "the frame", 0};
constexpr std::array plain_bindings{frame_binding};

// The direction is the opposite of the world's depth: here 0 is nearest the light and 1 farthest,
// while the scene depth has 1 near and 0 far. A comparison carried over from one to the other has
// to be turned round.
constexpr std::string_view shadow_map_doc =
    "this frame's shadow map: depth of the solid terrain and entities the light sees, 0 at the light, 1 away and "
    "where nothing is, stored at `shadow_position`'s mapping; valid while `frame.has_shadow` is 1 (the pack asks "
    "with `[shadow]`), else a 1×1 map that lights everything";
constexpr std::string_view shadow_sampler_doc =
    "depth comparison, bilinear (2×2 percentage-closer filtering): 1 where lit, 0 in shadow";
constexpr std::string_view shadow_translucent_doc =
    "`shadow_map` with the translucent terrain the light passes through drawn in too";
// The alpha tells the surfaces apart: 1 means a fluid, and other surfaces stay at or below 0.99.
// The coordinates have to go through `shadow_position` first, as for the depth maps, and then be
// scaled to texels: 0.25 on a map 2048 wide is texel 512.
constexpr std::string_view shadow_color_doc =
    "colour of the nearest translucent surface the light passes through at each texel of `shadow_map_translucent` "
    "(texture colour times vertex colour), white where none; alpha 1 on a fluid, else the texture's alpha at most "
    "0.99; read with textureLoad at `shadow_position`'s xy times its dimensions";

// The order of the entries just sets the order of the WGSL lines; `binding` carries the number,
// which is why 6 can follow 8. Numbers must be unique within the list and stay below 16, where the
// pack's textures begin. The names are used by the library text too: block_light_color reads
// `block_light_colors` and `block_light_grid`, and it samples through `reflection_sampler`, so
// that sampler is needed even by a pack that reads no reflection.
constexpr std::array material_bindings{
    frame_binding,
    PreludeBinding{"reflection", "var reflection: texture_2d<f32>",
                   "the water mirror: the world as a camera mirrored about the water plane (`frame.water_plane`) sees "
                   "it, half resolution, mapped like the world's picture (sample at `input.screen`); solid terrain "
                   "cut away below the plane over vanilla's sky gradient; drawn only for a pack whose material reads "
                   "it, while `frame.has_reflection` is 1, else a 1×1 blank",
                   1},
    PreludeBinding{"reflection_sampler", "var reflection_sampler: sampler", "bilinear, clamped to the edges", 2},
    PreludeBinding{"shadow_map", "var shadow_map: texture_depth_2d", shadow_map_doc, 3},
    PreludeBinding{"shadow_sampler", "var shadow_sampler: sampler_comparison", shadow_sampler_doc, 4},
    PreludeBinding{"shadow_map_translucent", "var shadow_map_translucent: texture_depth_2d", shadow_translucent_doc, 7},
    PreludeBinding{"shadow_color", "var shadow_color: texture_2d<f32>", shadow_color_doc, 8},
    PreludeBinding{"opaque_depth", "var opaque_depth: texture_depth_2d",
                   "the world's depth before translucent terrain (reversed), for the translucent pass; stale while "
                   "solid terrain draws",
                   6},
    PreludeBinding{"block_light_colors", "var block_light_colors: texture_3d<f32>",
                   "colour of the block light around the camera from the `[[lights]]` of nearby sources: rgb their "
                   "colours averaged by nearness, over 4; a how strongly they reach the cell; read through "
                   "`block_light_color`",
                   9},
    PreludeBinding{"block_light_grid", "var<uniform> block_light_grid: vec4<f32>",
                   "where `block_light_colors` lies: xyz its corner, camera-relative, w the side of one cell in blocks", 10},
    PreludeBinding{"opaque_color", "var opaque_color: texture_2d<f32>",
                   "the world's picture before translucent terrain, the size of `opaque_depth`, for refraction; stale "
                   "while solid terrain draws; black when the world draws straight to the window (no `[[post]]` "
                   "passes, full resolution)",
                   11},
};

// The tonemap list repeats this name, declaration and number with its own doc, because there the
// picture comes from the end of the post chain. A change of number or type belongs in both.
constexpr PreludeBinding previous_binding{"previous", "var previous: texture_2d<f32>",
                                          "the previous pass's output (`scene_color` for the first pass)", 3};
// torvane_fs_post and torvane_fs_tonemap both sample `previous` through this name, so each of
// their lists has to contain it.
constexpr PreludeBinding linear_binding{"linear_sampler", "var linear_sampler: sampler", "bilinear, clamped to the edges", 4};
// Shared by the post and tonemap lists for the pack's own reads; the entry texts don't use it.
constexpr PreludeBinding nearest_binding{"nearest_sampler", "var nearest_sampler: sampler",
                                         "nearest texel, clamped to the edges", 5};

// Binding numbers belong to one kind: `shadow_map` is 3 in the material stage but 6 here, where 3
// is `previous`. This list fills 0 to 11 without a gap. `scene_depth` and `scene_surface` are
// named by depth_at and surface_at, so those functions would not validate without them.
// `scene_surface` is an integer texture because it holds the bits of packed values, which
// filtering would destroy; surface_at turns them back into floats.
constexpr std::array post_bindings{
    frame_binding,
    PreludeBinding{"scene_color", "var scene_color: texture_2d<f32>", "the world's picture before any pass", 1},
    PreludeBinding{"scene_depth", "var scene_depth: texture_depth_2d", "the world's depth, reversed (1 near, 0 far and sky)", 2},
    previous_binding,
    linear_binding,
    nearest_binding,
    PreludeBinding{"shadow_map", "var shadow_map: texture_depth_2d", "as in the material stage", 6},
    PreludeBinding{"shadow_sampler", "var shadow_sampler: sampler_comparison", "as in the material stage", 7},
    PreludeBinding{"history", "var history: texture_2d<f32>",
                   "last frame's input to the last pass, for temporal passes (put such a pass second to last and it "
                   "reads its own previous output; reproject with `frame.previous_view_projection`); black on the "
                   "first frame, after a gap of over half a second and with a single pass",
                   8},
    PreludeBinding{"shadow_map_translucent", "var shadow_map_translucent: texture_depth_2d", "as in the material stage", 9},
    PreludeBinding{"shadow_color", "var shadow_color: texture_2d<f32>", "as in the material stage", 10},
    PreludeBinding{"scene_surface", "var scene_surface: texture_2d<u32>",
                   "what the material stage's `set_surface` stored for solid terrain at each pixel, unfiltered; read "
                   "through `surface_at`; blank without a material stage that calls `set_surface`",
                   11},
};

// `previous` and the two samplers keep the numbers they have in the post stage, so 1 and 2 stay
// empty. There is no depth or shadow map here, and stage_prelude adds no post library for this
// kind, so a tonemap function can't call depth_at.
constexpr std::array tonemap_bindings{
    frame_binding,
    PreludeBinding{"previous", "var previous: texture_2d<f32>",
                   "the post chain's picture at the window's size (without a post chain, the world's at the world's "
                   "size), linear light",
                   3},
    linear_binding,
    nearest_binding,
};

}  // namespace

// Returns a reference to a constant with static storage, so callers may keep it. The flag must be
// the one given to entry_text, or the entries could name frame fields or functions the prelude
// does not have.
const DocumentedStruct& frame_struct(bool api_0_2) { return api_0_2 ? frame_0_2 : frame_0_1; }

// Has no default label, so a compiler that warns about unhandled enumerators can point here when a
// kind is added.
const DocumentedStruct& input_struct(StageKind kind) {
    switch (kind) {
        case StageKind::Sky: return sky_input;
        case StageKind::Material: return material_input;
        case StageKind::Vertex: return vertex_input;
        case StageKind::Weather: return weather_input;
        case StageKind::Post: return post_input;
        case StageKind::Tonemap: return tonemap_input;
    }
    // Reached just for a value outside the enumerators; the function still has to return a
    // reference to something.
    return sky_input;
}

// The result type of the pack's `material` function, kept apart from input_struct because it goes
// the other way.
const DocumentedStruct& surface_struct() { return surface; }
const DocumentedStruct& vertex_input_struct() { return vertex_input; }
// stage_prelude asks for this struct in the material stage alone, as the displacement entry is
// added to no other kind.
const DocumentedStruct& displacement_input_struct() { return displacement_input; }

// The lists are arrays of different lengths (11 for material, 12 for post, 4 for tonemap), and the
// span hides that from the caller. It views static data and can be kept.
std::span<const PreludeBinding> prelude_bindings(StageKind kind) {
    switch (kind) {
        case StageKind::Material: return material_bindings;
        case StageKind::Post: return post_bindings;
        case StageKind::Tonemap: return tonemap_bindings;
        case StageKind::Sky:
        case StageKind::Vertex:
        case StageKind::Weather: break;
    }
    // Sky, vertex and weather get the frame uniform and nothing else from the game; the pack's own
    // textures are added later by append_pack_resources.
    return plain_bindings;
}

}  // namespace torvane_shader_api
