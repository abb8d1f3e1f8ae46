// The fixed WGSL texts of the prelude's library and of the entry points,
// chosen by stage kind and shader API.
#include "torvane-shader-api/prelude/library.hpp"

namespace torvane_shader_api {
namespace {

// Holds the WGSL library functions and entry points as constant text and hands them out by stage
// kind and API. Where the two API forms differ, the text is cut into a common head and two
// endings, so some pieces are only half a function and must be joined in the right order.
// append_material_functions joins the material library on each call, while EntryTexts joins the
// entry points once, on the first call of entry_text. In the 0.2 forms of sky, material, vertex
// and weather the colours are decoded on the way in, and colours the pack returns are encoded on
// the way out. Those forms call the conversion functions below, so colour_functions has to be in
// the same module.
constexpr std::string_view colour_0_2 = R"(// Colours travel gamma-encoded between the game and the pack; these convert them.
// Negatives and NaN become 0 (a comparison with NaN is false), so no pow sees them.
fn torvane_sanitize(c: vec3<f32>) -> vec3<f32> {
    return select(vec3<f32>(0.0), c, c > vec3<f32>(0.0));
}
fn torvane_decode(c: vec3<f32>) -> vec3<f32> {
    return pow(torvane_sanitize(c), vec3<f32>(2.2));
}
fn torvane_encode(c: vec3<f32>) -> vec3<f32> {
    return pow(torvane_sanitize(c), vec3<f32>(1.0 / 2.2));
}
// Alpha is coverage and stays.
fn torvane_decode_rgba(c: vec4<f32>) -> vec4<f32> {
    return vec4<f32>(torvane_decode(c.rgb), c.a);
}
fn torvane_encode_rgba(c: vec4<f32>) -> vec4<f32> {
    return vec4<f32>(torvane_encode(c.rgb), c.a);
}
)";

// The material functions come in two forms that differ only where a colour
// is decoded.
constexpr std::string_view material_head = R"(// The colour of the block light at a camera-relative position (rgb) and how
// strongly it reaches it (a, 0 where none does); its brightness is input.light.x.
fn block_light_color(position: vec3<f32>) -> vec4<f32> {
    let size = vec3<f32>(textureDimensions(block_light_colors));
    let uvw = (position - block_light_grid.xyz) / (block_light_grid.w * size);
    if (any(uvw < vec3<f32>(0.0)) || any(uvw > vec3<f32>(1.0))) {
        return vec4<f32>(0.0);
    }
    let c = textureSampleLevel(block_light_colors, reflection_sampler, uvw, 0.0);
)";
constexpr std::string_view light_0_1 = "    return vec4<f32>(c.rgb * 4.0, c.a);\n}\n";
constexpr std::string_view light_0_2 = "    return vec4<f32>(torvane_decode(c.rgb * 4.0), c.a);\n}\n";

// Dividing by the sum of the absolute components leaves |x| + |y| + |z| = 1, so x and z are enough
// and y follows from them. Normals pointing down are folded into the corners of the square:
// straight up gives e = (0, 0), straight down (1, 1). The length of `normal` cancels out, but it
// must not be zero. A private variable starts at zero in WGSL, so w is 1.0 only once set_surface
// has run.
constexpr std::string_view material_surface = R"(// What the post stage's surface_at reads for this point of solid terrain.
var<private> torvane_surface: vec4<f32>;
// Stores the point's unit normal, smoothness and a value of the pack's own,
// the normal octahedral-encoded with y up.
fn set_surface(normal: vec3<f32>, smoothness: f32, data: f32) {
    let n = normal / (abs(normal.x) + abs(normal.y) + abs(normal.z));
    var e = n.xz;
    if (n.y < 0.0) {
        e = (1.0 - abs(n.zx)) * select(vec2<f32>(-1.0), vec2<f32>(1.0), n.xz >= vec2<f32>(0.0));
    }
    torvane_surface = vec4<f32>(bitcast<f32>(pack2x16snorm(e)), smoothness, data, 1.0);
}
// The shaded point's sprite layer and mip level, set by the entry points.
var<private> torvane_block_layer: u32;
var<private> torvane_block_lod: f32;
)";
// torvane_block_sample is declared in the entry part, further down the module. WGSL lets
// module-scope functions be used before their declaration, so the order of the parts does not
// matter here.
constexpr std::string_view texture_0_1 = R"(// The block texture at uv (the sprite's space, as input.uv), without the tint.
fn block_texture(uv: vec2<f32>) -> vec4<f32> {
    return torvane_block_sample(uv, torvane_block_layer, torvane_block_lod);
}
fn block_texture_level(uv: vec2<f32>, lod: f32) -> vec4<f32> {
    return torvane_block_sample(uv, torvane_block_layer, lod);
}
)";
// Decodes the sampled result, not the texels that went into it, and leaves alpha alone. The
// signatures match the 0.1 form, so the rest of the material library works with either.
constexpr std::string_view texture_0_2 = R"(// The block texture at uv (the sprite's space, as input.uv), without the tint.
fn block_texture(uv: vec2<f32>) -> vec4<f32> {
    return torvane_decode_rgba(torvane_block_sample(uv, torvane_block_layer, torvane_block_lod));
}
fn block_texture_level(uv: vec2<f32>, lod: f32) -> vec4<f32> {
    return torvane_decode_rgba(torvane_block_sample(uv, torvane_block_layer, lod));
}
)";
// The last argument of torvane_block_pbr picks the map: 0 normal, 1 specular. The normal and
// tangent functions use screen derivatives, which limits them to fragment code. A position
// relative to the camera is also the view ray, so a normal with a positive dot product faces away
// and is flipped: at (0, -2, 0) a normal of (0, -1, 0) gives 2 and becomes (0, 1, 0). The length
// test in the tangent function avoids normalizing a zero vector where uv does not change between
// pixels.
constexpr std::string_view material_tail = R"(// The block texture's size in texels (16 x 16 for vanilla's).
fn block_texture_size() -> vec2<f32> {
    return torvane_block_size();
}
// The mip level block_texture reads at (0 up close).
fn block_texture_lod() -> f32 {
    return torvane_block_lod;
}
// Whether the resource packs ship LabPBR normal or specular maps.
fn block_pbr_maps() -> bool {
    return torvane_block_pbr_present();
}
// The LabPBR normal map: rg the normal in texture space, b ambient occlusion,
// a height; (0.5, 0.5, 1, 1) where a texture has none.
fn block_normal_map(uv: vec2<f32>) -> vec4<f32> {
    return torvane_block_pbr(uv, torvane_block_layer, torvane_block_lod, 0u);
}
fn block_normal_map_level(uv: vec2<f32>, lod: f32) -> vec4<f32> {
    return torvane_block_pbr(uv, torvane_block_layer, lod, 0u);
}
// The LabPBR specular map: r smoothness, g F0 or a metal's id, b porosity or
// subsurface scattering, a emission; (0, 0, 0, 0) where a texture has none.
fn block_specular_map(uv: vec2<f32>) -> vec4<f32> {
    return torvane_block_pbr(uv, torvane_block_layer, torvane_block_lod, 1u);
}
fn block_specular_map_level(uv: vec2<f32>, lod: f32) -> vec4<f32> {
    return torvane_block_pbr(uv, torvane_block_layer, lod, 1u);
}
fn block_pbr_size() -> vec2<f32> {
    return torvane_block_pbr_size();
}
// The flat face's normal facing the camera, snapped to an axis within about
// 3.6 degrees of it (x before y before z).
fn torvane_material_normal(position: vec3<f32>) -> vec3<f32> {
    var n = normalize(cross(dpdx(position), dpdy(position)));
    let a = abs(n);
    if (max(a.x, max(a.y, a.z)) > 0.998) {
        if (a.x >= a.y && a.x >= a.z) {
            n = vec3<f32>(sign(n.x), 0.0, 0.0);
        } else if (a.y >= a.z) {
            n = vec3<f32>(0.0, sign(n.y), 0.0);
        } else {
            n = vec3<f32>(0.0, 0.0, sign(n.z));
        }
    }
    if (dot(n, position) > 0.0) {
        n = -n;
    }
    return n;
}
// The direction uv.x grows along the face; w makes cross(normal, tangent) * w
// the direction uv.y grows.
fn torvane_material_tangent(position: vec3<f32>, uv: vec2<f32>, normal: vec3<f32>) -> vec4<f32> {
    let dp1 = dpdx(position);
    let dp2 = dpdy(position);
    let duv1 = dpdx(uv);
    let duv2 = dpdy(uv);
    let dp2perp = cross(dp2, normal);
    let dp1perp = cross(normal, dp1);
    let t = dp2perp * duv1.x + dp1perp * duv2.x;
    let b = dp2perp * duv1.y + dp1perp * duv2.y;
    if (length(t) < 1e-12) {
        return vec4<f32>(1.0, 0.0, 0.0, 1.0);
    }
    let tangent = normalize(t - normal * dot(normal, t));
    return vec4<f32>(tangent, select(-1.0, 1.0, dot(cross(normal, tangent), b) >= 0.0));
}
)";

// These read nothing but the frame uniform, so the vertex stage can have them without a shadow map
// binding. With k = 0.5 a point at 0.1 from the centre lands at 0.1 / 0.55, about 0.18, while one
// at 1 stays at 1; k = 0 changes nothing. The divisor at the centre is 1 - k, so k has to stay
// below 1 there. No division by w is needed because the shadow projection is orthographic.
constexpr std::string_view shadow_functions = R"(// Where a shadow clip position is stored: texels near the camera cover less ground.
fn shadow_distort(xy: vec2<f32>) -> vec2<f32> {
    let k = frame.shadow_distortion;
    return xy / (length(xy) * k + 1.0 - k);
}
// A camera-relative point's place in the shadow map: a 0..1 coordinate from
// the top left and its depth from the light, at most 1 so a point past the
// map's far end stays lit.
fn shadow_position(position: vec3<f32>) -> vec3<f32> {
    let clip = frame.shadow_view_proj * vec4<f32>(position, 1.0);
    let xy = shadow_distort(clip.xy);
    return vec3<f32>(xy.x * 0.5 + 0.5, 0.5 - xy.y * 0.5, min(clip.z, 1.0));
}
)";

// These read scene_depth and scene_surface, which the post bindings alone declare. A uv of 1.0 on
// a texture 1920 wide gives 1920 and is clamped to the last texel, 1919. view_position passes w =
// 0 in its second product, so just the rotation of view_inverse applies. surface_at undoes
// set_surface's fold: (0.6, -0.8, 0) is stored as about (1, 0.571), unfolds to (0.429, -0.571, 0)
// and normalizes back to the start. The depth tolerance is relative, because reversed depth gets
// very small far away.
constexpr std::string_view post_functions = R"(// The world's depth at uv (reversed, 0 is the sky).
fn depth_at(uv: vec2<f32>) -> f32 {
    let size = vec2<f32>(textureDimensions(scene_depth));
    let texel = vec2<i32>(clamp(uv * size, vec2<f32>(0.0), size - 1.0));
    return textureLoad(scene_depth, texel, 0);
}
// The camera-relative world position in blocks of the point at uv and depth.
fn view_position(uv: vec2<f32>, depth: f32) -> vec3<f32> {
    let clip = vec4<f32>(uv.x * 2.0 - 1.0, 1.0 - uv.y * 2.0, depth, 1.0);
    let view = frame.projection_inverse * clip;
    return (frame.view_inverse * vec4<f32>(view.xyz / view.w, 0.0)).xyz;
}
// The solid terrain's surface at a pixel as set_surface left it; present is
// false where the sky, an entity, water, glass or a particle shows instead.
struct SurfaceData {
    present: bool,
    normal: vec3<f32>,
    smoothness: f32,
    data: f32,
}
fn surface_at(texel: vec2<i32>) -> SurfaceData {
    let surface_last = vec2<i32>(textureDimensions(scene_surface)) - vec2<i32>(1);
    let s = bitcast<vec4<f32>>(textureLoad(scene_surface, clamp(texel, vec2<i32>(0), surface_last), 0));
    let depth_last = vec2<i32>(textureDimensions(scene_depth)) - vec2<i32>(1);
    let depth = textureLoad(scene_depth, clamp(texel, vec2<i32>(0), depth_last), 0);
    // The terrain's depth is stored with it, so anything drawn nearer since hides it.
    if (!(s.w > 0.0 && abs(s.w - depth) <= s.w * 1e-5)) {
        return SurfaceData(false, vec3<f32>(0.0), 0.0, 0.0);
    }
    let e = unpack2x16snorm(bitcast<u32>(s.x));
    var n = vec3<f32>(e.x, 1.0 - abs(e.x) - abs(e.y), e.y);
    if (n.y < 0.0) {
        n = vec3<f32>((1.0 - abs(n.z)) * sign(n.x), n.y, (1.0 - abs(n.x)) * sign(n.z));
    }
    return SurfaceData(true, normalize(n), s.y, s.z);
}
)";

// Placeholders of the block atlas readers: the checker has no atlas.
constexpr std::string_view stubs_text = R"(fn torvane_block_sample(uv: vec2<f32>, layer: u32, lod: f32) -> vec4<f32> {
    return vec4<f32>(1.0);
}
fn torvane_block_size() -> vec2<f32> {
    return vec2<f32>(16.0);
}
fn torvane_block_pbr(uv: vec2<f32>, layer: u32, lod: f32, map: u32) -> vec4<f32> {
    return select(vec4<f32>(0.5, 0.5, 1.0, 1.0), vec4<f32>(0.0), map == 1u);
}
fn torvane_block_pbr_present() -> bool {
    return false;
}
fn torvane_block_pbr_size() -> vec2<f32> {
    return vec2<f32>(16.0);
}
)";


// Ends inside the function body; sky_0_1_end or sky_0_2_end supplies the return and the closing
// brace.
constexpr std::string_view sky_in = R"(struct TorvaneSkyIn {
    @builtin(position) position: vec4<f32>,
    @location(0) direction: vec3<f32>,
    @location(1) color: vec4<f32>,
}
@fragment
fn torvane_fs_sky(in: TorvaneSkyIn) -> @location(0) vec4<f32> {
)";
// Of a fluid's quads, the translucent ones count as water (1) and the others as lava (2). WGSL
// allows no bool among these inputs and requires integers to be flat, hence the u32 flags that the
// endings compare with 0. The normal and tangent are taken here, at the top of the entry, so both
// endings share them.
constexpr std::string_view material_in = R"(struct TorvaneMaterialIn {
    @builtin(position) position: vec4<f32>,
    @location(0) albedo: vec4<f32>,
    @location(1) tint: vec4<f32>,
    @location(2) light: vec2<f32>,
    @location(3) lightmap: vec3<f32>,
    @location(4) world: vec3<f32>,
    @location(5) uv: vec2<f32>,
    @location(6) @interpolate(flat) translucent: u32,
    @location(7) @interpolate(flat) tags: u32,
    @location(8) @interpolate(flat) face: u32,
    @location(9) @interpolate(flat) fluid_quad: u32,
    @location(10) @interpolate(flat) emission: f32,
    @location(11) @interpolate(flat) material: u32,
}
@fragment
fn torvane_fs_material(in: TorvaneMaterialIn) -> @location(0) vec4<f32> {
    var fluid = 0u;
    if (in.fluid_quad != 0u) {
        fluid = select(2u, 1u, in.translucent != 0u);
    }
    let normal = torvane_material_normal(in.world);
    let tangent = torvane_material_tangent(in.world, in.uv, normal);
)";
// A positive depth moves the corner against the normal, into the block: on a top face with normal
// (0, 1, 0), a depth of 0.1 lowers y by 0.1. The constructor's arguments follow the field order of
// DisplacementInput.
constexpr std::string_view displacement = R"(@vertex
fn torvane_vs_displacement(@location(0) position: vec3<f32>, @location(1) normal: vec3<f32>, @location(2) uv: vec2<f32>,
    @location(3) material: u32, @location(4) height: f32) -> @builtin(position) vec4<f32> {
    let depth = displacement(DisplacementInput(position, normal, uv, material, height));
    return frame.projection * frame.view * vec4<f32>(position - normal * depth, 1.0);
}
)";
// The face is in the low three bits of flags, the fluid in the top bit.
constexpr std::string_view vertex_in = R"(@vertex
fn torvane_vs_vertex(@location(0) position: vec3<f32>, @location(1) uv: vec2<f32>, @location(2) light: vec2<f32>,
    @location(3) tint: vec4<f32>, @location(4) material: u32, @location(5) flags: u32) -> @builtin(position) vec4<f32> {
)";
// `snow` travels as a flat u32 and becomes a bool in the endings, because WGSL allows no bool
// here.
constexpr std::string_view weather_in = R"(struct TorvaneWeatherIn {
    @builtin(position) position: vec4<f32>,
    @location(0) color: vec4<f32>,
    @location(1) light: vec2<f32>,
    @location(2) world: vec3<f32>,
    @location(3) @interpolate(flat) snow: u32,
}
@fragment
fn torvane_fs_weather(in: TorvaneWeatherIn) -> @location(0) vec4<f32> {
)";

// Interpolating unit vectors between corners shortens them, so the direction is normalized again
// per pixel.
constexpr std::string_view sky_0_1_end = R"(    return sky(SkyInput(normalize(in.direction), in.color));
}
)";
// The pack's function sees linear colour and returns linear colour; both conversions happen in
// this wrapper.
constexpr std::string_view sky_0_2_end = R"(    return torvane_encode_rgba(sky(SkyInput(normalize(in.direction), torvane_decode_rgba(in.color))));
}
)";
// The constructor takes its arguments by position, in the order of the MaterialInput table, so a
// change to that table must be made in both material endings. The last two, `colored_light` and
// `displaced`, are zero in this text.
constexpr std::string_view material_0_1_end = R"(    let input = MaterialInput(in.albedo, in.tint, in.light, in.lightmap, in.world, in.uv, in.translucent != 0u,
        in.tags, in.material, in.position.xy / frame.resolution, in.face, fluid, in.emission, normal, tangent,
        vec3<f32>(0.0), 0.0);
    return material(input).color;
}
)";
// Albedo, tint and lightmap are colours and get decoded. `in.light` holds light levels and
// `in.emission` a strength, so they pass unchanged.
constexpr std::string_view material_0_2_end = R"(    let input = MaterialInput(torvane_decode_rgba(in.albedo), torvane_decode_rgba(in.tint), in.light,
        torvane_decode(in.lightmap), in.world, in.uv, in.translucent != 0u, in.tags, in.material,
        in.position.xy / frame.resolution, in.face, fluid, in.emission, normal, tangent, vec3<f32>(0.0), 0.0);
    return torvane_encode_rgba(material(input).color);
}
)";
// Flags of 0x80000003 unpack to face 3 and fluid 1. The pack returns a position relative to the
// camera, which fits a view matrix that only rotates.
constexpr std::string_view vertex_0_1_end = R"(    let input = VertexInput(position, uv, material, light, tint, flags & 7u, flags >> 31u);
    return frame.projection * frame.view * vec4<f32>(vertex(input), 1.0);
}
)";
// Just the tint is converted; the result is a position, so nothing is encoded on the way out.
constexpr std::string_view vertex_0_2_end = R"(    let input = VertexInput(position, uv, material, light, torvane_decode_rgba(tint), flags & 7u, flags >> 31u);
    return frame.projection * frame.view * vec4<f32>(vertex(input), 1.0);
}
)";
constexpr std::string_view weather_0_1_end = R"(    return weather(WeatherInput(in.color, in.light, in.world, in.snow != 0u));
}
)";
// The returned alpha is the streak's opacity, and torvane_encode_rgba leaves it as the pack set
// it.
constexpr std::string_view weather_0_2_end = R"(    let input = WeatherInput(torvane_decode_rgba(in.color), in.light, in.world, in.snow != 0u);
    return torvane_encode_rgba(weather(input));
}
)";

// One triangle covering the screen.
constexpr std::string_view post_in = R"(struct TorvanePostOut {
    @builtin(position) position: vec4<f32>,
    @location(0) uv: vec2<f32>,
}
@vertex
fn torvane_vs_post(@builtin(vertex_index) i: u32) -> TorvanePostOut {
    let p = vec2<f32>(f32((i << 1u) & 2u), f32(i & 2u));
    var result: TorvanePostOut;
    result.position = vec4<f32>(p * 2.0 - 1.0, 0.0, 1.0);
    result.uv = vec2<f32>(p.x, 1.0 - p.y);
    return result;
}
@fragment
fn torvane_fs_post(in: TorvanePostOut) -> @location(0) vec4<f32> {
    let color = textureSampleLevel(previous, linear_sampler, in.uv, 0.0);
)";
// The 0.1 form passes on the pack's alpha as well as its colour.
constexpr std::string_view post_0_1_end = R"(    return post(PostInput(in.uv, in.position.xy, color, depth_at(in.uv)));
}
)";
// Alpha is fixed at 1.0 whatever the pack returns. Unlike the other 0.2 endings this one converts
// no colour: the pack gets the previous picture as sampled.
constexpr std::string_view post_0_2_end = R"(    let result = post(PostInput(in.uv, in.position.xy, color, depth_at(in.uv)));
    return vec4<f32>(result.rgb, 1.0);
}
)";

// The pack's result clamped to 0..headroom per channel, NaN becoming 0.
constexpr std::string_view tonemap_entry = R"(struct TorvaneTonemapOut {
    @builtin(position) position: vec4<f32>,
    @location(0) uv: vec2<f32>,
}
@vertex
fn torvane_vs_tonemap(@builtin(vertex_index) i: u32) -> TorvaneTonemapOut {
    let p = vec2<f32>(f32((i << 1u) & 2u), f32(i & 2u));
    var result: TorvaneTonemapOut;
    result.position = vec4<f32>(p * 2.0 - 1.0, 0.0, 1.0);
    result.uv = vec2<f32>(p.x, 1.0 - p.y);
    return result;
}
@fragment
fn torvane_fs_tonemap(in: TorvaneTonemapOut) -> @location(0) vec4<f32> {
    let color = torvane_sanitize(textureSampleLevel(previous, linear_sampler, in.uv, 0.0).rgb);
    let mapped = tonemap(TonemapInput(in.uv, in.position.xy, color));
    return vec4<f32>(min(torvane_sanitize(mapped), vec3<f32>(frame.headroom)), 1.0);
}
)";

// The entry texts by kind and API, joined once.
struct EntryTexts {
    // Indexed by the value of StageKind, then 0 for API 0.1 and 1 for 0.2, so texts[1][1] is the
    // 0.2 material entry. A new kind needs a larger first bound and its own line in the
    // constructor.
    std::string texts[6][2];
    EntryTexts() {
        auto both = [&](StageKind kind, std::string_view head, std::string_view end_0_1, std::string_view end_0_2) {
            auto at = static_cast<std::size_t>(kind);
            texts[at][0] = std::string(head) + std::string(end_0_1);
            texts[at][1] = std::string(head) + std::string(end_0_2);
        };
        both(StageKind::Sky, sky_in, sky_0_1_end, sky_0_2_end);
        // The stubs come first so that this text begins just like block_stubs(). A module that
        // holds this entry part must not get the stubs again, since WGSL rejects a second
        // declaration. The joined head is a temporary that lives until the call returns, and
        // `both` has copied it by then.
        both(StageKind::Material, std::string(stubs_text) + std::string(material_in), material_0_1_end, material_0_2_end);
        both(StageKind::Vertex, vertex_in, vertex_0_1_end, vertex_0_2_end);
        both(StageKind::Weather, weather_in, weather_0_1_end, weather_0_2_end);
        // Vertex indices 0, 1 and 2 give p = (0, 0), (2, 0) and (0, 2), which is (-1, -1), (3, -1)
        // and (-1, 3) in clip space. The part outside the screen is clipped, and uv runs from 0 to
        // 1 over what remains.
        both(StageKind::Post, post_in, post_0_1_end, post_0_2_end);
        // The whole entry is in the head, so both endings are empty and the two API slots hold the
        // same text.
        both(StageKind::Tonemap, tonemap_entry, "", "");
    }
};

}  // namespace

std::string_view colour_functions() { return colour_0_2; }

// The light ending has to come right after material_head, whose last function it closes. With
// `api_0_2` set, the text relies on colour_functions, which stage_prelude puts in ahead of it.
void append_material_functions(std::string& out, bool api_0_2) {
    out += material_head;
    out += api_0_2 ? light_0_2 : light_0_1;
    out += material_surface;
    out += api_0_2 ? texture_0_2 : texture_0_1;
    out += material_tail;
}

std::string_view shadow_library() { return shadow_functions; }
std::string_view post_library() { return post_functions; }

std::string_view entry_text(StageKind kind, bool api_0_2) {
    // Built on the first call and kept until the program ends, so the returned views stay valid.
    // C++ makes this initialization happen once even when threads call together.
    static const EntryTexts entries;
    return entries.texts[static_cast<std::size_t>(kind)][api_0_2 ? 1 : 0];
}

std::string_view displacement_entry() { return displacement; }
// Stands in for the start of the material entry part, so that pack code calling the block
// functions can be parsed without that part.
std::string_view block_stubs() { return stubs_text; }

}  // namespace torvane_shader_api
