// The exit dialogue as the window shows it: each button's label is drawn inside its button.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui.h"
#include "screens/close_dilog_manager.h"
#include "support/match_fixture.h"

namespace irorov {
namespace {

using testing::Match;

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
};

Picture capture(Match& m, const std::string& name) {
    std::string file = ::testing::TempDir() + "irorov_" + name + "_" + std::to_string(::getpid()) + ".png";
    RenderSystem& rs = *m.engine().system<RenderSystem>();
    rs.captureAt(m.engine().time().time, file);
    m.headless().frames(1, 0);  // no game time passes: only what the test changed differs
    EXPECT_TRUE(rs.captureDone() && !rs.captureFailed());
    Picture p;
    std::string err;
    EXPECT_TRUE(readPng(file, p.w, p.h, p.px, err)) << err;
    std::remove(file.c_str());
    return p;
}

struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool empty() const { return x1 < x0; }
};

// The window pixels a label's ink changes: the frame with the label against the frame without it.
Box ink(const Picture& with, const Picture& without) {
    Box b;
    for (int y = 0; y < with.h; ++y)
        for (int x = 0; x < with.w; ++x)
            if (with.px[y * with.w + x] != without.px[y * with.w + x]) {
                b.x0 = std::min(b.x0, float(x));
                b.y0 = std::min(b.y0, float(y));
                b.x1 = std::max(b.x1, float(x + 1));
                b.y1 = std::max(b.y1, float(y + 1));
            }
    return b;
}

TEST(ExitDialogue, ButtonLabelsAreDrawnInsideTheirButtons) {
    Match m;
    closeDilogManager::Instance->openDailogue();
    m.headless().seconds(0.5);
    Object& panel = closeDilogManager::Instance->object();
    for (const char* name : {"Leave", "Stay", "Rate"}) {
        SCOPED_TRACE(name);
        Object* button = panel.child(name);
        ASSERT_TRUE(button);
        Text* label = button->getInChildren<Text>();
        ASSERT_TRUE(label);
        Picture shown = capture(m, "label_shown");
        label->setEnabled(false);
        Picture hidden = capture(m, "label_hidden");
        label->setEnabled(true);
        ASSERT_EQ(shown.px.size(), hidden.px.size());
        Box b = ink(shown, hidden);
        ASSERT_FALSE(b.empty()) << "the label draws nothing";
        const UiRect& r = *button->get<UiRect>();
        Vec2 lo = r.toWindow({0, 1}), hi = r.toWindow({1, 0});  // top-left, bottom-right
        EXPECT_GE(b.x0, lo.x);
        EXPECT_GE(b.y0, lo.y);
        EXPECT_LE(b.x1, hi.x);
        EXPECT_LE(b.y1, hi.y);
    }
}

}  // namespace
}  // namespace irorov
