#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "game/model/map/elements/player.hpp"
#include "game/model/powerup.hpp"
#include "game/model/runner_command.hpp"
#include "platform/signals/signal.hpp"

namespace game {

class BehaviourMainPlayer;

// The runner: the footballer the player steers. Keeps the run's score and tokens, the
// distance-driven multipliers, the run copies of the power-ups, and handles the fall, the
// recovery and the winning shot. Its behaviour turns inputs into lane changes, jumps and slides
// and moves it every frame. One per run, from the map controller's pool; held as G.mainplayer.
class MainPlayer final : public Player {
public:
    static constexpr ElementClass kClass = ElementClass::MainPlayer;
    static constexpr Hitbox HITBOX = {-5, 0, 11, 21};

    MainPlayer() { hitbox = HITBOX; }
    ~MainPlayer() override;
    ElementClass elementClass() const override { return kClass; }

    // The player set-up, then a fresh run: no score, multipliers at their minimum, a new
    // behaviour, fresh power-up copies (boots show and hide their meshes), no input filter.
    void setup(const lib::Json& args) override;
    // Motion, power-up countdowns, multipliers and distance points.
    void update(double elapsed) override;

    bool hasPowerup(const std::string& name) const;
    void enablePowerup(const std::string& name);
    Powerup* powerup(const std::string& name);

    double scoreMultiplier() const;
    double coinMultiplier() const;
    void addCoin(std::int32_t n = 1);
    void addPoints(std::int32_t n);

    // The fall: 2 head-on, 3 tripped. Nothing when fallen already or invincible.
    void die(std::uint32_t type = 2);
    // Recovery after a continue, with a fresh spell of invincibility.
    void getUp();
    // The winning shot, once per run: the runner stops steering and shoots.
    void shoot();
    // Input off, steer to lane 0 (the goal approach).
    void goOnMiddleLane();
    void showBoots();
    void hideBoots();

    // The behaviour, or null once the shot dropped it.
    BehaviourMainPlayer* mainBehaviour() const;

    std::map<std::string, Powerup> powerups;
    std::uint32_t coins = 0;
    std::uint32_t score = 0;
    bool isDead = false;
    bool shooting = false;
    // When set, only that move is accepted; None accepts nothing.
    std::optional<RunnerCommand> tutoWantedInput;
    // After each accepted move.
    platform::Signal<RunnerCommand> signalInput;
    // The runner fell (the run loop offers a continue), and the shot at goal began. Dispatched
    // at once from die() and shoot(); a runner starts each set-up with no listeners.
    platform::Signal<> signalFell;
    platform::Signal<> signalShotStarted;

    // The score and multiplier numbers of G.tuning, taken at each set-up.
    struct Tuning {
        double scoreMeter = 0;
        std::int32_t scoreToken = 0;
        double scoreMultiplierMeter = 0;
        double scoreMultiplierMin = 0;
        double scoreMultiplierMax = 0;
        double tokenMultiplierMeter = 0;
        double tokenMultiplierMin = 0;
        double tokenMultiplierMax = 0;
    };
    const Tuning& tuning() const { return m_tuning; }
    double rawScoreMultiplier() const { return m_scoreMultiplier; }

private:
    Tuning m_tuning;
    double m_scoreMultiplier = 1;
    double m_coinMultiplier = 1;
};

}
