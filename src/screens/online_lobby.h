// SPDX-License-Identifier: MIT
#pragma once
// "Play Online": create a room and show its code, or type a code (keyboard or the on-screen
// letters) and join; the state of the room while both wait; the match once both are in.
#include <string>

#include "platform/core/behaviour.h"

namespace irorov {

class Text;

class OnlineLobby : public Behaviour {
  public:
    // The room server the screen opens rooms on (--server, else this machine's).
    static inline std::string server = "ws://127.0.0.1:2567";

    Text* status = nullptr;  // scene-set
    Text* codeText = nullptr;
    std::string typed;

    void createRoom();
    void typeLetter(char c);
    void eraseLetter();
    void join();
    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    void show(const std::string& line);
    void showCode();
    bool started_ = false;
    bool matchStarting_ = false;
    bool toldCode_ = false;
};

}  // namespace irorov
