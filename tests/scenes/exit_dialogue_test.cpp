// SPDX-License-Identifier: MIT
// The exit dialogue as the window shows it: each button's label is drawn inside its button.
#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "screens/close_dilog_manager.h"
#include "support/match_fixture.h"
#include "support/screenshot.h"

namespace irorov {
namespace {

using testing::Box;
using testing::Match;
using testing::Picture;

// A label's ink is found as the pixels that change when the label is switched off, so the test
// needs to know nothing of font, text or background.
TEST(ExitDialogue, ButtonLabelsAreDrawnInsideTheirButtons) {
    Match m;
    closeDilogManager::Instance->openDailogue();
    // Gives the panel time to finish opening, so buttons and labels are measured where they come
    // to rest.
    m.headless().seconds(0.5);
    Object& panel = closeDilogManager::Instance->object();
    for (const char* name : {"Leave", "Stay", "Rate"}) {
        SCOPED_TRACE(name);
        Object* button = panel.child(name);
        ASSERT_TRUE(button);
        Text* label = button->findInSubtree<Text>();
        ASSERT_TRUE(label);
        Picture shown = testing::capture(m.engine());
        label->setEnabled(false);
        Picture hidden = testing::capture(m.engine());
        // Back on before the next button, so each pair of pictures differs by one label only.
        label->setEnabled(true);
        Box ink = testing::difference(shown, hidden);
        ASSERT_FALSE(ink.empty()) << "the label draws nothing";
        Box inButton = testing::windowBox(*button);
        EXPECT_TRUE(ink.inside(inButton)) << "label ink " << ink << ", button " << inButton;
    }
}

}  // namespace
}  // namespace irorov
