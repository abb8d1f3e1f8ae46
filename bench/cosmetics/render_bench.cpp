// The dressed player's picture at the shop viewer's size (360 x 470): our
// renderer against Mesa's off-screen renderer drawing the same textured
// triangles, already in picture space, with a depth test and an alpha test at
// 128. Mesa's llvmpipe draws on threads of its own, so real times are compared.
#include <benchmark/benchmark.h>

#include "support/summary.hpp"

#include <cstdio>
#include <memory>
#include <vector>

#include "torvane-cosmetics/preview.hpp"

#if defined(HAVE_OSMESA)
#include <GL/osmesa.h>
#include <GL/gl.h>
#endif

namespace {

namespace tc = torvane_cosmetics;
// Both renderers draw the one Scene held by scene(). The function ours hands its pieces to
// tc::render_viewer, which takes them through the camera on every pass; mesa has batches() flatten
// them into triangles once and then times the drawing alone. The Mesa half is built only with
// HAVE_OSMESA. After the runs summarise compares the two, and without a Mesa run it prints
// nothing.
constexpr std::uint32_t width = 360, height = 470;

// Makes RGBA pixels in squares of 2 x 2, every other one at half brightness. With r = 200, pixel
// (2, 0) is dark, so its red is 100, and opaque; pixel (0, 0) is bright but a hole, as 0 % 7 is 0.
std::vector<std::uint8_t> checker(std::uint32_t side, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> out(std::size_t{side} * side * 4);
    for (std::uint32_t y = 0; y < side; ++y)
        for (std::uint32_t x = 0; x < side; ++x) {
            auto* p = &out[(std::size_t{y} * side + x) * 4];
            const bool dark = ((x / 2) + (y / 2)) % 2 != 0;
            p[0] = dark ? r / 2 : r, p[1] = dark ? g / 2 : g, p[2] = dark ? b / 2 : b;
            p[3] = (x + y) % 7 == 0 ? 0 : 255;  // a few holes for the alpha test
        }
    return out;
}

// Each box is six numbers, the origin and then the size. The 64 x 64 given to cube_faces has to
// match the texture size that item() sets.
tc::Part boxes(std::string name, std::initializer_list<std::array<float, 6>> cubes) {
    tc::Part part;
    part.name = std::move(name);
    for (const auto& c : cubes) {
        tc::CubeFile cube;
        cube.origin = {c[0], c[1], c[2]};
        cube.size = {c[3], c[4], c[5]};
        for (const auto& f : tc::cube_faces(cube, 64, 64)) part.faces.push_back(f);
    }
    return part;
}

std::shared_ptr<tc::Item> item(tc::Slot slot, tc::Bone bone, tc::Part part, std::uint8_t r, std::uint8_t g,
                               std::uint8_t b) {
    auto made = std::make_shared<tc::Item>();
    made->slot = slot;
    made->bone = bone;
    made->texture = {64, 64, checker(64, r, g, b)};
    made->root.name = "cosmetic";
    made->root.children.push_back(std::move(part));
    return made;
}

// The first piece points at the body member, so a copied or moved Scene would still refer to the
// old one's body. The instance in scene() stays where it was built.
struct Scene {
    tc::Part body = tc::player_model(false);
    std::vector<std::uint8_t> skin = checker(64, 200, 150, 120);
    std::vector<std::shared_ptr<tc::Item>> items;
    std::vector<tc::ScenePiece> pieces;
    tc::OrbitCamera camera{30, 10, 1};

    Scene() {
        // The upper box starts at -14 and is 4 high, so it ends at -10, just where the wide one
        // begins.
        items.push_back(item(tc::Slot::Head, tc::Bone::Head,
                             boxes("hat", {{-5, -10, -5, 10, 2, 10}, {-3, -14, -3, 6, 4, 6}}), 40, 180, 60));
        items.push_back(item(tc::Slot::Back, tc::Bone::Body, boxes("cape", {{-5, 0, 2.5f, 10, 16, 1}}), 180, 40, 40));
        // The two wings mirror each other: x from -12 to -2 and from 2 to 12.
        items.push_back(item(tc::Slot::Shoulder, tc::Bone::Body,
                             boxes("wings", {{-12, 0, 3, 10, 8, 1}, {2, 0, 3, 10, 8, 1}}), 220, 220, 240));
        auto pet = item(tc::Slot::Companion, tc::Bone::Head, boxes("pet", {{-2, -2, -2, 4, 4, 4}, {-1, -4, -1, 2, 2, 2}}),
                        250, 200, 40);
        pet->companion = tc::Companion{std::nullopt, {14, -10, 0}, 6, 0, false};
        items.push_back(pet);
        tc::ScenePiece person;
        person.part = &body;
        person.texture = {64, 64, skin};
        pieces.push_back(person);
        // The items vector keeps its shared pointers, so the items live as long as the pieces made
        // from them.
        for (const auto& i : items)
            for (auto& piece : tc::item_pieces(*i, body, {}, 0)) pieces.push_back(std::move(piece));
    }
};

const Scene& scene() {
    static const Scene made;
    return made;
}

void ours(benchmark::State& state) {
    // Fetched before the loop, so building the scene on the first call is not timed.
    const Scene& s = scene();
    for (auto _ : state) {
        auto image = tc::render_viewer(s.pieces, width, height, s.camera);
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(ours)->Unit(benchmark::kMicrosecond)->UseRealTime();

#if defined(HAVE_OSMESA)
// Every piece's triangles in picture space, with their texture and shade.
struct Batch {
    const tc::TextureView* texture;
    std::vector<float> xyz, uv, shade;
};

std::vector<Batch> batches(const Scene& s) {
    const tc::Mat4 camera = tc::viewer_camera(s.camera, width, height);
    std::vector<Batch> out;
    for (const auto& piece : s.pieces) {
        Batch batch{&piece.texture, {}, {}, {}};
        // Walks the tree of parts with a stack of its own, each entry holding a part and its
        // parent's matrix.
        std::vector<std::pair<const tc::Part*, tc::Mat4>> stack{{piece.part, piece.matrix}};
        while (!stack.empty()) {
            auto [part, parent] = stack.back();
            stack.pop_back();
            const tc::Mat4 world = parent * tc::local_matrix(tc::piece_transform(piece, *part));
            // The camera goes into m for the vertices only. Children inherit world; given m, they
            // would have the camera applied once more at each level.
            const tc::Mat4 m = camera * world;
            for (const auto& face : part->faces) {
                const auto v = tc::transform_vertices(face.vertices, m);
                // Splits the face along the diagonal from corner 0 to corner 2 into two triangles.
                for (int corner : {0, 1, 2, 0, 2, 3}) {
                    const auto& p = v[static_cast<std::size_t>(corner)];
                    batch.xyz.insert(batch.xyz.end(), {p.x, p.y, p.z});
                    batch.uv.insert(batch.uv.end(), {p.u, p.v});
                    // A single flat shade, which GL_MODULATE multiplies into the texture: a value
                    // of 200 is drawn as 150.
                    batch.shade.insert(batch.shade.end(), {0.75f, 0.75f, 0.75f});
                }
            }
            for (const auto& child : part->children) stack.emplace_back(&child, world);
        }
        out.push_back(std::move(batch));
    }
    return out;
}

void mesa(benchmark::State& state) {
    const Scene& s = scene();
    // Asks for 24 depth bits, no stencil or accumulation buffer, and no context to share with.
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    // Mesa draws straight into this memory, 360 x 470 x 4 = 676,800 bytes, so it must live as long
    // as the context is in use.
    std::vector<std::uint8_t> buffer(std::size_t{width} * height * 4);
    if (!context || !OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, width, height)) {
        state.SkipWithError("OSMesa has no context");
        return;
    }
    const auto drawn = batches(s);
    std::vector<GLuint> textures(drawn.size());
    glGenTextures(static_cast<GLsizei>(textures.size()), textures.data());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        // The default minifying filter wants mipmaps, and only level 0 is uploaded: without this
        // line the texture would be incomplete and not applied.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(drawn[i].texture->width),
                     static_cast<GLsizei>(drawn[i].texture->height), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     drawn[i].texture->pixels.data());
    }
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Top at 0 and bottom at height put y = 0 at the upper edge. With near 1000 and far -1000, z =
    // -500 lands at depth 0.25 and z = 500 at 0.75, so GL_LESS keeps the smaller z.
    glOrtho(0, width, height, 0, 1000, -1000);  // smaller depth nearer, as ours
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_ALPHA_TEST);
    // The holes have alpha 0 and fail the test, so they write neither colour nor depth and what
    // lies behind shows through.
    glAlphaFunc(GL_GEQUAL, 128.0f / 255);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glClearColor(0, 0, 0, 0);
    for (auto _ : state) {
        // The depth must be cleared as well: the next pass draws at equal depths, which GL_LESS
        // would reject against the old values.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            glVertexPointer(3, GL_FLOAT, 0, drawn[i].xyz.data());
            glTexCoordPointer(2, GL_FLOAT, 0, drawn[i].uv.data());
            glColorPointer(3, GL_FLOAT, 0, drawn[i].shade.data());
            // Counts vertices, not floats: a box of six faces has 108 floats and so 36 vertices.
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(drawn[i].xyz.size() / 3));
        }
        // Waits until Mesa's threads are done; otherwise a pass could end with drawing still under
        // way.
        glFinish();
        benchmark::DoNotOptimize(buffer.data());
    }
    // The textures belong to the context, so they are deleted while it still exists.
    glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    OSMesaDestroyContext(context);
}
BENCHMARK(mesa)->Unit(benchmark::kMicrosecond)->UseRealTime();
#endif

void summarise(const bench_support::Runs& runs) {
    const auto* a = bench_support::find_run_starting(runs, "ours");
    const auto* b = bench_support::find_run_starting(runs, "mesa");
    // Either run can be absent, through a filter or a build without OSMesa. Both report in
    // microseconds, so the times divide directly; 1.20 means ours takes a fifth longer.
    if (a && b)
        std::printf("ratio render_scene / OSMesa = %.2f (real time; at most 1.5 wanted)\n",
                    a->GetAdjustedRealTime() / b->GetAdjustedRealTime());
}

}  // namespace

int main(int argc, char** argv) { return bench_support::run_benchmarks(argc, argv, summarise); }
