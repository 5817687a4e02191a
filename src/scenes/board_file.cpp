#include "scenes/board_file.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "scenes/board_feel.h"

namespace irorov {

bool BoardFile::load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot open board file";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), file, error);
}

bool BoardFile::parse(const std::string& text, const std::string& fileName, std::string& error) {
    items.clear();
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
    auto number = [](const std::string& s, double& out) {
        char* end = nullptr;
        out = std::strtod(s.c_str(), &end);
        return !s.empty() && *end == '\0' && std::isfinite(out);
    };
    const float limit = board_feel::kBoardHalf - board_feel::kManRadius;
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto h = line.find('#'); h != std::string::npos) line.resize(h);
        std::istringstream ws(line);
        std::vector<std::string> w;
        for (std::string s; ws >> s;) w.push_back(s);
        if (w.empty()) continue;
        BoardItem item;
        item.line = lineNo;
        if (w[0] == "White" || w[0] == "Black" || w[0] == "Queen") {
            if (w.size() != 3) return fail(w[0] + " takes X and Z");
            double x, z;
            if (!number(w[1], x) || !number(w[2], z)) return fail("bad position '" + w[1] + " " + w[2] + "'");
            if (std::fabs(x) > limit || std::fabs(z) > limit) return fail("position outside the board");
            int i = w[0] == "White" ? 0 : w[0] == "Black" ? 1 : 2;
            int max = i == 2 ? 1 : 9;
            if (++placed[i] > max)
                return fail("there are only " + std::to_string(max) + " " + w[0] + " pieces");
            item.kind = BoardItem::Place;
            item.name = w[0];
            item.x = float(x);
            item.z = float(z);
        } else if (w[0] == "tray") {
            size_t at = 1;
            if (w.size() == 4 && (w[1] == "Player1" || w[1] == "Player2")) item.player = w[at++];
            if (w.size() != at + 2 || (w[at] != "White" && w[at] != "Black"))
                return fail("expected 'tray White N', 'tray Black N' or 'tray Player1 White N'");
            item.name = w[at];
            double n;
            if (!number(w[at + 1], n) || n < 0 || n != std::floor(n))
                return fail("bad count '" + w[at + 1] + "'");
            item.kind = BoardItem::Tray;
            item.count = int(n);
            int i = item.name == "White" ? 0 : 1;
            trays[i] += item.count;
        } else {
            return fail("unknown item '" + w[0] + "'");
        }
        for (int i = 0; i < 2; ++i)
            if (placed[i] + trays[i] > 9)
                return fail("more than 9 " + std::string(i == 0 ? "White" : "Black") +
                            " men placed and in trays");
        items.push_back(item);
    }
    return true;
}

}  // namespace irorov
