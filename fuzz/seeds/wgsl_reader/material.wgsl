// Torvane shader API 0.2 prelude (docs/api/shaders-reference-0.2.md)
struct Frame {
    view: mat4x4<f32>,
    projection: mat4x4<f32>,
    view_inverse: mat4x4<f32>,
    projection_inverse: mat4x4<f32>,
    camera_position: vec3<f32>,
    time: f32,
    sun_direction: vec3<f32>,
    day_time: f32,
    moon_direction: vec3<f32>,
    game_time: f32,
    sky_color: vec3<f32>,
    rain: f32,
    fog_color: vec3<f32>,
    thunder: f32,
    resolution: vec2<f32>,
    eye_light: vec2<f32>,
    fog_start: f32,
    fog_end: f32,
    render_distance: f32,
    far: f32,
    night_vision: f32,
    blindness: f32,
    darkness: f32,
    brightness: f32,
    eye_in: u32,
    dimension: i32,
    frame_index: u32,
    hide_gui: u32,
    precipitation: u32,
    temperature: f32,
    downfall: f32,
    wetness: f32,
    previous_view_projection: mat4x4<f32>,
    camera_motion: vec3<f32>,
    delta_time: f32,
    eye_light_smooth: vec2<f32>,
    in_water: f32,
    in_lava: f32,
    water_plane: f32,
    has_reflection: u32,
    reflection_resolution: vec2<f32>,
    mods: array<vec4<f32>, 8>,
    light_direction: vec3<f32>,
    has_shadow: u32,
    shadow_view_proj: mat4x4<f32>,
    shadow_distance: f32,
    shadow_distortion: f32,
    shadow_resolution: f32,
    shadow_center_texel: f32,
    hdr: u32,
    headroom: f32,
    paper_white: f32,
    peak: f32,
    black_level: f32,
}
struct MaterialInput {
    albedo: vec4<f32>,
    tint: vec4<f32>,
    light: vec2<f32>,
    lightmap: vec3<f32>,
    position: vec3<f32>,
    uv: vec2<f32>,
    translucent: bool,
    tags: u32,
    material: u32,
    screen: vec2<f32>,
    face: u32,
    fluid: u32,
    emission: f32,
    normal: vec3<f32>,
    tangent: vec4<f32>,
    colored_light: vec3<f32>,
    displaced: f32,
}
struct Surface {
    color: vec4<f32>,
}
struct VertexInput {
    position: vec3<f32>,
    uv: vec2<f32>,
    material: u32,
    light: vec2<f32>,
    tint: vec4<f32>,
    face: u32,
    fluid: u32,
}
struct DisplacementInput {
    position: vec3<f32>,
    normal: vec3<f32>,
    uv: vec2<f32>,
    material: u32,
    height: f32,
}
@group(3) @binding(0) var<uniform> frame: Frame;
@group(3) @binding(1) var reflection: texture_2d<f32>;
@group(3) @binding(2) var reflection_sampler: sampler;
@group(3) @binding(3) var shadow_map: texture_depth_2d;
@group(3) @binding(4) var shadow_sampler: sampler_comparison;
@group(3) @binding(7) var shadow_map_translucent: texture_depth_2d;
@group(3) @binding(8) var shadow_color: texture_2d<f32>;
@group(3) @binding(6) var opaque_depth: texture_depth_2d;
@group(3) @binding(9) var block_light_colors: texture_3d<f32>;
@group(3) @binding(10) var<uniform> block_light_grid: vec4<f32>;
@group(3) @binding(11) var opaque_color: texture_2d<f32>;
// Colours travel gamma-encoded between the game and the pack; these convert them.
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
// The colour of the block light at a camera-relative position (rgb) and how
// strongly it reaches it (a, 0 where none does); its brightness is input.light.x.
fn block_light_color(position: vec3<f32>) -> vec4<f32> {
    let size = vec3<f32>(textureDimensions(block_light_colors));
    let uvw = (position - block_light_grid.xyz) / (block_light_grid.w * size);
    if (any(uvw < vec3<f32>(0.0)) || any(uvw > vec3<f32>(1.0))) {
        return vec4<f32>(0.0);
    }
    let c = textureSampleLevel(block_light_colors, reflection_sampler, uvw, 0.0);
    return vec4<f32>(torvane_decode(c.rgb * 4.0), c.a);
}
// What the post stage's surface_at reads for this point of solid terrain.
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
// The block texture at uv (the sprite's space, as input.uv), without the tint.
fn block_texture(uv: vec2<f32>) -> vec4<f32> {
    return torvane_decode_rgba(torvane_block_sample(uv, torvane_block_layer, torvane_block_lod));
}
fn block_texture_level(uv: vec2<f32>, lod: f32) -> vec4<f32> {
    return torvane_decode_rgba(torvane_block_sample(uv, torvane_block_layer, lod));
}
// The block texture's size in texels (16 x 16 for vanilla's).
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
// Where a shadow clip position is stored: texels near the camera cover less ground.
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
@group(3) @binding(16) var t: texture_2d<f32>;
@group(3) @binding(24) var t_sampler: sampler;
fn material(input: MaterialInput) -> Surface { let s = shadow_position(input.position); let c = block_light_color(input.position); set_surface(input.normal, 0.5, 0.0); return Surface(block_texture(input.uv) * input.tint + c * s.x + block_normal_map(input.uv) + block_specular_map_level(input.uv, 1.0) + vec4<f32>(block_texture_size(), block_pbr_size()) + select(0.0, 1.0, block_pbr_maps()) + block_texture_lod()); }
fn displacement(input: DisplacementInput) -> f32 { return input.height; }
fn torvane_block_sample(uv: vec2<f32>, layer: u32, lod: f32) -> vec4<f32> {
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
struct TorvaneMaterialIn {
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
    let input = MaterialInput(torvane_decode_rgba(in.albedo), torvane_decode_rgba(in.tint), in.light,
        torvane_decode(in.lightmap), in.world, in.uv, in.translucent != 0u, in.tags, in.material,
        in.position.xy / frame.resolution, in.face, fluid, in.emission, normal, tangent, vec3<f32>(0.0), 0.0);
    return torvane_encode_rgba(material(input).color);
}
@vertex
fn torvane_vs_displacement(@location(0) position: vec3<f32>, @location(1) normal: vec3<f32>, @location(2) uv: vec2<f32>,
    @location(3) material: u32, @location(4) height: f32) -> @builtin(position) vec4<f32> {
    let depth = displacement(DisplacementInput(position, normal, uv, material, height));
    return frame.projection * frame.view * vec4<f32>(position - normal * depth, 1.0);
}
