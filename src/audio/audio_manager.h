// SPDX-License-Identifier: MIT
#pragma once
// The owner of the game's fifteen sounds: loads every file into the native player once, keeps the
// ids and the clips, plays the one-shots that belong to no object and runs the clock loop.
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/behaviour.h"

namespace irorov {

class AudioManager : public Behaviour {
  public:
    static inline AudioManager* instance = nullptr;

    // Engine clips (scene-set).
    AudioClip* sfx_clock_LOOP = nullptr;
    AudioClip* sfx_foul = nullptr;
    AudioClip* sfx_puck_addToPuckCounter = nullptr;
    AudioClip* sfx_puck_back_to_board = nullptr;
    AudioClip* sfx_puck_hits_edge_1 = nullptr;
    AudioClip* sfx_puck_hits_puck_1 = nullptr;
    AudioClip* sfx_puck_pot_3 = nullptr;
    AudioClip* sfx_queen_addToPuckCounter = nullptr;
    AudioClip* sfx_queen_cover_fail = nullptr;
    AudioClip* sfx_queen_cover_success = nullptr;
    AudioClip* sfx_striker_drag_LOOP = nullptr;
    AudioClip* sfx_striker_hits_puck_1 = nullptr;
    AudioClip* sfx_your_turn_1 = nullptr;
    AudioClip* sfx_button = nullptr;
    AudioClip* sfx_button_bottomBarSwitch = nullptr;

    // Native player ids, filled by Load().
    int sfx_clock_LOOPId = 0;
    int sfx_foulId = 0;
    int sfx_puck_addToPuckCounterId = 0;
    int sfx_puck_back_to_boardId = 0;
    int sfx_puck_hits_edge_1Id = 0;
    int sfx_puck_hits_puck_1Id = 0;
    int sfx_puck_pot_3Id = 0;
    int sfx_queen_addToPuckCounterId = 0;
    int sfx_queen_cover_failId = 0;
    int sfx_queen_cover_successId = 0;
    int sfx_striker_drag_LOOPId = 0;
    int sfx_striker_hits_puck_1Id = 0;
    int sfx_your_turn_1Id = 0;
    int sfx_buttonId = 0;
    int sfx_button_bottomBarSwitchId = 0;

    std::string sfx_clock_LOOPPath = "Audio/sfx_clock_LOOP.mp3";
    std::string sfx_foulPath = "Audio/sfx_foul.mp3";
    std::string sfx_puck_addToPuckCounterPath = "Audio/sfx_puck_addToPuckCounter.mp3";
    std::string sfx_puck_back_to_boardPath = "Audio/sfx_puck_back_to_board.mp3";
    std::string sfx_puck_hits_edge_1Path = "Audio/sfx_puck_hits_edge_1.mp3";
    std::string sfx_puck_hits_puck_1Path = "Audio/sfx_puck_hits_puck_1.mp3";
    std::string sfx_puck_pot_3Path = "Audio/sfx_puck_pot_3.mp3";
    std::string sfx_queen_addToPuckCounterPath = "Audio/sfx_queen_addToPuckCounter.mp3";
    std::string sfx_queen_cover_failPath = "Audio/sfx_queen_cover_fail.mp3";
    std::string sfx_queen_cover_successPath = "Audio/sfx_queen_cover_success.mp3";
    std::string sfx_striker_drag_LOOPPath = "Audio/sfx_striker_drag_LOOP.mp3";
    std::string sfx_striker_hits_puck_1Path = "Audio/sfx_striker_hits_puck_1.mp3";
    std::string sfx_your_turn_1Path = "Audio/sfx_your_turn_1.mp3";
    std::string sfx_buttonPath = "Audio/sfx_button.mp3";
    std::string sfx_button_bottomBarSwitchPath = "Audio/sfx_button_bottomBarSwitch.mp3";

    void onCreate() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void playStartGame();
    void playFoulGame();
    void playQueenCoverSuccess();
    void PlayButtonClick();
    void PlayButtonSwitchClick();
    void playsfx_clock_LOOP();
    void stopsfx_clock_LOOP();
    void Load();

    // The one-shot pattern: while sound is on, a sound still playing is paused and rewound, then
    // played, then given `volume` (both sides).
    static void playOneShot(int id, float volume = 1);
    // The same without the rewind, for sounds that are not restarted.
    static void playWithoutRestart(int id, float volume = 1);
    // A behaviour's own sliding-loop source: the drag loop's clip, looping, not playing on its own.
    static void setUpSlidingLoop(AudioSource& source);
    // The sliding loop of a moving body, every frame while sound is on: heard above 0.5 units/s,
    // at speed x frame time x 0.3; silent below.
    static void slide(AudioSource& source, float speed, float frameTime);

    // Name, path field and id field of each sound, in declaration and loading order.
    struct Sound {
        const char* name;
        std::string AudioManager::*path;
        int AudioManager::*id;
        AudioClip* AudioManager::*clip;
    };
    static const Sound kSounds[15];

    // The scene's wiring: every clip loaded from its path.
    void loadClips();

  private:
    // While the match is held its sounds stand: the clock loop and every one-shot but the buttons'.
    void holdMatchSounds(bool held);
    AudioSource* audioSource = nullptr;
    bool duplicate_ = false;
    bool holding_ = false;
    bool clockHeld_ = false;
    std::vector<int> heldIds_;
};

}  // namespace irorov
