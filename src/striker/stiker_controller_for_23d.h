// SPDX-License-Identifier: MIT
#pragma once
// The striker: placement on the baseline, grab, pull and shot; the turn loop with its clock and
// rest detection; turn resolution for both games; the preparation of each turn.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/math/vec.h"
#include "settings/game_settings.h"
#include "striker/shot_formula.h"

namespace irorov {

class Input;

class AudioSource;
class Collider;
class Image;
class RawImage;
class RigidBody;
class RotateScript3D;
class Slider;
class Text;

class StikerControllerFor23D : public Behaviour {
  public:
    using Direction = irorov::Direction;
    static inline StikerControllerFor23D* InstanceFor23D = nullptr;
    // Called after every shot's resolution, once the referee is done (the per-shot state dump).
    static inline std::function<void()> onResolved;
    // Online play: a shot's release (the striker's spot and the pull, world units), a turn
    // prepared on a baseline, and this device's turn clock running out.
    static inline std::function<void(Vec3 spot, Vec3 pull)> onShot;
    static inline std::function<void(Direction)> onTurnPrepared;
    static inline std::function<void()> onTimedOut;
    // The shooter plays on another device: its input is not read here and this device's clock
    // does not run out for it (the shooter's does).
    bool handsOff = false;
    // Seconds a person's striker has waited on its baseline for the shot, this match, on this
    // device (--input-turns).
    static inline double ownTurnSeconds = 0;
    // The baseline the last resolution handed the striker to.
    Direction handedTo = Direction::Down;

    Object* Arrow = nullptr;
    Object* Circle = nullptr;
    Direction strikeDirection = Direction::Down;
    Object* sliderPosDown = nullptr;
    Object* sliderPosUp = nullptr;
    bool isStrikerSet = false;
    bool isAllKukriStop = false;
    const Texture* sliderEnable = nullptr;
    const Texture* sliderDisable = nullptr;
    Image* sliderDownBg = nullptr;
    Image* sliderUpBg = nullptr;
    Slider* DownS = nullptr;
    Slider* UpS = nullptr;
    RotateScript3D* rotateScript3D = nullptr;
    bool isTouched = false;
    Vec3 startTouchPos{};
    Vec3 endTouchPos{};
    float totalTime = 5;
    float timeplay = 0;
    RigidBody* rb = nullptr;
    Collider* col = nullptr;
    Vec3 forcePos{};
    float factor = shot::kForceFactor;
    bool issetDir = false;
    Object* dotParent = nullptr;
    std::vector<Object*> dots;
    Object* strikerEnable = nullptr;
    Object* strikerDisable = nullptr;
    std::vector<AudioSource*> audioSource;
    Object* TurnOfPlayer = nullptr;
    float radius = 0;
    float radius1 = 0;
    Vec3 pos{};
    bool playTimeAudio = false;
    Object* Triggerobj = nullptr;
    // Play without the pointer (keys or a controller): the aim's turn from straight up the board
    // in degrees (anticlockwise on the screen), the pull in world units, and whether a pull is on.
    float keyAim = 0;
    float keyPull = 0;
    bool keyPulling = false;

    StikerControllerFor23D();
    ~StikerControllerFor23D() override;
    void start() override;
    void onDestroy() override;
    void update() override;
    void beforePhysicsStep() override;
    void onEnterTrigger(Collider& other) override;
    void onLeaveTrigger(Collider& other) override;
    void onContactBegin(const Collision& c) override;

    // The keys' or controller's placing, aiming and pull for this frame (the shooter's, at rest).
    void keyPlace(Input& in, float dt);
    void keyShot(Input& in, float dt);
    void MouseButtonDownProcess(Vec3 CurrPos);
    void MouseButtonProcess(Vec3 CurrPos);
    void MouseButtonUpProcess();
    void Example();
    void SetStrikeDirection();
    void SetStrikeDirectionWithScore();
    // The tournament's referee (tournament_resolution.cpp).
    void SetStrikeDirectionTournament();
    void whiteDisableBanner();
    void blackDisableBanner();
    void DirectionDown();
    void DirectionUp();
    void startDownRobot();
    void startUpRobot();
    void setRobotSlider(Direction dir);
    void SetTrajectoryPoints(Vec3 posStart, Vec3 direction);
    Vec3 calculatForce(Vec3 direction);
    void downSliderChange();
    void upSliderChange();
    void stopAudio();
    void stopStriker();
    void Faul();
    void stopAllKukri();
    void lookForRest();
    void releaseAllKukri();
    void findDirection(Vec3 dir);
    void showTurnOfPlayer(const std::string& txt);
    void hideTurnOfPlayer();
    // The end of the turn clock, here or on the shooter's device.
    void timeOut();
    // The other device's aim: the striker's x on the baseline and the pull, while `held`.
    void showRemoteAim(float x, Vec3 pull, bool held);
    // The other device's shot, played here as if released here.
    void playRemoteShot(float x, Vec3 pull);

  private:
    Routine resolution();
    void prepareStriker(Direction dir);
    // The hand-over after a resolution; `next` is the next shooter's baseline.
    void handOver(Direction next);
    void beginResolution();
    // The striker is hidden and its aim ring stopped.
    void leaveBoard();
    void coverQueen(bool p1);
    bool applyFoul(const std::function<void()>& ownMuko, bool marks);
    void endResolution(Direction next);
    void hideDots();
    void removeQueenEntry(bool logFound, const char* mark);
    void returnQueen();
    RawImage* handleImage(Slider* s) const;
    bool resolutionPending_ = false;
    // The shot has had its first physics step (its force is applied only in that step).
    bool shotStepped_ = false;
    // Every piece the placed striker overlaps now; it may be grabbed only while this is empty.
    std::vector<Object*> overlapped_;
};

}  // namespace irorov
