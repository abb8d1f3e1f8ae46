// The shared records of cosmetic models: units, transforms and their matrices,
// quads, pose entries, the one error of every item check, and rotations as
// quaternions.
//
// Space: pixels of the player model, 16 to a block (matrices work in blocks);
// x to the player's left, y down, the face toward -z; the neck at the origin,
// the ground at y = 24. Angles in radians, times in ticks (20 a second).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.hpp"

namespace torvane_cosmetics {

using Vec3 = std::array<float, 3>;

// π/180 and 2π as the single-precision values every conversion uses.
inline constexpr float degrees = 0.017453292f;
inline constexpr float two_pi = 6.2831855f;

struct Transform {
    Vec3 pivot{0, 0, 0};     // pixels
    Vec3 rotation{0, 0, 0};  // radians, x turned first
    Vec3 scale{1, 1, 1};
    bool operator==(const Transform&) const = default;
};

struct Vertex {
    float x = 0, y = 0, z = 0;  // pixels, in the owning part's frame
    float u = 0, v = 0;         // fractions of the texture's width and height
    bool operator==(const Vertex&) const = default;
};

// One textured quad.
struct Face {
    std::array<Vertex, 4> vertices{};
    Vec3 normal{0, 0, 0};
    bool operator==(const Face&) const = default;
};

// Replaces the transform of the part of the same name.
struct PoseEntry {
    std::string name;
    Transform transform;
    bool operator==(const PoseEntry&) const = default;
};

// 4 × 4, column vectors, stored column after column.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    bool operator==(const Mat4&) const = default;
};
Mat4 operator*(const Mat4& a, const Mat4& b);
Mat4 translation(float x, float y, float z);
Mat4 uniform_scale(float s);
// Rows (cos, 0, sin), (0, 1, 0), (-sin, 0, cos); and (1, 0, 0), (0, cos, -sin), (0, sin, cos).
Mat4 rotation_y(float radians);
Mat4 rotation_x(float radians);
// M · (x, y, z, 1) without the fourth row.
Vec3 apply(const Mat4& m, float x, float y, float z);

// T(pivot / 16) · Rz · Ry · Rx · S: a part's point p (pixels) lands at
// M · (p / 16, 1) in its parent's frame, in blocks.
Mat4 local_matrix(const Transform& t);

// w, x, y, z.
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;
};
Quat operator*(const Quat& a, const Quat& b);
// qz(z) · qy(y) · qx(x), the orientation Rz · Ry · Rx.
Quat quat_of_angles(const Vec3& angles);
// Back through the rotation matrix (Shoemake's extraction for this order);
// a middle cosine of at most 16 epsilon takes the degenerate branch (z = 0).
Vec3 angles_of_quat(const Quat& q);
Vec3 rotate(const Quat& q, const Vec3& v);
// The shorter way; nearly equal ends interpolate linearly, normalised.
Quat slerp(Quat a, Quat b, float weight);

// The failure of every check of an item: the first rule it broke.
struct ItemError {
    enum class Kind : std::uint8_t { Reading, Format, Texture, Vertices, Parts, Reach, Message };
    Kind kind = Kind::Message;
    std::string text;           // reading, texture, message
    std::uint64_t count = 0;    // format (the value), vertices, parts
    float reach = 0;            // reach

    // One sentence for any kind.
    std::string describe() const;
};
template <class T>
using Checked = base::expected<T, ItemError>;

ItemError message_error(std::string text);
ItemError texture_error(std::string text);

// "{what} is not a number" when any of the three is infinite or not a number.
std::optional<ItemError> check_finite(float a, float b, float c, std::string_view what);
inline std::optional<ItemError> check_finite(const Vec3& v, std::string_view what) {
    return check_finite(v[0], v[1], v[2], what);
}

}  // namespace torvane_cosmetics
