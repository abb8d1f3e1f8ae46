// The model's geometry: cube faces in the box layout, motions, bounds and
// the rotation conventions.
#include <cmath>

#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace {

using namespace torvane_cosmetics;

// Checks geometry against numbers worked out by hand. Boxes go through cube_faces, single motions
// through apply_motion, and whole items through load_item into pose_at and item_bounds. The last
// test fixes the turning directions and the pixel to block scale that the matrices use.
CubeFile box(bool mirror, float inflate = 0) {
    CubeFile c;
    // Three different sizes, so a mix-up of axes changes the result.
    c.size = {2, 3, 4};
    c.mirror = mirror;
    c.inflate = inflate;
    return c;
}

TEST(Model, CubeFacesFollowTheBoxLayout) {
    const auto faces = cube_faces(box(false), 64, 64);
    // The top starts after the depth, 4 / 64 = 0.0625, and ends a width later, 6 / 64 = 0.09375.
    const Face& top = faces[0];
    EXPECT_EQ(top.vertices[0], (Vertex{2, 0, 4, 0.09375f, 0}));
    EXPECT_EQ(top.vertices[1], (Vertex{0, 0, 4, 0.0625f, 0}));
    EXPECT_EQ(top.vertices[2], (Vertex{0, 0, 0, 0.0625f, 0.0625f}));
    EXPECT_EQ(top.vertices[3], (Vertex{2, 0, 0, 0.09375f, 0.0625f}));
    EXPECT_EQ(top.normal, (Vec3{0, -1, 0}));
    EXPECT_GT(faces[1].vertices[0].v, faces[1].vertices[2].v);  // the bottom's rows run upward

    const auto mirrored = cube_faces(box(true), 64, 64);
    // Mirroring swaps x 0 and 2, which reverses a face's winding; listing its corners backwards
    // restores it.
    const Face& side = mirrored[2];
    EXPECT_EQ(side.normal, (Vec3{1, 0, 0}));
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(side.vertices[k].x, 2);
        // The same corners as unmirrored, backwards, each with its own texture point.
        EXPECT_EQ(side.vertices[k].y, faces[2].vertices[3 - k].y);
        EXPECT_EQ(side.vertices[k].u, faces[2].vertices[3 - k].u);
    }

    // Inflating moves the corners out by 0.5 but leaves the texture points at the uninflated size.
    const auto grown = cube_faces(box(false, 0.5f), 64, 64);
    EXPECT_EQ(grown[0].vertices[0], (Vertex{2.5f, -0.5f, 4.5f, 0.09375f, 0}));
    // A cube of size 0 still gives its six faces.
    const auto empty = cube_faces(CubeFile{}, 64, 64);
    EXPECT_EQ(empty.size(), 6u);
}

TEST(Model, MotionsAddUpAndSpinWrapsIntoOneTurn) {
    // A phase of -0.25 turns comes back as 0.75, not as a negative angle.
    Animation spin{"p", Motion::Spin, Axis::Y, 0, 20, -0.25f};
    Transform t;
    apply_motion(spin, 0, t);
    EXPECT_FLOAT_EQ(t.rotation[1], 0.75f * two_pi);
    Animation bob{"p", Motion::Bob, Axis::Y, 2, 20, 0};
    // Tick 5 is a quarter of the period, the peak, so two calls add 2 + 2.
    Transform b;
    apply_motion(bob, 5, b);
    apply_motion(bob, 5, b);
    EXPECT_FLOAT_EQ(b.pivot[1], 4);
}

TEST(Model, PosesAndBoundsFollowTheAnimations) {
    auto item = load_item(fixtures::item(
        "head",
        R"("parts": [{"name": "ear", "pivot": [0, -8, 0], "cubes": [)" + fixtures::cube(0, 0, 0, 0, 0, 0) +
            R"(]}], "animations": [{"part": "ear", "motion": "bob", "axis": "y", "amplitude": 4, "period": 20}, {"part": "ear", "motion": "swing", "axis": "x", "amplitude": 10, "period": 20}])"));
    ASSERT_TRUE(item) << item.error().describe();
    const auto poses = pose_at(*item, 5);
    ASSERT_EQ(poses.size(), 1u);  // both motions in one entry
    // The pose includes the rest pivot: -8 + 4 = -4.
    EXPECT_FLOAT_EQ(poses[0].transform.pivot[1], -4);  // y grows downward
    EXPECT_FLOAT_EQ(poses[0].transform.rotation[0], 10 * degrees);
    // The vertex sits on the pivot, which bobs up to 12 above the neck.
    EXPECT_NEAR(item->top, 12, 1e-4);
    EXPECT_FALSE(part_transform(*item, "tail"));
    EXPECT_EQ(part_transform(*item, "ear")->pivot, (Vec3{0, -8, 0}));

    auto bare = load_item(fixtures::item("head", R"("parts": [])"));
    ASSERT_TRUE(bare);
    // Without vertices the bounds are zeros.
    const auto b = item_bounds(*bare);
    EXPECT_EQ(b.reach, 0);
    EXPECT_EQ(b.lower, (Vec3{0, 0, 0}));
    EXPECT_EQ(b.upper, (Vec3{0, 0, 0}));
}

TEST(Model, MatricesAndQuaternionsKeepOneConvention) {
    Transform moved;
    moved.pivot = {16, 0, 0};
    // Sixteen pixels make one block in matrix units.
    EXPECT_EQ(apply(local_matrix(moved), 0, 0, 0), (Vec3{1, 0, 0}));
    Transform about_x;
    about_x.rotation = {1.5707964f, 0, 0};
    // A positive quarter turn about x takes +y to +z; about z it takes +x to +y.
    const Vec3 p = apply(local_matrix(about_x), 0, 1, 0);
    EXPECT_NEAR(p[1], 0, 1e-6);
    EXPECT_NEAR(p[2], 1, 1e-6);
    Transform about_z;
    about_z.rotation = {0, 0, 1.5707964f};
    EXPECT_NEAR(apply(local_matrix(about_z), 1, 0, 0)[1], 1, 1e-6);

    // The middle angle stays within a quarter turn, so the same three angles come back.
    const Vec3 some{0.3f, -0.7f, 1.1f};
    const Vec3 back = angles_of_quat(quat_of_angles(some));
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(back[k], some[k], 1e-5);
    // A quarter turn about y: the middle cosine vanishes, z comes back 0.
    const Vec3 gimbal = angles_of_quat(quat_of_angles({0, 1.5707964f, 0}));
    EXPECT_NEAR(gimbal[1], 1.5707964f, 1e-3);
    EXPECT_EQ(gimbal[2], 0);
    EXPECT_NEAR(gimbal[0], 0, 1e-3);

    // Size does not matter here, only being a number.
    EXPECT_FALSE(check_finite(0, -1e30f, 5, "a pivot"));
    auto nan = check_finite(0, std::nanf(""), 5, "a pivot");
    ASSERT_TRUE(nan);
    EXPECT_EQ(nan->text, "a pivot is not a number");
}

}  // namespace
