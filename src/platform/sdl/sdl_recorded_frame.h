// SPDX-License-Identifier: MIT
#pragma once
// A window frame kept as the list of its drawing calls: a frame that draws just what the last
// shown one drew needs no drawing and no showing, so that a still screen costs next to nothing.
#include <string>
#include <vector>

#include "platform/render/painter.h"

namespace irorov {

class RecordedFrame : public Painter {
  public:
    explicit RecordedFrame(Painter& target) : target_(&target) {}
    // Forgets the calls of the frame before.
    void restart();
    // Draws the recorded calls onto the target.
    void replay();
    bool sameAs(const RecordedFrame& other) const;

    Vec2 size() const override { return target_->size(); }
    void clear(Color c) override;
    void triangles(const Texture* texture, const std::vector<Vertex>& vertices) override;
    void text(const std::string& s, Vec2 pos, float pixelSize, Color c, TextAlign align) override;
    Vec2 measureText(const std::string& s, float pixelSize) override {
        return target_->measureText(s, pixelSize);
    }

  private:
    enum class Kind { Clear, Triangles, Text };
    struct Call {
        Kind kind = Kind::Clear;
        Color color{};
        const Texture* texture = nullptr;
        int version = 0;   // the texture's, when it was drawn: a changed picture draws again
        size_t first = 0;  // vertices (triangles) or the string (text)
        size_t count = 0;
        Vec2 at{};
        float size = 0;
        TextAlign align = TextAlign::Left;
        bool operator==(const Call& o) const;
    };
    Painter* target_;
    Vec2 targetSize_;  // at the restart
    std::vector<Call> calls_;
    std::vector<Vertex> vertices_;
    std::vector<std::string> strings_;
    std::vector<Vertex> scratch_;
};

}  // namespace irorov
