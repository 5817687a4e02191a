// SPDX-License-Identifier: MIT
#pragma once
// The UI layer in one include: canvases and widgets, animators, immediate-mode boxes.
#include "platform/ui/animator.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
