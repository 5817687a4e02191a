// SPDX-License-Identifier: MIT
#include "platform/math/vec.h"

namespace irorov {

// Builds, combines and applies rotations held as quaternions and turns them back into Euler
// angles. euler() multiplies three axisAngle() results and toEuler() undoes exactly that product,
// so a change to the order in one needs the same change in the other.
Quat Quat::axisAngle(Vec3 axis, float degrees) {
    Vec3 n = axis.normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::euler(Vec3 d) {
    return axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z);
}

// In a * b the right-hand turn comes first: applied to a vector, b acts and then a.
Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Short form of q * v * inverse(q), which holds only while the quaternion has length 1.
Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::cross(u, v) * 2.0f;
    return v + t * w + Vec3::cross(u, t);
}

// Folds an angle into 0 up to 360: -90 becomes 270, and 359.9995 or more becomes 0, so rounding
// just below a full turn reads as no turn.
static float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9995f) a = 0;
    return a;
}

Vec3 Quat::toEuler() const {
    // Inverse of euler(): q = Ry * Rx * Rz.
    float sinX = 2.0f * (w * x - y * z);
    sinX = clampf(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // With the pitch at 90 degrees either way, heading and roll turn about the same line and
    // cannot be told apart, so the roll is set to 0 and the heading takes the whole turn.
    if (std::fabs(sinX) > 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRad2Deg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
    }
    return {wrap360(ex), wrap360(ey), wrap360(ez)};
}

}  // namespace irorov
