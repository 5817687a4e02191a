// SPDX-License-Identifier: MIT
#pragma once
// Textures with pixel access, loaded from PNG. Drawing backends upload them on first use.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace irorov {

class Texture {
  public:
    Texture(std::string name, int width, int height, std::vector<uint32_t> rgba);
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels as 0xAARRGGBB, row 0 at the top.
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    Color pixel(int x, int y) const;
    // Bumped when pixels change, so uploads can be refreshed.
    int version() const { return version_; }
    void setPixels(std::vector<uint32_t> rgba);

  private:
    std::string name_;
    int width_, height_;
    std::vector<uint32_t> pixels_;
    int version_ = 0;
};

// A part of a texture to draw: rectangle in texture pixels, pivot in 0-1, pixels per world unit.
struct Sprite {
    const Texture* texture = nullptr;
    std::string name;  // a whole texture's sprite has the texture's name
    Rect rect{};
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    static Sprite whole(const Texture* t, float pixelsPerUnit = 100);
};

class Textures {
  public:
    // Loads "Texture/p_1" (a ".png" is added when missing) once; null when missing or not a picture.
    static const Texture* load(const std::string& relative);
    // A texture made in code, kept for the process.
    static const Texture* make(const std::string& name, int width, int height, std::vector<uint32_t> rgba);
    static Texture* loadMutable(const std::string& relative);
    static void clear();
};

// Reads a PNG file into 0xAARRGGBB pixels. Returns false with a message on failure.
bool readPng(const std::string& file, int& width, int& height, std::vector<uint32_t>& pixels,
             std::string& error);
bool writePng(const std::string& file, int width, int height, const std::vector<uint32_t>& pixels,
              std::string& error);

}  // namespace irorov
