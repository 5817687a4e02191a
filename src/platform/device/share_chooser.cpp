// SPDX-License-Identifier: MIT
// The "Share Via" chooser: a sheet over the game, like the phone's, with the ways to pass the
// text on that a desktop has: the clipboard and a mail draft.
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/ui/ui.h"

namespace irorov {
namespace {

// Offers the text to the system's share sheet first and, if that declines, builds a sheet of
// buttons over the game. The callbacks do not destroy anything themselves: they set a countdown on
// the ShareChooser component, whose update later removes the root object and the sheet with it.
// Positions are in the 720 x 1280 reference screen, for nested elements too, not relative to the
// parent.
const Color kSheet{0.97f, 0.96f, 0.94f, 1};
const Color kRow{0.90f, 0.88f, 0.84f, 1};
const Color kInk{0.13f, 0.12f, 0.11f, 1};
const Color kMuted{0.38f, 0.36f, 0.33f, 1};

// Closes the sheet a moment after a choice, so the choice can be seen.
class ShareChooser : public Behaviour {
  public:
    // Seconds left before closing; negative means no choice has been made and the sheet stays.
    float closeIn = -1;
    void update() override {
        if (closeIn < 0) return;
        // Unscaled time, so the sheet still closes when game time is slowed or paused.
        closeIn -= float(engine().time().unscaledDeltaTime);
        if (closeIn <= 0) engine().destroy(object());
    }
};

Object& element(Engine& e, Object& parent, const std::string& name, Vec2 at, Vec2 size) {
    Object& o = e.create(name, &parent);
    uiRect(o, size).setReferencePosition(at);
    return o;
}

Text& label(Engine& e, Object& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& s,
            float px, Color c, TextAlign align = TextAlign::Center) {
    Text& t = element(e, parent, name, at, size).add<Text>();
    t.text = s;
    t.fontSize = px;
    t.color = c;
    t.alignment = align;
    // The label lies over its row's button and must not take the pointer from it.
    t.raycastTarget = false;
    return t;
}

Button& row(Engine& e, Object& parent, const std::string& name, float y, const std::string& title,
            const std::string& detail) {
    Object& o = element(e, parent, name, {360, y}, {600, 96});
    o.add<Image>().color = kRow;
    Button& b = o.add<Button>();
    // With a detail line the title moves up 14 to make room; alone it sits at the row's centre, as
    // for Cancel.
    label(e, o, name + " title", {360, detail.empty() ? y : y - 14}, {560, 40}, title, 32, kInk);
    if (!detail.empty()) label(e, o, name + " detail", {360, y + 22}, {560, 30}, detail, 20, kMuted);
    return b;
}

}  // namespace

void Device::share(Engine& e, const std::string& subject, const std::string& text,
                   const std::string& chooserTitle) {
    if (DeviceServices* s = services(); s && s->share(subject, text)) return;
    Object& root = e.create("Share chooser");
    Canvas& canvas = root.add<Canvas>();
    canvas.sortOrder = 900;
    uiRect(root, {720, 1280}).setReferencePosition({360, 640});
    Image& dim = root.add<Image>();  // takes the pointer off the screen below
    dim.color = {0, 0, 0, 0.5f};
    ShareChooser& chooser = root.add<ShareChooser>();

    Object& sheet = element(e, root, "Sheet", {360, 880}, {680, 520});
    sheet.add<Image>().color = kSheet;
    label(e, sheet, "Title", {360, 660}, {600, 50}, chooserTitle, 38, kInk);
    Text& shown = label(e, sheet, "Text", {360, 712}, {620, 34}, text, 18, kMuted);

    std::string mail = "mailto:?subject=" + encodeQueryValue(subject) + "&body=" + encodeQueryValue(text);
    Button& copy = row(e, sheet, "Copy link", 800, "Copy link", "to paste it anywhere");
    // The callback runs after share() has returned, so the text is captured by value. The
    // references point to components under the chooser's root, the same tree that holds the
    // button.
    copy.onClick.push_back([&chooser, &shown, text] {
        shown.text = copyToClipboard(text) ? "Copied to the clipboard" : "The clipboard is not available";
        chooser.closeIn = 0.8f;
    });
    Button& email = row(e, sheet, "E-mail", 910, "E-mail", "a new message with the link");
    email.onClick.push_back([&chooser, &shown, mail] {
        if (!openUrl(mail)) {
            shown.text = "No mail program answered";
            // Long enough to read the message; a success closes at once instead.
            chooser.closeIn = 1.2f;
            return;
        }
        // Zero is not negative, so the next update counts it as expired and destroys the sheet.
        chooser.closeIn = 0;
    });
    Button& cancel = row(e, sheet, "Cancel", 1060, "Cancel", "");
    cancel.onClick.push_back([&chooser] { chooser.closeIn = 0; });
    canvas.onBack = [&chooser] { chooser.closeIn = 0; };
}

}  // namespace irorov
