// Torvane shader API prelude (docs/api/shaders-reference.md)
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
}
struct PostInput {
    uv: vec2<f32>,
    pixel: vec2<f32>,
    color: vec4<f32>,
    depth: f32,
}
@group(3) @binding(0) var<uniform> frame: Frame;
@group(3) @binding(1) var scene_color: texture_2d<f32>;
@group(3) @binding(2) var scene_depth: texture_depth_2d;
@group(3) @binding(3) var previous: texture_2d<f32>;
@group(3) @binding(4) var linear_sampler: sampler;
@group(3) @binding(5) var nearest_sampler: sampler;
@group(3) @binding(6) var shadow_map: texture_depth_2d;
@group(3) @binding(7) var shadow_sampler: sampler_comparison;
@group(3) @binding(8) var history: texture_2d<f32>;
@group(3) @binding(9) var shadow_map_translucent: texture_depth_2d;
@group(3) @binding(10) var shadow_color: texture_2d<f32>;
@group(3) @binding(11) var scene_surface: texture_2d<u32>;
// The world's depth at uv (reversed, 0 is the sky).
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
@group(3) @binding(32) var bloom: texture_2d<f32>;
fn post(input: PostInput) -> vec4<f32> { let s = surface_at(vec2<i32>(input.pixel)); let v = view_position(input.uv, depth_at(input.uv)); return input.color + vec4<f32>(s.normal + v + shadow_position(v), 1.0) + textureSample(bloom, linear_sampler, input.uv) + textureSample(t, t_sampler, input.uv); }
struct TorvanePostOut {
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
    return post(PostInput(in.uv, in.position.xy, color, depth_at(in.uv)));
}
