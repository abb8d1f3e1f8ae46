// Matrices, quaternions and the item error, in single precision and in the
// order the renderer and the bounds rely on.
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "torvane-cosmetics/model.hpp"

namespace torvane_cosmetics {

// Turns a part's pivot, rotation and scale into matrices, converts rotations between angles and
// quaternions so they can be blended, and words the errors of item checks. In a matrix or
// quaternion product the right-hand factor acts first. The two private helpers return nine floats
// row after row, indexed row * 3 + column, while Mat4 stores columns, so the two layouts must not
// be mixed. Sums add their terms in a fixed order, because regrouping float additions can change
// the last bits of a result.
Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = a.at(r, 0) * b.at(0, c);
            sum += a.at(r, 1) * b.at(1, c);
            sum += a.at(r, 2) * b.at(2, c);
            sum += a.at(r, 3) * b.at(3, c);
            out.at(r, c) = sum;
        }
    return out;
}

Mat4 translation(float x, float y, float z) {
    // A default Mat4 is the identity, so the builders here write just the cells that differ from
    // it.
    Mat4 m;
    m.at(0, 3) = x;
    m.at(1, 3) = y;
    m.at(2, 3) = z;
    return m;
}

Mat4 uniform_scale(float s) {
    Mat4 m;
    m.at(0, 0) = s;
    m.at(1, 1) = s;
    m.at(2, 2) = s;
    return m;
}

Mat4 rotation_y(float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    Mat4 m;
    // A quarter turn carries (0, 0, 1) to (1, 0, 0), so a positive angle swings +z toward +x.
    m.at(0, 0) = c;
    m.at(0, 2) = s;
    m.at(2, 0) = -s;
    m.at(2, 2) = c;
    return m;
}

Mat4 rotation_x(float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    Mat4 m;
    m.at(1, 1) = c;
    m.at(1, 2) = -s;
    m.at(2, 1) = s;
    m.at(2, 2) = c;
    return m;
}

// There is no division by a fourth coordinate, so m must be affine. The builders here keep its
// last row at 0, 0, 0, 1, and so do their products.
Vec3 apply(const Mat4& m, float x, float y, float z) {
    Vec3 out{};
    for (int r = 0; r < 3; ++r) {
        float sum = m.at(r, 0) * x;
        sum += m.at(r, 1) * y;
        sum += m.at(r, 2) * z;
        sum += m.at(r, 3);
        out[static_cast<std::size_t>(r)] = sum;
    }
    return out;
}

namespace {

// Rz(z) · Ry(y) · Rx(x) as rows.
std::array<float, 9> rotation_rows(const Vec3& a) {
    const float cx = std::cos(a[0]), sx = std::sin(a[0]);
    const float cy = std::cos(a[1]), sy = std::sin(a[1]);
    const float cz = std::cos(a[2]), sz = std::sin(a[2]);
    return {
        cz * cy, cz * sy * sx - sz * cx, cz * sy * cx + sz * sx,
        sz * cy, sz * sy * sx + cz * cx, sz * sy * cx - cz * sx,
        -sy,     cy * sx,                cy * cx,
    };
}

}  // namespace

Mat4 local_matrix(const Transform& t) {
    const auto r = rotation_rows(t.rotation);
    Mat4 m;
    // Multiplying column c by scale[c] gives R · S, so scaling follows the part's own axes before
    // it is turned.
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c)
            m.at(row, c) = r[static_cast<std::size_t>(row * 3 + c)] * t.scale[static_cast<std::size_t>(c)];
    // Written after the loop and untouched by scale: a pivot of 8 pixels moves the part half a
    // block at any scale.
    m.at(0, 3) = t.pivot[0] / 16;
    m.at(1, 3) = t.pivot[1] / 16;
    m.at(2, 3) = t.pivot[2] / 16;
    return m;
}

Quat operator*(const Quat& a, const Quat& b) {
    return {
        a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
        a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
        a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
        a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
    };
}

// Half angles mean that an angle and the same angle plus a full turn give q and -q, which are one
// orientation; slerp allows for this.
Quat quat_of_angles(const Vec3& angles) {
    const Quat qx{std::cos(angles[0] * 0.5f), std::sin(angles[0] * 0.5f), 0, 0};
    const Quat qy{std::cos(angles[1] * 0.5f), 0, std::sin(angles[1] * 0.5f), 0};
    const Quat qz{std::cos(angles[2] * 0.5f), 0, 0, std::sin(angles[2] * 0.5f)};
    return qz * (qy * qx);
}

namespace {

// Expects a unit quaternion, since nothing here divides by its length. Each term is a product of
// two components, so q and -q give the same matrix.
std::array<float, 9> matrix_of(const Quat& q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {
        1 - 2 * (yy + zz), 2 * (xy - wz),     2 * (xz + wy),
        2 * (xy + wz),     1 - 2 * (xx + zz), 2 * (yz - wx),
        2 * (xz - wy),     2 * (yz + wx),     1 - 2 * (xx + yy),
    };
}

}  // namespace

Vec3 angles_of_quat(const Quat& q) {
    const auto m = matrix_of(q);
    // m[0] and m[3] are cos z · cos y and sin z · cos y, so the root is |cos y|. As it is not
    // negative, the middle angle stays within a quarter turn either way.
    const float cy = std::sqrt(m[0] * m[0] + m[3] * m[3]);
    if (cy > 16 * std::numeric_limits<float>::epsilon())
        return {std::atan2(m[7], m[8]), std::atan2(-m[6], cy), std::atan2(m[3], m[0])};
    // With y at a quarter turn, x and z turn about the same axis and cannot be told apart, so x
    // takes the whole turn. For angles (0.3, π/2, 0.1) this yields x = 0.2 and z = 0, the same
    // orientation.
    return {std::atan2(-m[5], m[4]), std::atan2(-m[6], cy), 0};
}

Vec3 rotate(const Quat& q, const Vec3& v) {
    const auto m = matrix_of(q);
    return {
        m[0] * v[0] + m[1] * v[1] + m[2] * v[2],
        m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
        m[6] * v[0] + m[7] * v[1] + m[8] * v[2],
    };
}

Quat slerp(Quat a, Quat b, float weight) {
    float d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    // Negating b keeps its orientation but turns the path to the shorter arc: a dot product of
    // -0.9 becomes 0.9.
    if (d < 0) {
        b = {-b.w, -b.x, -b.y, -b.z};
        d = -d;
    }
    // Near 1 the sine below approaches zero and could not be divided by. A dot product rounded to
    // just above 1, for which acos has no value, also ends here.
    if (d > 1 - 0x1p-23f) {
        const float ka = 1 - weight;
        Quat q{a.w * ka + b.w * weight, a.x * ka + b.x * weight, a.y * ka + b.y * weight, a.z * ka + b.z * weight};
        const float n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
        if (n > 0) q = {q.w / n, q.x / n, q.y / n, q.z / n};
        return q;
    }
    const float theta = std::acos(d);
    const float s = std::sin(theta);
    // The weights run along the arc: for d = 0 and weight 0.5, theta is π/2, both sines are 0.7071
    // and s is 1.
    const float ka = std::sin((1 - weight) * theta), kb = std::sin(weight * theta);
    return {(a.w * ka + b.w * kb) / s, (a.x * ka + b.x * kb) / s, (a.y * ka + b.y * kb) / s,
            (a.z * ka + b.z * kb) / s};
}

std::string ItemError::describe() const {
    switch (kind) {
        case Kind::Reading: return fmt::format("the item file is not readable: {}", text);
        case Kind::Format: return fmt::format("the item file's format is {}, this launcher reads format 1", count);
        case Kind::Vertices: return fmt::format("the item has {} vertices, at most 512", count);
        case Kind::Parts: return fmt::format("the item has {} parts, at most 16", count);
        case Kind::Reach: return fmt::format("the item reaches {} pixels from its bone, at most 24", reach);
        case Kind::Texture:
        case Kind::Message: return text;
    }
    // Reached when kind holds a value outside the enumerators.
    return text;
}

ItemError message_error(std::string text) { return ItemError{ItemError::Kind::Message, std::move(text)}; }
ItemError texture_error(std::string text) { return ItemError{ItemError::Kind::Texture, std::move(text)}; }

// An empty result means the check passed; a value is the failure to hand on.
std::optional<ItemError> check_finite(float a, float b, float c, std::string_view what) {
    if (std::isfinite(a) && std::isfinite(b) && std::isfinite(c)) return std::nullopt;
    return message_error(fmt::format("{} is not a number", what));
}

}  // namespace torvane_cosmetics
