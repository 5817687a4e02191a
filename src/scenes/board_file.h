// SPDX-License-Identifier: MIT
#pragma once
// --board FILE: a match set-up. One item a line, '#' starts a comment:
//   White X Z | Black X Z | Queen X Z      the next piece of that name (scene order) at world X Z
//   tray White N | tray Black N            count game: N more men of that colour already in the tray
//   tray Player1 White N ...               score game: N more men in that player's tray
//   board N | points P1 P2                 tournament: the match goes on at board N with these points
#include <string>
#include <vector>

namespace irorov {

struct BoardItem {
    enum Kind { Place, Tray } kind = Place;
    std::string name;    // White, Black or Queen
    std::string player;  // Player1 or Player2 for a score-game tray; empty otherwise
    float x = 0, z = 0;
    int count = 0;
    int line = 0;
};

struct BoardFile {
    std::vector<BoardItem> items;
    // Tournament: the board the match goes on at (0: the first) and the points so far.
    int board = 0;
    int points[2] = {0, 0};
    // Parses the file; on failure returns false with "FILE:LINE: problem".
    bool load(const std::string& file, std::string& error);
    bool parse(const std::string& text, const std::string& fileName, std::string& error);

  private:
    // Refuses pieces over a hole or on one another. placed: White, Black, Queen; trays: White, Black.
    bool checkPlaces(const int placed[3], const int trays[2], const std::string& fileName,
                     std::string& error);
};

}  // namespace irorov
