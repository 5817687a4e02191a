// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_recorded_frame.h"

#include <cstring>

namespace irorov {

// Records drawing calls instead of drawing them, then either replays them on the target or
// compares them with another recording. A Call holds its own small values, while vertices and
// strings lie in shared lists that it points into by index. A recording starts with restart(),
// which empties the lists and notes the target's size, and replay() leaves it intact for a later
// sameAs().
bool RecordedFrame::Call::operator==(const Call& o) const {
    return kind == o.kind && color == o.color && texture == o.texture && version == o.version &&
           first == o.first && count == o.count && at.x == o.at.x && at.y == o.at.y && size == o.size &&
           align == o.align;
}

void RecordedFrame::restart() {
    targetSize_ = target_->size();
    calls_.clear();
    vertices_.clear();
    strings_.clear();
}

void RecordedFrame::clear(Color c) {
    Call call{.kind = Kind::Clear, .color = c};
    calls_.push_back(call);
}

void RecordedFrame::triangles(const Texture* texture, const std::vector<Vertex>& vertices) {
    // Taken before the vertices are appended, so first is where they will start: after a batch of
    // 6, a batch of 3 gets first = 6 and count = 3.
    Call call{.kind = Kind::Triangles,
              .color = {},
              .texture = texture,
              .version = texture ? texture->version() : 0,
              .first = vertices_.size(),
              .count = vertices.size()};
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    calls_.push_back(call);
}

void RecordedFrame::text(const std::string& s, Vec2 pos, float pixelSize, Color c, TextAlign align) {
    Call call{.kind = Kind::Text,
              .color = c,
              .first = strings_.size(),
              .at = pos,
              .size = pixelSize,
              .align = align};
    strings_.push_back(s);
    calls_.push_back(call);
}

void RecordedFrame::replay() {
    for (const Call& c : calls_) {
        switch (c.kind) {
            case Kind::Clear:
                target_->clear(c.color);
                break;
            case Kind::Triangles:
                scratch_.assign(vertices_.begin() + long(c.first),
                                vertices_.begin() + long(c.first + c.count));
                // The texture was kept by address only, so it must still be alive here.
                target_->triangles(c.texture, scratch_);
                break;
            case Kind::Text:
                target_->text(strings_[c.first], c.at, c.size, c.color, c.align);
                break;
        }
    }
}

bool RecordedFrame::sameAs(const RecordedFrame& o) const {
    static_assert(sizeof(Vertex) == 8 * sizeof(float), "vertices are compared as plain floats");
    // Equal calls have equal ranges, so one comparison of the whole vertex list covers every
    // batch. The sizes are checked first because memcmp reads the same length from both.
    return targetSize_ == o.targetSize_ && calls_ == o.calls_ && strings_ == o.strings_ &&
           vertices_.size() == o.vertices_.size() &&
           (vertices_.empty() ||
            std::memcmp(vertices_.data(), o.vertices_.data(), vertices_.size() * sizeof(Vertex)) == 0);
}

}  // namespace irorov
