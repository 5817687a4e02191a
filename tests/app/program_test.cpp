// SPDX-License-Identifier: MIT
// The program as a user runs it: options, exit codes, headless runs, replays.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/command_line.h"
#include "support/files.h"
#include "support/golden.h"

namespace irorov {
namespace {

struct Outcome {
    int code;
    std::string err;
};

// Test processes run side by side: each keeps its own files.
std::string tmp(const std::string& name) {
    return ::testing::TempDir() + "irorov_" + std::to_string(::getpid()) + "_" + name;
}

using testing::readFile;

void write(const std::string& file, const std::string& text) {
    std::ofstream(file) << text;
}

Outcome run(const std::string& args) {
    std::string errFile = tmp("stderr.txt");
    // A store of its own, so that runs never see or change the user's.
    std::string cmd = "XDG_DATA_HOME=" + tmp("data") + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                      IROROV_BINARY + " " + args + " >/dev/null 2>" + errFile;
    int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, readFile(errFile)};
}

const std::string kData = std::string(IROROV_SOURCE_DIR) + "/tests/data/";

TEST(CommandLine, ParsesValuesAndRejectsBadOnes) {
    std::string err;
    auto o = parseCommandLine(
        {"--headless", "--seconds", "2.5", "--screenshot", "1", "a.png", "--mode", "score"}, err);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_DOUBLE_EQ(o->seconds, 2.5);
    EXPECT_EQ(o->screenshotFile, "a.png");
    EXPECT_EQ(o->mode, "score");
    EXPECT_EQ(o->ads.google, AdAnswer::Fill);  // both networks fill unless told otherwise
    o = parseCommandLine({"--ads", "off", "--ads", "google=fail", "--ads", "fb=slow", "--ads", "first=fb"},
                         err);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->ads.google, AdAnswer::Fail);
    EXPECT_EQ(o->ads.audience, AdAnswer::Slow);
    EXPECT_EQ(o->ads.first, "fb");
    o = parseCommandLine({"--seconds", "0"}, err);  // stops before the first frame
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->seconds, 0);
    struct Bad {
        std::vector<std::string> args;
        const char* message;
    } bad[] = {
        {{"--frobnicate"}, "unknown option: --frobnicate"},
        {{"--seconds"}, "--seconds needs a number of seconds"},
        {{"--seconds", "soon"}, "--seconds: not a number of seconds: 'soon'"},
        {{"--seconds", " 3"}, "--seconds: not a number of seconds: ' 3'"},
        {{"--seconds", "3 "}, "--seconds: not a number of seconds: '3 '"},
        {{"--seconds", "+3"}, "--seconds: not a number of seconds: '+3'"},
        {{"--seconds", "-0"}, "--seconds: not a number of seconds: '-0'"},
        {{"--seconds", "0x10"}, "--seconds: not a number of seconds: '0x10'"},
        {{"--seconds", "inf"}, "--seconds: not a number of seconds: 'inf'"},
        {{"--seconds", "nan"}, "--seconds: not a number of seconds: 'nan'"},
        {{"--seconds", "1e999"}, "--seconds: not a number of seconds: '1e999'"},
        {{"--seconds", "3s"}, "--seconds: not a number of seconds: '3s'"},
        {{"--screenshot", "1,5", "a.png"}, "--screenshot: not a time in seconds: '1,5'"},
        {{"--mode", "solo"}, "--mode: expected count, score or robot, got solo"},
        {{"--look", "pink"}, "--look: expected standard or colour-blind, got pink"},
        {{"--screenshot", "1"}, "--screenshot needs a file name after the time"},
        {{"--seed", "-3"}, "--seed: not a whole number: '-3'"},
        {{"--seed", " -1"}, "--seed: not a whole number: ' -1'"},
        {{"--seed", "+7"}, "--seed: not a whole number: '+7'"},
        {{"--seed", "7 "}, "--seed: not a whole number: '7 '"},
        {{"--seed", "7x"}, "--seed: not a whole number: '7x'"},
        {{"--seed", "1e3"}, "--seed: not a whole number: '1e3'"},
        {{"--ads", "maybe"}, "--ads: expected fill, fail, slow or off, got maybe"},
        {{"--ads", "google=later"}, "--ads: expected fill, fail, slow or off, got google=later"},
        {{"--ads", "yahoo=fill"}, "--ads: unknown network yahoo (google or fb)"},
        {{"--ads", "first=yahoo"}, "--ads: first= takes google, fb or none, got yahoo"},
        {{"--robots", "one"}, "--robots: expected both, got one"},
        {{"--robots", "both", "--mode", "count"},
         "--robots both plays the robot mode, the score game or a tournament, not --mode count"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(parseCommandLine(b.args, err)) << b.message;
        EXPECT_EQ(err, b.message);
    }
    o = parseCommandLine({"--seed", "18446744073709551615", "--seconds", "1e2", "--screenshot", ".5", "a"},
                         err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->seed, 18446744073709551615u);
    EXPECT_DOUBLE_EQ(o->seconds, 100);
    EXPECT_DOUBLE_EQ(o->screenshotTime, 0.5);
}

TEST(Program, BadArgumentsAndFilesExitWithTwoAndSayWhere) {
    EXPECT_EQ(run("--help").code, 0);
    EXPECT_EQ(run("--headless --seconds 0").code, 0);
    Outcome r = run("--bogus");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("unknown option: --bogus"), std::string::npos);
    write(tmp("bad_input.txt"), "0.5 press 0 0\n# fine so far\n0.7 jump 1 2\n");
    r = run("--headless --input " + tmp("bad_input.txt"));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("bad_input.txt:3: unknown event 'jump'"), std::string::npos) << r.err;
    write(tmp("bad_board.txt"), "White 0 1\nWhite 9 9\n");
    r = run("--headless --board " + tmp("bad_board.txt"));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("bad_board.txt:2: position outside the board"), std::string::npos) << r.err;
    r = run("--headless --input /nonexistent/file.txt");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("/nonexistent/file.txt: cannot open input file"), std::string::npos);
    EXPECT_EQ(run("--headless --scene Nowhere --seconds 1").code, 2);
}

TEST(Program, HeadlessScreenshotIsAPicture) {
    std::string shot = tmp("shot.png");
    std::remove(shot.c_str());
    EXPECT_EQ(run("--headless --seconds 2 --screenshot 1 " + shot).code, 0);
    std::string png = readFile(shot);
    ASSERT_GT(png.size(), 1000u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

// The same input gives the same log and the same end state; a recording replays to both.
TEST(Program, RunsRepeatAndRecordingsReplay) {
    std::string args = "--headless --ads off --scene Play_screen --seconds 9 --input " + kData +
                       "winning_shots.txt --board " + kData + "winning_board.txt";
    ASSERT_EQ(run(args + " --log " + tmp("a.log") + " --dump-state " + tmp("a.json") + " --record " +
                  tmp("rec.txt"))
                  .code,
              0);
    ASSERT_EQ(run(args + " --log " + tmp("b.log") + " --dump-state " + tmp("b.json")).code, 0);
    EXPECT_EQ(readFile(tmp("a.log")), readFile(tmp("b.log")));
    EXPECT_EQ(readFile(tmp("a.json")), readFile(tmp("b.json")));
    EXPECT_NE(readFile(tmp("a.log")).find("Queen nikli"), std::string::npos);
    ASSERT_EQ(run("--headless --ads off --scene Play_screen --seconds 9 --board " + kData +
                  "winning_board.txt --input " + tmp("rec.txt") + " --log " + tmp("c.log") +
                  " --dump-state " + tmp("c.json"))
                  .code,
              0);
    EXPECT_EQ(readFile(tmp("a.log")), readFile(tmp("c.log")));
    EXPECT_EQ(readFile(tmp("a.json")), readFile(tmp("c.json")));
}

// The tournament form, for two players, against the robot and robot against robot.
TEST(CommandLine, TakesTheTournamentModes) {
    std::string err;
    for (const char* mode : {"tournament", "tournament-robot"}) {
        auto o = parseCommandLine({"--mode", mode}, err);
        ASSERT_TRUE(o) << err;
        EXPECT_EQ(o->mode, mode);
    }
    auto o = parseCommandLine({"--robots", "both", "--mode", "tournament"}, err);
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->robotsBoth);
}

// The winning board's match played to its winner without the pointer, by the keyboard alone and
// by a game controller's buttons, stick and trigger: the same shots, the same log line for line
// as the pointer's golden run, and the same outcome.
TEST(KeysAndController, PlayTheWinningMatchToItsWinner) {
    for (const char* how : {"keys", "pad"}) {
        SCOPED_TRACE(how);
        std::string log = tmp(std::string(how) + ".log"), state = tmp(std::string(how) + ".json");
        ASSERT_EQ(run("--headless --ads off --scene Play_screen --seconds 12 --board " + kData +
                      "winning_board.txt --input " + kData + "winning_" + how + ".txt --log " + log +
                      " --dump-state " + state)
                      .code,
                  0);
        EXPECT_EQ(readFile(log), readFile(std::string(IROROV_SOURCE_DIR) + "/tests/data/golden/winning.log"));
        std::string dump = readFile(state);
        for (const char* field :
             {"\"winner\": \"Player 1\"", "\"isQueenCoved\": true", "\"AllCarrommen\": 1"})
            EXPECT_NE(dump.find(field), std::string::npos) << field;
    }
    // The menus too: from the home screen to the match, its winner and home again.
    std::string state = tmp("from_home.json");
    ASSERT_EQ(run("--headless --ads off --scene home_screen --seconds 16 --board " + kData +
                  "winning_board.txt --input " + kData + "winning_keys_from_home.txt --dump-state " + state)
                  .code,
              0);
    EXPECT_NE(readFile(state).find("\"scenes\": [\"home_screen\", \"Play_screen\", \"home_screen\"]"),
              std::string::npos);
}

// Scripted matches of the real program against their committed log and state dump. Anything that
// moves the game's outcome (friction, rules, timings) shows here; a run's paths do not.
TEST(Golden, ScriptedMatchesGiveTheCommittedLogAndState) {
    struct GoldenRun {
        const char* name;
        std::string args;
    } runs[] = {
        {"break", "--seconds 16 --input " + kData + "break_shots.txt"},
        {"winning",
         "--seconds 12 --input " + kData + "winning_shots.txt --board " + kData + "winning_board.txt"},
        {"score_end", "--mode score --seconds 12 --input " + kData + "winning_shots.txt --board " + kData +
                          "score_end_board.txt"},
        // The last board of a tournament: its summary, then the match's winner and score.
        {"tournament_end", "--mode tournament --seconds 14.3 --input " + kData +
                               "winning_shots.txt --board " + kData + "tournament_end_board.txt"},
    };
    auto withoutPaths = [](std::string text) {
        for (const std::string& dir : {std::string(IROROV_SOURCE_DIR), ::testing::TempDir()}) {
            for (auto at = text.find(dir); at != std::string::npos; at = text.find(dir, at))
                text.replace(at, dir.size(), "<dir>");
        }
        return text;
    };
    for (const GoldenRun& r : runs) {
        SCOPED_TRACE(r.name);
        std::string log = tmp(std::string(r.name) + ".log"), state = tmp(std::string(r.name) + ".json");
        ASSERT_EQ(run("--headless --ads off --scene Play_screen " + r.args + " --log " + log +
                      " --dump-state " + state)
                      .code,
                  0);
        testing::expectGolden(std::string(r.name) + ".log", withoutPaths(readFile(log)));
        testing::expectGolden(std::string(r.name) + ".json", withoutPaths(readFile(state)));
    }
}

// Two real shots: the queen, then the last white man, which covers it and wins.
TEST(Program, ScriptedMatchReachesItsWinner) {
    ASSERT_EQ(run("--headless --ads off --scene Play_screen --seconds 12 --input " + kData +
                  "winning_shots.txt --board " + kData + "winning_board.txt --log " + tmp("win.log") +
                  " --dump-state " + tmp("win.json"))
                  .code,
              0);
    std::string state = readFile(tmp("win.json"));
    EXPECT_NE(state.find("\"winner\": \"Player 1\""), std::string::npos) << state;
    EXPECT_NE(state.find("\"isQueenCoved\": true"), std::string::npos);
    std::string log = readFile(tmp("win.log"));
    for (const char* line : {"Queen nikli", "kukri 1 thi nikli", "White kukri nikli", "check Winner"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace irorov

namespace irorov {
namespace {

// The score game's end: the queen, then the last man; player 2 wins on men, not on points.
TEST(Program, ScriptedScoreMatchEndsWithTheRightWinner) {
    ASSERT_EQ(run("--headless --ads off --scene Play_screen --mode score --seconds 12 --input " + kData +
                  "winning_shots.txt --board " + kData + "score_end_board.txt --log " + tmp("score.log") +
                  " --dump-state " + tmp("score.json"))
                  .code,
              0);
    std::string state = readFile(tmp("score.json"));
    EXPECT_NE(state.find("\"winner\": \"Player 2\""), std::string::npos) << state;
    // Eight white men and the cover for player 1; one white and nine black for player 2.
    EXPECT_NE(state.find("\"player1Score\": 2100"), std::string::npos) << state;
    EXPECT_NE(state.find("\"player2Score\": 1100"), std::string::npos) << state;
    std::string log = readFile(tmp("score.log"));
    for (const char* marks : {"6\n9\n10\nischangeDirection=False\n", "3\n4\n5\nQueen player1 ni thai gai\n"})
        EXPECT_NE(log.find(marks), std::string::npos) << marks;
}

}  // namespace
}  // namespace irorov

namespace irorov {
namespace {

// Real sound through the mixer: SDL's disk driver stands in for the sound card and keeps what
// was played; the match's start chime must be in it.
TEST(Program, TheWindowPlaysRealSound) {
    std::string raw = tmp("sound.raw");
    std::remove(raw.c_str());
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw + " " +
                      IROROV_BINARY + " --scene Play_screen --seconds 1.5 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string pcm = readFile(raw);
    ASSERT_GT(pcm.size(), 10000u);
    int peak = 0;
    for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
        int16_t v = int16_t(uint8_t(pcm[i]) | (uint8_t(pcm[i + 1]) << 8));
        peak = std::max(peak, std::abs(int(v)));
    }
    EXPECT_GT(peak, 1000);
}

}  // namespace
}  // namespace irorov

namespace irorov {
namespace {

// The robot's turn in the real program: player 1 lets the clock run out, the robot pockets the
// easy black man and shoots again.
TEST(Program, TheRobotPocketsABlackManFromASetUpBoard) {
    // Without ads: a person's clock waits under the launch interstitial, which nobody closes here.
    ASSERT_EQ(run("--headless --ads off --scene Play_screen --mode robot --seconds 28 --board " + kData +
                  "robot_easy_black.txt --log " + tmp("robot.log") + " --dump-state " + tmp("robot.json"))
                  .code,
              0);
    std::string log = readFile(tmp("robot.log"));
    for (const char* line : {"drag start\n", "drag end\n", "kukri 2 thi nikli\nBlack kukri nikli\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    std::string state = readFile(tmp("robot.json"));
    EXPECT_NE(state.find("\"BlackCarrommen\": 8,"), std::string::npos) << state;
    EXPECT_NE(state.find("\"shooter\": \"Player2\""), std::string::npos) << state;
}

// Robot against robot: the same seed gives the same match, shot for shot.
TEST(Program, RobotsOnBothSidesRepeatWithTheSameSeed) {
    std::string args = "--headless --robots both --seconds 90 --seed 7 --dump-state ";
    ASSERT_EQ(run(args + tmp("rb1.json") + " --log " + tmp("rb1.log")).code, 0);
    ASSERT_EQ(run(args + tmp("rb2.json") + " --log " + tmp("rb2.log")).code, 0);
    std::string log = readFile(tmp("rb1.log"));
    EXPECT_EQ(log, readFile(tmp("rb2.log")));
    EXPECT_EQ(readFile(tmp("rb1.json")), readFile(tmp("rb2.json")));
    EXPECT_NE(log.find("kukri"), std::string::npos);  // pieces went in: shots were played
    EXPECT_NE(readFile(tmp("rb1.json")).find("\"mode\": \"robot\""), std::string::npos);
}

}  // namespace
}  // namespace irorov

namespace irorov {
namespace {

// The same input with a pause of `seconds` behind the exit dialogue opened at `at`: the back key
// opens it, its Stay button closes it, and every later event comes that much later.
std::string withPause(const std::string& input, double at, double seconds) {
    std::string out;
    size_t from = 0;
    while (from < input.size()) {
        size_t end = input.find('\n', from);
        std::string line = input.substr(from, end == std::string::npos ? std::string::npos : end - from);
        from = end == std::string::npos ? input.size() : end + 1;
        if (line.empty() || line[0] == '#') continue;
        size_t space = line.find(' ');
        double t = std::stod(line.substr(0, space));
        if (t > at) line = std::to_string(t + seconds) + line.substr(space);
        out += line + "\n";
    }
    return out + std::to_string(at) + " back\n" + std::to_string(at + seconds) + " click 485 565\n";
}

// Every shot's state without its game time, nor the turn's and the pieces' watched seconds (the
// frame the dialogue opens in may count on one side and not the other).
std::string statesWithoutTime(std::string text) {
    for (const char* field : {"{\"time\": ", "\"turnSeconds\": ", "\"fallSeconds\": "})
        for (size_t at = text.find(field); at != std::string::npos; at = text.find(field, at + 1)) {
            size_t from = at + (field[0] == '{' ? 1 : 0), end = text.find_first_of(",}", from);
            text.erase(from, end - from + (text[end] == ',' ? 1 : 0));
        }
    return text;
}

// A match held for 5 s behind the exit dialogue goes on exactly where it stood: the same input
// ends in the same state, shot for shot, as without the pause, whatever was going on when the
// dialogue opened. Most runs end while something still moves, where a pause that let the match
// run on would show.
TEST(Program, AMatchPausedBehindTheExitDialogueEndsAsWithoutIt) {
    const std::string breakShots = readFile(kData + "break_shots.txt");
    const std::string soft = "1.0 press 0 -3.45\n1.1 move 0.3 -4.2\n1.3 release\n";
    struct Pause {
        const char* name;
        std::string args, input;
        double at, end;
    } pauses[] = {
        {"MenRollingAfterTheBreak", "", breakShots, 1.45, 16},
        {"MenRollingAfterTheReply", "", breakShots, 8.6, 16},
        {"TheClockRunningDown", "--mode score", "", 12, 14},
        {"HardThinkingOnItsWorker", "--mode robot --robot-level hard", soft, 5.4, 10},
        {"TheRobotsSliderGliding", "--mode robot --robot-level classic", soft, 6.2, 25},
        {"HardPullingBack", "--mode robot --robot-level hard", soft, 8.1, 10},
    };
    for (const Pause& p : pauses) {
        SCOPED_TRACE(p.name);
        std::string runs[2];
        for (int paused = 0; paused < 2; ++paused) {
            std::string name = std::string(p.name) + (paused ? "_paused" : "");
            write(tmp(name + ".txt"), paused ? withPause(p.input, p.at, 5) : p.input);
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", p.end + (paused ? 5 : 0));
            ASSERT_EQ(run("--headless --ads off --scene Play_screen " + p.args + " --seconds " + seconds +
                          " --input " + tmp(name + ".txt") + " --dump-state " + tmp(name + ".json") +
                          " --shot-states " + tmp(name + ".jsonl"))
                          .code,
                      0);
            runs[paused] = readFile(tmp(name + ".json")) + statesWithoutTime(readFile(tmp(name + ".jsonl")));
        }
        EXPECT_NE(runs[0].find("\"pieces\""), std::string::npos);
        EXPECT_EQ(runs[0], runs[1]);
    }
}

// The shot-state stream: every match of a process numbered, resolutions counted from 1 in each,
// and a last line with the turn under way, whose time leaves out the time its clock stood still.
TEST(Program, ShotStatesNumberEveryMatchAndEndWithTheTurnUnderWay) {
    ASSERT_EQ(
        run("--headless --mute --robots both --robot-level hard,classic --seed 3 --seconds 70 --board " +
            kData + "winning_board.txt --shot-states " + tmp("two.jsonl"))
            .code,
        0);
    std::string lines = readFile(tmp("two.jsonl"));
    // Each line's match and resolution: matches counted up, each one's resolutions from 1.
    int match = 0, resolution = 0;
    for (size_t at = lines.find("\"match\": "); at != std::string::npos;
         at = lines.find("\"match\": ", at + 1)) {
        int m = 0, r = 0;
        if (std::sscanf(lines.c_str() + at, "\"match\": %d, \"resolution\": %d", &m, &r) != 2) continue;
        EXPECT_TRUE(m == match ? r == resolution + 1 : m == match + 1 && r == 1)
            << "resolution " << r << " of match " << m << " after " << resolution << " of " << match;
        match = m;
        resolution = r;
    }
    EXPECT_EQ(match, 2) << lines;
    EXPECT_NE(lines.find("\"time\": 70.0000, \"match\": 2, \"end\": true, \"matchOn\": true"),
              std::string::npos)
        << lines;

    // The exit dialogue opens in the frame after 0.5 s and stays open: the turn ran 30 frames, the
    // one it opened in too (the match is held from the next frame on, as its clock is).
    write(tmp("back.txt"), "0.5 back\n");
    ASSERT_EQ(run("--headless --mute --scene Play_screen --mode count --seconds 40 --input " +
                  tmp("back.txt") + " --shot-states " + tmp("paused.jsonl"))
                  .code,
              0);
    lines = readFile(tmp("paused.jsonl"));
    EXPECT_NE(lines.find("\"end\": true, \"matchOn\": true, \"turnTime\": 15, \"turnSeconds\": 0.5000"),
              std::string::npos)
        << lines;

    // The interstitial of 4 s after launch holds the match while the man this shot pockets is on
    // his way to the tray: neither he nor the turn counts the 8 s behind it.
    write(tmp("ad.txt"),
          "0.500 press -0.0914 -3.45\n0.578 move -0.3113 -4.2338\n0.714 move -0.5313 -5.0177\n"
          "0.912 move -0.7513 -5.8015\n1.096 release\n");
    ASSERT_EQ(run("--headless --mute --scene Play_screen --mode score --seed 205 --seconds 12 --input " +
                  tmp("ad.txt") + " --shot-states " + tmp("ad.jsonl"))
                  .code,
              0);
    lines = readFile(tmp("ad.jsonl"));
    double turn = 0, fall = 0;
    size_t end = lines.find("\"end\": true");
    ASSERT_NE(end, std::string::npos) << lines;
    ASSERT_EQ(std::sscanf(lines.c_str() + lines.find("\"turnSeconds\"", end),
                          "\"turnSeconds\": %lf, \"fallSeconds\": %lf", &turn, &fall),
              2)
        << lines;
    EXPECT_LT(turn, 5) << lines;
    EXPECT_GT(fall, 0.5) << lines;
    EXPECT_LT(fall, 2) << lines;
}

}  // namespace
}  // namespace irorov
