// The player model and the software renderer: parallel projection, one flat
// shade a face, a depth buffer, an alpha test at 128, and straight-colour
// source-over blending for see-through pieces.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/threads.hpp"

#include "torvane-cosmetics/preview.hpp"

namespace torvane_cosmetics {
namespace {

struct Limb {
    const char* name;
    Vec3 pivot;
    Vec3 origin;
    Vec3 size;
    float u, v;
    const char* overlay;
    float overlay_u, overlay_v;
    float inflate;
};

Part box_part(std::string name, const Vec3& origin, const Vec3& size, float u, float v, float inflate) {
    CubeFile cube;
    cube.origin = {origin[0], origin[1], origin[2]};
    cube.size = {size[0], size[1], size[2]};
    cube.uv = {u, v};
    cube.inflate = inflate;
    Part part;
    part.name = std::move(name);
    const auto faces = cube_faces(cube, 64, 64);
    part.faces.assign(faces.begin(), faces.end());
    return part;
}

constexpr long lanes = 4;
using Floats = float __attribute__((vector_size(4 * sizeof(float))));
using Ints = std::int32_t __attribute__((vector_size(4 * sizeof(std::int32_t))));

// A pixel's colour channel times the shade, rounded half away from zero
// (without the library call: the fraction of a float below 2^23 is exact).
std::uint8_t channel(float value) {
    if (!(value > 0)) return 0;
    if (value >= 255.5f) return 255;
    const int whole = static_cast<int>(value);
    return static_cast<std::uint8_t>(whole + (value - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

// `channel` on four values at once, to the same bytes.
Ints channels(Floats value) {
    const Ints inside = (value > 0) & (value < 255.5f);
    const Floats safe = inside ? value : Floats{};
    const Ints whole = __builtin_convertvector(safe, Ints);
    const Ints up = safe - __builtin_convertvector(whole, Floats) >= 0.5f;
    return value >= 255.5f ? Ints{} + 255 : whole - up;  // a true comparison is -1
}

// Whole-number conversions saturate, and a value that is not a number gives 0.
long whole(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1e9f) return 1000000000L;
    return static_cast<long>(v);
}

// `whole` on four values at once.
Ints wholes(Floats v) {
    const Floats below = v < 1e9f ? v : Floats{} + 1e9f;
    return __builtin_convertvector(v > 0 ? below : Floats{}, Ints);
}

// The rows of the picture one drawing fills: the stripes of `stripe_rows`
// rows whose number modulo `bands` is `band`.
constexpr long stripe_rows = 4;
struct Target {
    PreviewImage& image;
    std::vector<float>& depth;
    long band = 0, bands = 1;
    long x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // only pixels in this box are drawn,
    const std::vector<std::pair<long, long>>* spans = nullptr;  // and of a row only its span's, when given
};

struct Corner {
    float x, y, z, u, v;
};

// The columns of a row that the triangle may cover, worked out in double
// precision with room for the single-precision weights' rounding, so only
// pixels that are surely outside are left out: the exact test still decides
// every pixel in the span, and the picture stays the same to the byte.
class Span {
public:
    Span(const Corner& a, const Corner& b, const Corner& c, float area, long x0, long x1) : x0_(x0), x1_(x1) {
        double extent = 0;
        for (const Corner* p : {&a, &b, &c}) {
            if (!std::isfinite(p->x) || !std::isfinite(p->y)) return;  // every column, as before
            extent = std::max({extent, std::fabs(double{p->x}), std::fabs(double{p->y})});
        }
        extent += static_cast<double>(std::max(std::labs(x0), std::labs(x1))) + 1;
        // Each weight is a few roundings of products of such sizes, over the area.
        slack_ = 64 * 0x1p-24 * extent * extent / std::fabs(double{area}) + 1e-6;
        ax_ = a.x, ay_ = a.y, bx_ = b.x, by_ = b.y, cx_ = c.x, cy_ = c.y, area_ = area;
        whole_box_ = false;
    }

    std::pair<long, long> columns(float py) const {
        if (whole_box_) return {x0_, x1_};
        const double y = py;
        // Each weight as w0 + w1 × px for this row.
        const double a1 = (by_ - cy_) / area_, a0 = (bx_ * (cy_ - y) - cx_ * (by_ - y)) / area_;
        const double b1 = (cy_ - ay_) / area_, b0 = (cx_ * (ay_ - y) - ax_ * (cy_ - y)) / area_;
        double lo = static_cast<double>(x0_), hi = static_cast<double>(x1_);
        // w0 + w1 × px >= -slack keeps a pixel that might be covered.
        auto keep = [&](double w0, double w1, double slack) {
            if (w1 == 0) {
                if (w0 < -slack) hi = lo;
                return;
            }
            const double at = (-slack - w0) / w1 - 0.5;  // in columns: px = i + 0.5
            if (w1 > 0) lo = std::max(lo, std::floor(at));
            else hi = std::min(hi, std::ceil(at) + 1);
        };
        keep(a0, a1, slack_);
        keep(b0, b1, slack_);
        keep(1 - a0 - b0, -a1 - b1, 3 * slack_ + 1e-6);
        if (!(lo < hi)) return {x0_, x0_};
        return {static_cast<long>(lo), static_cast<long>(hi)};
    }

private:
    long x0_, x1_;
    bool whole_box_ = true;  // coordinates too odd to reason about: scan it all
    double slack_ = 0, ax_ = 0, ay_ = 0, bx_ = 0, by_ = 0, cx_ = 0, cy_ = 0, area_ = 1;
};

// A triangle in picture space with all that its rows need, worked out once
// however many bands then draw it.
// Every face gives its two triangles, drawn or not (an empty box), so the
// triangles of two frames of the same pieces pair up one to one.
struct Triangle {
    Corner a, b, c;
    TextureView texture;
    float shade, opacity, area;
    long x0, x1, y0, y1;
    Span span;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    // Whether it draws the same pixels as `o`: the same numbers to the bit and
    // the same texture bytes, taken from their address.
    bool same(const Triangle& o) const {
        const float mine[] = {a.x, a.y, a.z, a.u, a.v, b.x, b.y, b.z, b.u, b.v, c.x, c.y, c.z, c.u, c.v, shade, opacity};
        const float theirs[] = {o.a.x, o.a.y, o.a.z, o.a.u, o.a.v, o.b.x, o.b.y, o.b.z, o.b.u, o.b.v,
                                o.c.x, o.c.y, o.c.z, o.c.u, o.c.v, o.shade, o.opacity};
        return std::memcmp(mine, theirs, sizeof mine) == 0 && texture.width == o.texture.width &&
               texture.height == o.texture.height && texture.pixels.data() == o.texture.pixels.data() &&
               texture.pixels.size() == o.texture.pixels.size() && (empty() == o.empty());
    }
};

Triangle skipped_triangle() {
    const Corner none{0, 0, 0, 0, 0};
    return {none, none, none, {}, 0, 0, 0, 0, 0, 0, 0, Span(none, none, none, 1, 0, 0)};
}

void add_triangle(std::vector<Triangle>& out, long width, long height, const Corner& a, const Corner& b,
                  const Corner& c, const TextureView& texture, float shade, float opacity) {
    const float area = (c.y - a.y) * (b.x - a.x) - (b.y - a.y) * (c.x - a.x);
    float min_x = std::numeric_limits<float>::infinity(), max_x = -min_x;
    float min_y = min_x, max_y = -min_x;
    for (const Corner* p : {&a, &b, &c}) {
        if (!std::isnan(p->x)) min_x = std::min(min_x, p->x), max_x = std::max(max_x, p->x);
        if (!std::isnan(p->y)) min_y = std::min(min_y, p->y), max_y = std::max(max_y, p->y);
    }
    const long x0 = std::max(0L, whole(std::floor(min_x))), x1 = std::min(width, whole(std::ceil(max_x)));
    const long y0 = std::max(0L, whole(std::floor(min_y))), y1 = std::min(height, whole(std::ceil(max_y)));
    if (std::fabs(area) < 0.000001f || x0 >= x1 || y0 >= y1) {
        out.push_back(skipped_triangle());
        return;
    }
    out.push_back({a, b, c, texture, shade, opacity, area, x0, x1, y0, y1, Span(a, b, c, area, x0, x1)});
}

void raster(Target& target, const Triangle& t) {
    const long top = std::max(t.y0, target.y0), bottom = std::min(t.y1, target.y1);
    if (t.empty() || top >= bottom || std::max(t.x0, target.x0) >= std::min(t.x1, target.x1)) return;
    const Corner &a = t.a, &b = t.b, &c = t.c;
    const TextureView& texture = t.texture;
    const float shade = t.shade, opacity = t.opacity, area = t.area;
    const long width = target.image.width;
    const bool opaque = opacity >= 1;
    const auto tw = static_cast<long>(texture.width), th = static_cast<long>(texture.height);
    // Everything after the depth test, for one pixel that passed it.
    // `whole` is at most 10^9, so the last column and row fit 32 bits.
    const auto last_x = static_cast<std::int32_t>(std::min<long>(tw - 1, std::numeric_limits<std::int32_t>::max()));
    const auto last_y = static_cast<std::int32_t>(std::min<long>(th - 1, std::numeric_limits<std::int32_t>::max()));
    auto fill = [&](std::size_t at, long tx, long ty, float z) {
        const std::uint8_t* texel = texture.pixels.data() + static_cast<std::size_t>(ty * tw + tx) * 4;
        if (texel[3] < 128) return;
        std::uint8_t* pixel = target.image.pixels.data() + at * 4;
        if (opaque) {
            target.depth[at] = z;
            const Ints rgb{texel[0], texel[1], texel[2], 255};
            const Ints shaded = channels(__builtin_convertvector(rgb, Floats) * shade);
            pixel[0] = static_cast<std::uint8_t>(shaded[0]);
            pixel[1] = static_cast<std::uint8_t>(shaded[1]);
            pixel[2] = static_cast<std::uint8_t>(shaded[2]);
            pixel[3] = 255;
            return;
        }
        const float as = (static_cast<float>(texel[3]) * opacity) / 255;
        const float ad = static_cast<float>(pixel[3]) / 255;
        const float out_alpha = as + ad * (1 - as);
        const float m = std::max(out_alpha, 0.000001f);
        for (int k = 0; k < 3; ++k)
            pixel[k] = channel((static_cast<float>(texel[k]) * shade * as +
                                static_cast<float>(pixel[k]) * ad * (1 - as)) /
                               m);
        pixel[3] = channel(255 * out_alpha);
    };
    // The band's first stripe at or after the triangle's top row, then every `bands`-th.
    const long bands = target.bands, first = top / stripe_rows;
    for (long stripe = first + ((target.band - first % bands) % bands + bands) % bands;
         stripe * stripe_rows < bottom; stripe += bands) {
        const long rows_end = std::min(bottom, (stripe + 1) * stripe_rows);
        for (long j = std::max(top, stripe * stripe_rows); j < rows_end; ++j) {
            const float py = static_cast<float>(j) + 0.5f;
            const auto [all_from, all_to] = t.span.columns(py);
            long from = std::max(all_from, target.x0), to = std::min(all_to, target.x1);
            if (target.spans) {
                const auto [lo, hi] = (*target.spans)[static_cast<std::size_t>(j)];
                from = std::max(from, lo), to = std::min(to, hi);
            }
            // The same operations in the same order as one pixel at a time, on
            // four neighbours at once: each lane's weights, depth and test are
            // the single-pixel ones to the bit.
            const float ay = a.y - py, by = b.y - py, cy = c.y - py;
            const std::size_t row = static_cast<std::size_t>(j * width);
            for (long i = from; i < to; i += lanes) {
                const long count = std::min(lanes, to - i);
                // Columns stay far below 2^23, so adding the halves is exact.
                const Floats px = static_cast<float>(i) + Floats{0.5f, 1.5f, 2.5f, 3.5f};
                const Ints valid = Ints{0, 1, 2, 3} < static_cast<std::int32_t>(count);
                Floats held;
                const float* depth = &target.depth[row + static_cast<std::size_t>(i)];
                if (count == lanes) std::memcpy(&held, depth, sizeof held);
                else
                    for (long k = 0; k < lanes; ++k) held[k] = k < count ? depth[k] : 0;
                const Floats wa = ((b.x - px) * cy - (c.x - px) * by) / area;
                const Floats wb = ((c.x - px) * ay - (a.x - px) * cy) / area;
                const Floats wc = 1.0f - wa - wb;
                const Floats z = a.z * wa + b.z * wb + c.z * wc;
                // A number that is not one never stops a pixel.
                const Ints drawn = valid & ~((wa < 0) | (wb < 0) | (wc < 0)) & ~(z >= held);
                if (!(drawn[0] | drawn[1] | drawn[2] | drawn[3])) continue;
                const Ints tx = wholes((a.u * wa + b.u * wb + c.u * wc) * static_cast<float>(tw));
                const Ints ty = wholes((a.v * wa + b.v * wb + c.v * wc) * static_cast<float>(th));
                for (long k = 0; k < count; ++k)
                    if (drawn[k])
                        fill(row + static_cast<std::size_t>(i + k), std::min(last_x, tx[k]), std::min(last_y, ty[k]),
                             z[k]);
            }
        }
    }
}

// Helper threads kept waiting for the next picture's bands: starting seven
// threads for every picture cost the caller about as long as drawing its
// share. They grow to the most one picture asked for and live as long as the
// process (never destroyed, as a helper may still wait at exit).
class Helpers {
public:
    static Helpers& shared() {
        static Helpers* const helpers = new Helpers;
        return *helpers;
    }

    // Runs `job` once on each of `count` helpers, as soon as they are free.
    void run(const std::function<void()>& job, long count) {
        {
            std::lock_guard lock(mutex_);
            for (long n = 0; n < count; ++n) jobs_.push_back(job);
            for (; started_ < count; ++started_)
                platform::start_thread("preview-band", [this] { serve(); }).detach();
        }
        if (count == 1) ready_.notify_one();
        else ready_.notify_all();
    }

private:
    Helpers() = default;

    [[noreturn]] void serve() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return !jobs_.empty(); });
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    long started_ = 0;
};

struct Collect {
    std::vector<Triangle>& out;
    long width, height;
};

void collect_face(const Collect& to, const Face& face, const Mat4& m, const TextureView& texture, float opacity) {
    const float nx = m.at(0, 0) * face.normal[0] + m.at(0, 1) * face.normal[1] + m.at(0, 2) * face.normal[2];
    const float ny = m.at(1, 0) * face.normal[0] + m.at(1, 1) * face.normal[1] + m.at(1, 2) * face.normal[2];
    const float nz = m.at(2, 0) * face.normal[0] + m.at(2, 1) * face.normal[1] + m.at(2, 2) * face.normal[2];
    const float r = 1 / std::sqrt(nx * nx + ny * ny + nz * nz);
    const bool usable = std::isnormal(r) && r > 0;
    float shade = 0.55f;
    if (usable) {
        const float ny1 = ny * r, nz1 = nz * r;
        if (opacity < 1 && nz1 > 0) {
            to.out.push_back(skipped_triangle());
            to.out.push_back(skipped_triangle());
            return;
        }
        const float base = 0.55f + 0.25f * std::max(0.0f, -ny1);
        shade = std::min(1.0f, base + 0.2f * std::max(0.0f, -nz1));
    }
    Corner c[4];
    for (std::size_t k = 0; k < 4; ++k) {
        const Vertex& v = face.vertices[k];
        const Vec3 q = apply(m, v.x / 16, v.y / 16, v.z / 16);
        c[k] = {q[0], q[1], q[2], v.u, v.v};
    }
    add_triangle(to.out, to.width, to.height, c[0], c[1], c[2], texture, shade, opacity);
    add_triangle(to.out, to.width, to.height, c[0], c[2], c[3], texture, shade, opacity);
}

void collect_piece(const Collect& to, const ScenePiece& piece, const Mat4& camera) {
    const Part* root = piece.part ? piece.part : piece.owned.get();
    if (!root || piece.texture.width == 0 || piece.texture.height == 0 ||
        piece.texture.pixels.size() < std::size_t{piece.texture.width} * piece.texture.height * 4)
        return;
    std::vector<std::pair<const Part*, Mat4>> stack{{root, piece.matrix}};
    while (!stack.empty()) {
        const auto [part, parent] = stack.back();
        stack.pop_back();
        const Mat4 world = parent * local_matrix(piece_transform(piece, *part));
        const Mat4 m = camera * world;
        for (const auto& face : part->faces) collect_face(to, face, m, piece.texture, piece.opacity);
        for (const auto& child : part->children) stack.emplace_back(&child, world);
    }
}

}  // namespace

Part player_model(bool slim) {
    const float arm_y = slim ? 2.5f : 2.0f, arm_w = slim ? 3.0f : 4.0f, right_x = slim ? -2.0f : -3.0f;
    const Limb limbs[6] = {
        {"head", {0, 0, 0}, {-4, -8, -4}, {8, 8, 8}, 0, 0, "hat", 32, 0, 0.5f},
        {"body", {0, 0, 0}, {-4, 0, -2}, {8, 12, 4}, 16, 16, "jacket", 16, 32, 0.25f},
        {"right_arm", {-5, arm_y, 0}, {right_x, -2, -2}, {arm_w, 12, 4}, 40, 16, "right_sleeve", 40, 32, 0.25f},
        {"left_arm", {5, arm_y, 0}, {-1, -2, -2}, {arm_w, 12, 4}, 32, 48, "left_sleeve", 48, 48, 0.25f},
        {"right_leg", {-1.9f, 12, 0}, {-2, 0, -2}, {4, 12, 4}, 0, 16, "right_pants", 0, 32, 0.25f},
        {"left_leg", {1.9f, 12, 0}, {-2, 0, -2}, {4, 12, 4}, 16, 48, "left_pants", 0, 48, 0.25f},
    };
    Part root;
    root.name = "root";
    for (const Limb& limb : limbs) {
        Part part = box_part(limb.name, limb.origin, limb.size, limb.u, limb.v, 0);
        part.rest.pivot = limb.pivot;
        part.children.push_back(box_part(limb.overlay, limb.origin, limb.size, limb.overlay_u, limb.overlay_v,
                                         limb.inflate));
        root.children.push_back(std::move(part));
    }
    return root;
}

BodyPose body_rest_pose(const Part& model) {
    BodyPose rest{};
    for (std::size_t i = 0; i < body_part_names.size(); ++i)
        if (const Part* p = find_part(model, body_part_names[i])) rest[i] = p->rest;
    return rest;
}

Transform piece_transform(const ScenePiece& piece, const Part& part) {
    for (const auto& pose : piece.poses)
        if (pose.name == part.name) return pose.transform;
    return part.rest;
}

struct SceneCanvas::Drawn {
    std::vector<Triangle> triangles;
};

SceneCanvas::SceneCanvas() = default;
SceneCanvas::~SceneCanvas() = default;
SceneCanvas::SceneCanvas(SceneCanvas&&) noexcept = default;
SceneCanvas& SceneCanvas::operator=(SceneCanvas&&) noexcept = default;

void SceneCanvas::forget() { last_.reset(); }

PixelBox SceneCanvas::draw(std::span<const ScenePiece> pieces, std::uint32_t width, std::uint32_t height,
                           const Mat4& camera, std::size_t most_threads) {
    // Every triangle in drawing order: opaque pieces first, then see-through ones.
    auto now = std::make_unique<Drawn>();
    std::vector<Triangle>& triangles = now->triangles;
    const Collect collect{triangles, static_cast<long>(width), static_cast<long>(height)};
    for (const auto& piece : pieces)
        if (piece.opacity >= 1) collect_piece(collect, piece, camera);
    for (const auto& piece : pieces)
        if (piece.opacity < 1) collect_piece(collect, piece, camera);
    // A pixel's bytes depend only on the triangles over it, in their order: a
    // pixel that no changed triangle covered before or covers now keeps its
    // bytes, and in each row the span around the others is drawn again from
    // clear (rows apart, so parts moving far apart do not redraw what lies
    // between them).
    long x0 = 0, y0 = 0, x1 = width, y1 = height;
    bool cleared = false;  // a new picture starts clear: no row needs clearing again
    std::vector<std::pair<long, long>> spans(height, {0L, static_cast<long>(width)});
    if (last_ && image_.width == width && image_.height == height && last_->triangles.size() == triangles.size()) {
        x0 = width, y0 = height, x1 = 0, y1 = 0;
        std::fill(spans.begin(), spans.end(), std::pair<long, long>{width, 0});
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            if (triangles[i].same(last_->triangles[i])) continue;
            for (const Triangle* t : {&triangles[i], &last_->triangles[i]}) {
                if (t->empty()) continue;
                x0 = std::min(x0, t->x0), y0 = std::min(y0, t->y0), x1 = std::max(x1, t->x1), y1 = std::max(y1, t->y1);
                for (long j = t->y0; j < t->y1; ++j) {
                    auto& span = spans[static_cast<std::size_t>(j)];
                    span = {std::min(span.first, t->x0), std::max(span.second, t->x1)};
                }
            }
        }
    } else {
        image_ = PreviewImage{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4, 0)};
        depth_.assign(std::size_t{width} * height, std::numeric_limits<float>::infinity());
        cleared = true;
    }
    long c0 = width, r0 = height, c1 = 0, r1 = 0;
    for (const Triangle& t : triangles)
        if (!t.empty()) c0 = std::min(c0, t.x0), r0 = std::min(r0, t.y0), c1 = std::max(c1, t.x1), r1 = std::max(r1, t.y1);
    content_ = c0 < c1 && r0 < r1 ? PixelBox{static_cast<std::uint32_t>(c0), static_cast<std::uint32_t>(r0),
                                             static_cast<std::uint32_t>(c1), static_cast<std::uint32_t>(r1)}
                                  : PixelBox{};
    last_ = std::move(now);
    if (x0 >= x1 || y0 >= y1) return {};
    const PixelBox box{static_cast<std::uint32_t>(x0), static_cast<std::uint32_t>(y0), static_cast<std::uint32_t>(x1),
                       static_cast<std::uint32_t>(y1)};
    std::size_t redrawn = 0;
    for (long j = y0; j < y1; ++j) {
        const auto [from, to] = spans[static_cast<std::size_t>(j)];
        if (from >= to) continue;
        redrawn += static_cast<std::size_t>(to - from);
        if (cleared) continue;
        const auto row = static_cast<std::size_t>(j * static_cast<long>(width));
        std::fill(image_.pixels.begin() + static_cast<std::ptrdiff_t>((row + static_cast<std::size_t>(from)) * 4),
                  image_.pixels.begin() + static_cast<std::ptrdiff_t>((row + static_cast<std::size_t>(to)) * 4), 0);
        std::fill(depth_.begin() + static_cast<std::ptrdiff_t>(row + static_cast<std::size_t>(from)),
                  depth_.begin() + static_cast<std::ptrdiff_t>(row + static_cast<std::size_t>(to)),
                  std::numeric_limits<float>::infinity());
    }
    auto draw_band = [&](long band, long bands) {
        Target target{image_, depth_, band, bands, x0, y0, x1, y1, &spans};
        for (const auto& triangle : last_->triangles) raster(target, triangle);
    };
    // Bands of rows drawn at once give the same picture as one pass; thin
    // stripes share the figure's rows out evenly. A thread for every 8192
    // pixels drawn again (about half a millisecond of a figure's layers), so
    // an animated frame's moving parts are shared out too while starting a
    // helper stays small against its share; small redraws stay on the caller.
    const std::size_t wanted = std::min(most_threads, std::max<std::size_t>(1, redrawn / 8192));
    const long threads = static_cast<long>(std::max<std::size_t>(1, std::min(wanted, platform::usable_processors())));
    if (threads == 1) {
        draw_band(0, 1);
        return box;
    }
    // Twice as many bands as threads, each taken by whichever thread is free:
    // on a busy system the caller draws the bands of helpers not yet running,
    // and waits only for bands being drawn. A helper that starts after the
    // last band was taken touches nothing but the shared counters.
    struct Share {
        std::atomic<long> next{0}, done{0};
        long bands = 0;
        std::function<void(long)> draw;
    };
    auto share = std::make_shared<Share>();
    share->bands = 2 * threads;
    share->draw = [&, bands = share->bands](long band) { draw_band(band, bands); };
    auto work = [](Share& s) {
        for (long band; (band = s.next.fetch_add(1)) < s.bands;) {
            s.draw(band);
            if (s.done.fetch_add(1) + 1 == s.bands) s.done.notify_all();
        }
    };
    Helpers::shared().run([share, work] { work(*share); }, threads - 1);
    work(*share);
    for (long done; (done = share->done.load()) < share->bands;) share->done.wait(done);
    return box;
}

PreviewImage render_scene(std::span<const ScenePiece> pieces, std::uint32_t width, std::uint32_t height,
                          const Mat4& camera, std::size_t most_threads) {
    // Each thread keeps its canvas's depth buffer from one picture to the next:
    // a new one for every picture cost its page faults on every call.
    thread_local SceneCanvas canvas;
    canvas.forget();
    canvas.draw(pieces, width, height, camera, most_threads);
    return canvas.take_image();
}

}  // namespace torvane_cosmetics
