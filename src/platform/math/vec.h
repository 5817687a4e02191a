// SPDX-License-Identifier: MIT
#pragma once
// Small vector, rotation and colour types of the engine layer. World units; angles in degrees
// unless a name says radians.
#include <cmath>
#include <cstdint>

namespace irorov {

// Plain value types for positions, rotations, colours and rectangles, with their arithmetic
// inline. The binary operators return new values, and the compound ones are built on them.
// Equality compares the components exactly, with no tolerance, so two results that differ by
// rounding are unequal.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // A vector no longer than 1e-12 gives the zero vector instead of a division by almost nothing,
    // so the result has length 1 or 0.
    Vec3 normalized() const {
        float m = magnitude();
        return m > 1e-12f ? *this / m : Vec3{};
    }
    static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: x cross y is (0, 0, 1), y cross x is (0, 0, -1).
    static constexpr Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    // Moves `current` towards `target` by at most `maxStep`, never past it.
    static Vec3 moveTowards(Vec3 current, Vec3 target, float maxStep) {
        Vec3 d = target - current;
        float m = d.magnitude();
        // The test for 0 matters when maxStep is negative: at the target the first test fails, and
        // d / m would give NaN. From the origin towards (10, 0, 0) with a step of 3 the result is
        // (3, 0, 0).
        if (m <= maxStep || m == 0.0f) return target;
        return current + d / m * maxStep;
    }
};

// Rotation as a unit quaternion. Euler angles use the order z, then x, then y (the object's
// roll, then pitch, then heading), in degrees.
struct Quat {
    // The default is the identity, a turn by nothing.
    float x = 0, y = 0, z = 0, w = 1;
    static Quat axisAngle(Vec3 axis, float degrees);
    static Quat euler(Vec3 degrees);
    Vec3 toEuler() const;
    Quat operator*(Quat o) const;
    Vec3 operator*(Vec3 v) const;
    // The conjugate, which equals the inverse only for a quaternion of length 1.
    Quat inverse() const { return {-x, -y, -z, w}; }
    // Compares components, so q and its negation are unequal although they turn a vector the same
    // way.
    bool operator==(const Quat&) const = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // All four edges count as inside, so a point on the border shared by two rectangles is in
    // both.
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

constexpr float kDeg2Rad = 0.017453292f;
constexpr float kRad2Deg = 57.29578f;

// The lower bound is tested first, and a NaN fails both comparisons and comes back unchanged.
inline float clampf(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace irorov
