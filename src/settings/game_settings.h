// SPDX-License-Identifier: MIT
#pragma once
// App-wide settings and the per-shot pocket state. Both live for the whole process and are
// never written to disk.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/texture.h"

namespace irorov {

// Which baseline shoots: Down is player 1 at the bottom, Up is player 2 at the top.
enum class Direction : int32_t { Down = 0, Up = 1 };

class TemporaryGameVars {
  public:
    static inline Template screenFaderPrefab;
    static inline bool isPlayWithRobot = false;
    static inline bool isPlayWithScore = false;
    // The tournament form: a match of boards and points (match/tournament.h), with or without
    // the robot; never together with the score game.
    static inline bool isPlayTournament = false;
    static inline bool isSoundPlay = true;
    // The colour-blind-safe look: the queen and the traced line in colours that every kind of
    // colour vision tells apart.
    static inline bool isColourBlindLook = false;
    static inline const Texture* defaultStriker = nullptr;
    static inline const Texture* defaultPlayer1Punk = nullptr;
    static inline const Texture* defaultPlayer2Punk = nullptr;
    static inline const Texture* Player1Striker = nullptr;
    static inline const Texture* Player2Striker = nullptr;
    static inline const Texture* Player1Punk = nullptr;
    static inline const Texture* Player2Punk = nullptr;
    static inline bool appIsQuit = false;
    static inline bool isPause = false;
    static inline bool IsCloseDilogOpen = false;

    // Loads the packaged defaults the first time; later calls do nothing. Runs before the
    // first scene is built, once the asset folder is known.
    static void initialise();
    // Back to the values of a fresh launch (tests start each case from there).
    static void resetForTests();

  private:
    static inline bool initialised_ = false;
};

class Global {
  public:
    static inline bool isFaul = false;
    static inline std::vector<Object*> SameTimePocketedPicesList;
    static inline std::optional<std::string> QueenKonathiThiNikli;  // "down" or "up"
    static inline std::optional<std::string> KukriKonathiNikli;     // "Player1" or "Player2"
    // Empty again, as at launch. Every match starts from here, so that nothing pending at the end
    // of one match (a foul, a pocketed piece) is charged in the next.
    static void clear();
};

}  // namespace irorov
