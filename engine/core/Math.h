/*
 * Small value types for vectors and colours, with the free functions that measure, blend and
 * rotate them. Everything is passed and returned by value, and only += and -= change their left
 * operand. Angles are given in degrees and converted to radians just before the trigonometric
 * calls.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // The divisor is not checked: under IEEE floats a zero gives infinities, or NaN for a component
  // that is zero too.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Compares the floats exactly, so two results that differ only by rounding are unequal.
  constexpr bool operator==(const Vec2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when lengths are only compared: {3, 4} gives 25 here and 5 from Length,
  // so compare it with a squared limit.
  constexpr float LengthSquared() const { return x * x + y * y; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed where a Vec3 is expected and lands at z = 0. Distance
  // between a Vec2 and a Vec3 therefore picks the Vec3 overload.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;

  constexpr Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

// Linear RGBA, each channel in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;

  // From 0xRRGGBB.
  static constexpr Color FromHex(unsigned rgb, float alpha = 1) {
    // Each shift brings one byte to the bottom and the mask drops the rest: 0xFF8000 gives r = 1,
    // g = 128 / 255, about 0.502, and b = 0. Bits above the lowest 24 are ignored.
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
  }
};

inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
inline float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
// Distance on the board: x and y only.
inline float BoardDistance(Vec3 a, Vec3 b) { return (a.xy() - b.xy()).Length(); }

// NaN fails both comparisons and comes back as NaN.
constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// t is not clamped: from 2 to 6, t = 0.25 gives 3 and t = 1.5 overshoots to 8. Use Clamp01 on t
// first where the result must stay between the ends.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
constexpr Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Rotates v by the given angle about the z axis (counter-clockwise, degrees).
inline Vec2 Rotate(Vec2 v, float degrees) {
  float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  // Both components read the original v. For {1, 0} and 90 degrees, c is about 0 and s is 1,
  // giving about {0, 1}.
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace engine
