// SPDX-License-Identifier: MIT
#include "striker/slider_change.h"

#include "audio/audio_manager.h"
#include "platform/audio/audio.h"
#include "platform/ui/ui.h"
#include "settings/game_settings.h"

namespace irorov {

// Plays the sliding loop while a dragged slider is moving and silences it while the slider is held
// still. Drag start and end set isBeingDragged, and the updates between compare the value with the
// previous one, where -1 stands for none yet.
sliderChange::sliderChange() {
    oldValue = -1;
    currValue = -1;
}

void sliderChange::start() {
    audioSource = object().get<AudioSource>();
    slider_ = object().get<Slider>();
    if (audioSource) {
        AudioManager::setUpSlidingLoop(*audioSource);
        audioSource->setVolume(0.1f);
    }
}

void sliderChange::onBeginDrag() {
    isBeingDragged = true;
}

void sliderChange::onSelectedUpdate() {
    if (!slider_) return;
    currValue = slider_->value();
    if (!isBeingDragged) return;
    if (TemporaryGameVars::isSoundPlay && audioSource) {
        if (currValue != oldValue && !audioSource->isPlaying())
            audioSource->play();
        else if (currValue == oldValue && audioSource->isPlaying())
            audioSource->pause();
    }
    // Stored even with the sound off, so switching it on compares against a current value.
    oldValue = currValue;
}

void sliderChange::onEndDrag() {
    isBeingDragged = false;
    oldValue = currValue = -1;
    if (audioSource && audioSource->isPlaying()) audioSource->stop();
}

}  // namespace irorov
