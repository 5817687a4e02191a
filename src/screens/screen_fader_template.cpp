// SPDX-License-Identifier: MIT
// The fader template: a top canvas holding one full-screen black image.
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "screens/fader_reference_setup.h"

namespace irorov {

// Builds the fader and keeps the first one made as the shared reference. The template adds
// FaderReferenceSetup after the RawImage, because onCreate looks that image up on the same object.
void FaderReferenceSetup::onCreate() {
    faderRawImage = object().get<RawImage>();
    parentCanvas = object().parent();
    if (parentCanvas) engine().surviveLoads(*parentCanvas);
    if (!ourFaderReference)
        ourFaderReference = this;
    else if (ourFaderReference != this)
        engine().destroy(object());
}

void FaderReferenceSetup::onDestroy() {
    // A duplicate that onCreate turned away also ends here; without this test it would clear the
    // reference to the fader still in use.
    if (ourFaderReference == this) {
        ourFaderReference = nullptr;
        applicationIsQuiting = true;
    }
}

Template makeScreenFaderTemplate() {
    return [](Engine& engine, Object* parent) -> Object& {
        Object& canvas = engine.create("ScreenFaderCanvas", parent);
        canvas.add<Canvas>().sortOrder = 1000;
        Object& img = engine.create("ScreenFader", &canvas);
        uiRect(img, {720, 1280}).setReferencePosition({360, 640});
        RawImage& raw = img.add<RawImage>();
        raw.color = {0, 0, 0, 1};
        // The image covers the whole screen even when faded out, so as a raycast target it would
        // take the presses meant for the buttons below.
        raw.raycastTarget = false;
        raw.setDisplayedAlpha(1);  // the first fade-in uncovers the first screen
        img.add<FaderReferenceSetup>();
        return canvas;
    };
}

}  // namespace irorov
