// SPDX-License-Identifier: MIT
#pragma once
// The match manager: pieces on the board, the trays' registries, the scores, the queen's state,
// the return spots and the HUD that shows them.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/math/vec.h"
#include "settings/game_settings.h"

namespace irorov {

class Image;
class Text;

class GameManager3D : public Behaviour {
  public:
    static inline GameManager3D* instance = nullptr;

    std::vector<Object*> AllCarrommen;
    std::vector<Object*> WhiteCarrommen;
    std::vector<Object*> BlackCarrommen;
    std::vector<Object*> Player1Carrommen;
    std::vector<Object*> Player2Carrommen;
    int32_t player1Score = 0;
    int32_t player2Score = 0;
    std::vector<Object*> nikleliKukrio;
    std::vector<Object*> checkKukriList;
    Object* queen = nullptr;
    std::vector<Object*> AllBlackPunk;
    std::vector<Object*> AllWhitePunk;
    // Scene-set.
    Object* HintPlayer1 = nullptr;
    Object* QueenBannerPlayer1 = nullptr;
    Image* Player_01 = nullptr;
    Image* QueenOfPlayerW = nullptr;
    Image* PunkofPlayerW = nullptr;
    Object* HintPlayer2 = nullptr;
    Object* QueenBannerPlayer2 = nullptr;
    Image* Player_02 = nullptr;
    Image* QueenOfPlayerB = nullptr;
    Image* PunkofPlayerB = nullptr;
    Text* WhiteNumtxt = nullptr;
    Text* BlackNumtxt = nullptr;
    Text* Player1ScoreText = nullptr;
    Text* Player2ScoreText = nullptr;
    // Score game: each player's men in his tray, beside his points.
    Text* Player1MenText = nullptr;
    Text* Player2MenText = nullptr;
    Object* faulPanel = nullptr;
    Text* faulText = nullptr;
    Object* winnerPanel = nullptr;
    Text* WinnerText = nullptr;
    // Why the winner won ("10 men to 8"), under the winner's name.
    Text* WinnerReason = nullptr;
    // Tournament: the board being played, each player's match points and dues, and the summary
    // notice between boards.
    Text* BoardNumText = nullptr;
    Text* Player1PointsText = nullptr;
    Text* Player2PointsText = nullptr;
    // The colour each plays on this board, and his dues ("white, due 1").
    Text* Player1DuesText = nullptr;
    Text* Player2DuesText = nullptr;
    Object* boardPanel = nullptr;
    Text* BoardSummaryText = nullptr;
    Text* BoardScoreText = nullptr;  // the match's points after the board
    bool iswhitenikli = false;
    bool isblacknikli = false;
    bool isQueennikli = false;
    bool isQueenCoved = false;
    bool isQueenCovChance = false;
    Object* checkKukri = nullptr;
    // The winner text once the winner notice has been shown.
    std::optional<std::string> winnerShown;

    GameManager3D();
    ~GameManager3D() override;
    void onCreate() override;
    void start() override;
    void update() override;
    void beforePhysicsStep() override;

    void DisableBanner();
    void LoadBanner();
    void WinnerDecisider();
    void Restart();
    void WhiteMuko();
    void BlackMuko();
    void player1nikukriMuko();
    void player2nikukriMuko();
    void QueenMuko();
    void showFaulImage();
    void FaulImageDisable();
    void showWinnerImage();
    void WinnerImageDisable();
    void AllCarrommenFreeze();
    void AllCarrommenUnFreeze();
    void btnBack();
    // Tournament: the board is won. Books its points, shows the summary, and 3 s later starts
    // the next board or ends the match.
    void BoardWon(int winner, int loserMenOnBoard, bool winnerCovered);
    void NextBoard();
    // The tray registry of the colour that `side` plays (count game and tournament).
    std::vector<Object*>& trayOf(Direction side);

  private:
    // Shows a piece again at its tray and sends it gliding to the first free return spot.
    void putBack(Object& piece, bool logSpots, bool logTarget);
    // The counts, scores and men of the HUD from the registries.
    void refreshHud();
    // With every return spot taken: the point nearest the board's centre where `piece` overlaps
    // no piece on the board (nor the target of one still gliding back), at height `y`.
    Vec3 freePointNearCentre(Object& piece, float y) const;
    // The return spots' triggers are watched only while a man glides back (and for a step after
    // the last one lands, so that its spot sees it); a return starting sees what they overlap.
    void watchSpots();
    bool spotsWatched_ = true;
    int stepsWithoutReturn_ = 0;
    std::string lastWhite_, lastBlack_, lastScore1_, lastScore2_, lastMen1_, lastMen2_, lastBoard_,
        lastPoints1_, lastPoints2_, lastDues1_, lastDues2_;
};

}  // namespace irorov
