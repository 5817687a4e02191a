// The fader canvas template; the fader itself grows in the navigation code.
#include "platform/core/engine.h"

namespace irorov {

Template makeScreenFaderTemplate() {
    return [](Engine& engine, Object* parent) -> Object& { return engine.create("ScreenFader", parent); };
}

}  // namespace irorov
