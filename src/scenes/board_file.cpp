// SPDX-License-Identifier: MIT
#include "scenes/board_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "match/match_rules.h"
#include "match/tournament.h"
#include "platform/core/number_text.h"
#include "platform/core/text_file.h"
#include "scenes/board_feel.h"
#include "scenes/match_builders.h"

namespace irorov {

// Turns a text description of a board into a checked list of items, a board number and two point
// totals. Parsing goes line by line, counting the men of each colour as it goes; checkPlaces then
// runs once on the finished list, because where the unmentioned pieces lie depends on the final
// counts. The first fault found in the text stops the work, empties the items and leaves a message
// with file name and line. If the file cannot be read, parsing is not started and the earlier
// contents stay.
bool BoardFile::load(const std::string& file, std::string& error) {
    std::string text;
    return readTextFile(file, "board file", text, error) && parse(text, file, error);
}

bool BoardFile::parse(const std::string& text, const std::string& fileName, std::string& error) {
    items.clear();
    // 0 stands for no board line, as such a line must give at least 1.
    board = 0;
    points[0] = points[1] = 0;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    int placed[3] = {0, 0, 0};  // White, Black, Queen
    int trays[2] = {0, 0};      // White, Black
    auto fail = [&](const std::string& why) {
        error = fileName + ":" + std::to_string(lineNo) + ": " + why;
        items.clear();
        return false;
    };
    // The limit as the message writes it, in hundredths, and compared as the file's own decimals
    // are read: in float, 5 - 0.21 lies just below 4.79, which refused "4.79" itself.
    char limitText[16];
    // The float difference times 100 comes out just under 479; the added 0.001 lifts it over,
    // floor gives 479 and the text becomes "4.79".
    std::snprintf(limitText, sizeof limitText, "%.2f",
                  std::floor(double(board_feel::kBoardHalf - board_feel::kManRadius) * 100 + 1e-3) / 100);
    const double limit = std::strtod(limitText, nullptr);
    while (std::getline(in, line)) {
        ++lineNo;
        // Tested before the comment is cut off, so a NUL inside a comment is refused too.
        if (line.find('\0') != std::string::npos) return fail("NUL byte in the line");
        // A line holding only a comment is left without words and skipped below, but it has been
        // counted, so later messages still name the right line.
        if (auto h = line.find('#'); h != std::string::npos) line.resize(h);
        std::istringstream ws(line);
        std::vector<std::string> w;
        for (std::string s; ws >> s;) w.push_back(s);
        if (w.empty()) continue;
        BoardItem item;
        item.line = lineNo;
        if (w[0] == kWhiteName || w[0] == kBlackName || w[0] == kQueenName) {
            if (w.size() != 3) return fail(w[0] + " takes X and Z");
            double x, z;
            if (!parseDecimal(w[1], x) || !parseDecimal(w[2], z))
                return fail("bad position '" + w[1] + " " + w[2] + "'");
            if (std::fabs(x) > limit || std::fabs(z) > limit)
                return fail("position outside the board's playing surface (|x| and |z| at most " +
                            std::string(limitText) + ")");
            int i = w[0] == kWhiteName ? 0 : w[0] == kBlackName ? 1 : 2;
            int max = i == 2 ? 1 : rules::kMenPerColour;
            // Counted before the comparison, so a second Queen fails on its own line.
            if (++placed[i] > max)
                return fail("there are only " + std::to_string(max) + " " + w[0] + " pieces");
            item.kind = BoardItem::Place;
            item.name = w[0];
            // Narrowed to float only after the limit was compared in double.
            item.x = float(x);
            item.z = float(z);
        } else if (w[0] == "tray") {
            // Index of the colour word. "tray White 3" keeps it at 1 and has 3 words; "tray
            // Player1 White 3" stores the player, moves it to 2 and has 4. Both satisfy size == at
            // + 2, which is tested first so that w[at] exists.
            size_t at = 1;
            if (w.size() == 4 && (w[1] == "Player1" || w[1] == "Player2")) item.player = w[at++];
            if (w.size() != at + 2 || (w[at] != kWhiteName && w[at] != kBlackName))
                return fail("expected 'tray White N', 'tray Black N' or 'tray Player1 White N'");
            item.name = w[at];
            uint64_t n;
            // At most the nine men of a colour, checked before it becomes an int.
            if (!parseWholeNumber(w[at + 1], n) || n > uint64_t(rules::kMenPerColour))
                return fail("bad count '" + w[at + 1] + "' (0 to " + std::to_string(rules::kMenPerColour) +
                            ")");
            item.kind = BoardItem::Tray;
            item.count = int(n);
            int i = item.name == kWhiteName ? 0 : 1;
            // Several tray lines for one colour add up, whichever player they name.
            trays[i] += item.count;
        } else if (w[0] == "board" || w[0] == "points") {
            // Within the match: a board up to the deciding ones, points short of the target.
            const bool isBoard = w[0] == "board";
            const uint64_t max = isBoard ? 99 : uint64_t(Tournament::kTarget - 1);
            if (w.size() != (isBoard ? 2u : 3u))
                return fail(isBoard ? "board takes N" : "points takes P1 and P2");
            for (size_t k = 1; k < w.size(); ++k) {
                uint64_t n;
                // Board 0 is refused, while 0 points are allowed.
                if (!parseWholeNumber(w[k], n) || n > max || (isBoard && n == 0))
                    return fail("bad " + w[0] + " '" + w[k] + "' (" + (isBoard ? "1" : "0") + " to " +
                                std::to_string(max) + ")");
                (isBoard ? board : points[k - 1]) = int(n);
            }
            // These lines set fields and place nothing, so they add no item and skip the count of
            // men.
            continue;
        } else {
            return fail("unknown item '" + w[0] + "'");
        }
        // Checked after each place or tray line, so their order does not matter: with five White
        // placed, "tray White 5" makes ten and fails on that line.
        for (int i = 0; i < 2; ++i)
            if (placed[i] + trays[i] > rules::kMenPerColour)
                return fail("more than " + std::to_string(rules::kMenPerColour) + " " +
                            std::string(i == 0 ? kWhiteName : kBlackName) + " men placed and in trays");
        items.push_back(item);
    }
    return checkPlaces(placed, trays, fileName, error);
}

// Where every piece will lie: the placed ones where the file says, the rest in their places of the
// opening (the k-th man of a colour is the k-th of the file's places, then of its trays).
bool BoardFile::checkPlaces(const int placed[3], const int trays[2], const std::string& fileName,
                            std::string& error) {
    namespace bf = board_feel;
    struct Disc {
        std::string name;
        float x, z;
        int line;  // 0: left in its place of the opening
    };
    std::vector<Disc> discs;
    for (const BoardItem& it : items)
        if (it.kind == BoardItem::Place) discs.push_back({it.name, it.x, it.z, it.line});
    std::vector<Vec3> opening = match_scene::rosette();
    for (int colour = 0; colour < 2; ++colour)
        for (int k = placed[colour] + trays[colour]; k < rules::kMenPerColour; ++k) {
            // The opening alternates White and Black. With two White placed and three in trays, k
            // runs from 5 to 8 and the first White left takes index 10; Black's fifth counterpart
            // would be 11. The list must therefore hold two places for each man of a colour.
            Vec3 p = opening[size_t(2 * k + colour)];
            discs.push_back({colour == 0 ? kWhiteName : kBlackName, p.x, p.z, 0});
        }
    // A tray cannot hold the Queen, so one that is not placed lies at the centre.
    if (placed[2] == 0) discs.push_back({kQueenName, 0, 0, 0});
    auto at = [](const Disc& d) {
        char b[64];
        std::snprintf(b, sizeof b, "%s at %g %g", d.name.c_str(), double(d.x), double(d.z));
        return std::string(b);
    };
    auto fail = [&](int line, const std::string& why) {
        error = fileName + ":" + std::to_string(line) + ": " + why;
        items.clear();
        return false;
    };
    for (size_t i = 0; i < discs.size(); ++i) {
        const Disc& d = discs[i];
        // Pieces left in the opening have no line to report; they are tested only as the other
        // disc of a placed one.
        if (d.line == 0) continue;
        // Both signs on both axes give the four corner holes. Only the centre counts: (4.5, 4.5)
        // is about 0.23 from a hole's centre and refused, (4.4, 4.4) is about 0.37 away and
        // passes.
        for (float hx : {-bf::kPocketCentre, bf::kPocketCentre})
            for (float hz : {-bf::kPocketCentre, bf::kPocketCentre})
                if (std::hypot(d.x - hx, d.z - hz) < bf::kPocketRadius)
                    return fail(d.line, at(d) + " is over a pocket's hole");
        for (size_t j = 0; j < discs.size(); ++j) {
            const Disc& o = discs[j];
            // Two placed pieces are compared once, from the later one, so the message names the
            // later line and cites the earlier. Opening pieces stand after the placed ones in the
            // list and must be compared although j > i.
            if (j == i || (o.line != 0 && j > i)) continue;
            // The limit is two radii, 0.42: centres 0.4 apart overlap, 0.5 apart do not.
            if (std::hypot(d.x - o.x, d.z - o.z) < 2 * bf::kManRadius)
                return fail(d.line, at(d) + " overlaps " + at(o) +
                                        (o.line ? " (line " + std::to_string(o.line) + ")"
                                                : " left in its place of the opening"));
        }
    }
    return true;
}

}  // namespace irorov
