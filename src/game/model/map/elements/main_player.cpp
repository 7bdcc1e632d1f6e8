/*
 * Keeps the runner's score, multipliers, power-ups and life cycle on top of the common player
 * code. Each frame the behaviour moves the runner first, and the distance gained along z then
 * feeds the multipliers and the points. Tokens pass through addCoin into addPoints, so both
 * sources share one score and one score multiplier. die and shoot notify listeners through
 * signals, which must be connected after setup because setup clears them. G::tuning must be set
 * before setup runs.
 */
#include "game/model/map/elements/main_player.hpp"

#include <algorithm>
#include <cmath>

#include "game/g.hpp"
#include "game/model/map/behaviours/behaviour_main_player.hpp"
#include "game/model/map/elements/element_view.hpp"
#include "game/model/model_signals.hpp"
#include "game/model/run_links.hpp"
#include "game/model/run_tuning.hpp"
#include "game/services/game_object.hpp"
#include "lib/utils/math_utils.hpp"

namespace game {

namespace {

MainPlayer::Tuning readTuning(const RunTuning& run) {
    MainPlayer::Tuning t;
    t.scoreMeter = run.score.meter;
    t.scoreToken = static_cast<std::int32_t>(run.score.token);
    t.scoreMultiplierMeter = run.scoreMultiplier.meter;
    t.scoreMultiplierMin = run.scoreMultiplier.min;
    t.scoreMultiplierMax = run.scoreMultiplier.max;
    t.tokenMultiplierMeter = run.tokenMultiplier.meter;
    t.tokenMultiplierMin = run.tokenMultiplier.min;
    t.tokenMultiplierMax = run.tokenMultiplier.max;
    return t;
}

// Counters hold whole non-negative numbers: each addition drops its fraction.
std::uint32_t addWhole(std::uint32_t counter, double amount) { return lib::MathUtils::toUInt32(counter + amount); }

}

MainPlayer::~MainPlayer() = default;

void MainPlayer::setup(const lib::Json& args) {
    Player::setup(args);
    m_tuning = readTuning(*G::tuning);
    coins = 0;
    score = 0;
    m_scoreMultiplier = m_tuning.scoreMultiplierMin;
    m_coinMultiplier = m_tuning.tokenMultiplierMin;
    isDead = false;
    shooting = false;
    tutoWantedInput.reset();
    signalInput.removeAll();  // a pooled runner starts its run with no listeners of the last
    apparels.clear();
    m_behaviour = std::make_unique<BehaviourMainPlayer>(*this);
    signalFell.removeAll();
    signalShotStarted.removeAll();
    powerups = run_links::runPowerups();
    // The listeners sit on this run's copies, so they have to be added after the map is replaced.
    if (Powerup* boots = powerup(Powerup::BOOTS)) {
        boots->signalActivated.add([this] { showBoots(); });
        boots->signalFinished.add([this] { hideBoots(); });
    }
}

void MainPlayer::update(double elapsed) {
    // Taken before the behaviour moves the runner, so the difference below is this frame's travel.
    const double oldZ = z;
    Player::update(elapsed);
    for (auto& [name, p] : powerups) p.update(elapsed);
    const double d = z - oldZ;
    if (d > 0) {
        // Raised before the points are added, so this frame's distance already scores at the new
        // multiplier.
        m_scoreMultiplier = std::clamp(m_scoreMultiplier + d * m_tuning.scoreMultiplierMeter,
                                       m_tuning.scoreMultiplierMin, m_tuning.scoreMultiplierMax);
        m_coinMultiplier = std::clamp(m_coinMultiplier + d * m_tuning.tokenMultiplierMeter, m_tuning.tokenMultiplierMin,
                                      m_tuning.tokenMultiplierMax);
        // Subtracting truncated totals carries fractions over between frames. With scoreMeter at
        // 0.01, going from z 95 to 105 gives 1 - 0 = 1 point, whereas truncating the step of 0.1
        // would give 0 every time.
        addPoints(
            static_cast<std::int32_t>(std::trunc(z * m_tuning.scoreMeter) - std::trunc(oldZ * m_tuning.scoreMeter)));
    }
    // The stride quickens with the speed: 1.3 at 400, 1.675 at 550.
    m_animator.setFrameSpeed(state() == BehaviourMainPlayer::ANIMATION_RUNNING ? speed / 400 + 0.3 : 1);
}

Powerup* MainPlayer::powerup(const std::string& name) {
    // An unknown name gives null and adds no entry, as operator[] would. The pointer must not be
    // kept past the next setup, which replaces the map.
    auto it = powerups.find(name);
    return it == powerups.end() ? nullptr : &it->second;
}

bool MainPlayer::hasPowerup(const std::string& name) const {
    auto it = powerups.find(name);
    return it != powerups.end() && it->second.isActive();
}

void MainPlayer::enablePowerup(const std::string& name) {
    if (Powerup* p = powerup(name)) p->activate();
}

double MainPlayer::scoreMultiplier() const {
    // Cut to one decimal before use, so a raw 1.29 counts as 1.2; the raw value keeps growing
    // underneath.
    double m = std::trunc(m_scoreMultiplier * 10) / 10;
    return hasPowerup(Powerup::BONUS) ? m * Powerup::BONUS_SCORE_FACTOR : m;
}

double MainPlayer::coinMultiplier() const { return std::trunc(m_coinMultiplier * 10) / 10; }

void MainPlayer::addPoints(std::int32_t n) {
    // The fraction is lost on each addition: score 10 plus 1 point at 1.5 gives 11, not 11.5.
    score = addWhole(score, n * scoreMultiplier());
    // Compares the points before multiplying, so a single token, worth exactly scoreToken, is not
    // announced.
    if (n > m_tuning.scoreToken) G::signals->signalPointsShown.dispatch(n);
}

void MainPlayer::addCoin(std::int32_t n) {
    coins = addWhole(coins, n * coinMultiplier());
    // Points come from the plain count n; the token multiplier affects the coins alone.
    addPoints(n * m_tuning.scoreToken);
}

BehaviourMainPlayer* MainPlayer::mainBehaviour() const { return static_cast<BehaviourMainPlayer*>(m_behaviour.get()); }

void MainPlayer::die(std::uint32_t type) {
    // Must come before the power-ups are reset below, as it asks whether invincibility is still
    // active.
    if (isDead || hasPowerup(Powerup::INVINCIBILITY)) return;
    if (auto* b = mainBehaviour()) b->inputEnabled = false;
    isDead = true;
    for (auto& [name, p] : powerups) p.reset();
    // Cancels a rise in mid-jump but keeps a downward speed.
    if (verticalSpeed > 0) verticalSpeed = 0;
    // The fall replaces the current clip at once and the lying loop is queued behind it; every
    // type but 3 gets the head-on fall.
    setState(type == 3 ? "fail_3_begin" : "fail_2_begin", false, false);
    setState("fail_2_loop", true, true);
    // Sent last, so listeners find the runner already marked dead, with input off and power-ups
    // reset.
    signalFell.dispatch();
}

void MainPlayer::getUp() {
    if (!isDead) return;
    isDead = false;
    if (auto* b = mainBehaviour()) b->inputEnabled = true;
    for (auto& [name, p] : powerups) p.reset();
    // Activated after the loop above, which resets the invincibility entry along with the others.
    enablePowerup(Powerup::INVINCIBILITY);
    setState("fail_2_end", false, false);
    // Getting up ends the lying loop for good: were a slide to cut the rise short, the runner
    // must run on after it, not lie down again (and stay down, with input on).
    m_animator.forgetPrevious();
    setState(BehaviourMainPlayer::ANIMATION_RUNNING, true, true);
}

void MainPlayer::shoot() {
    if (shooting) return;
    // Set first, so repeated contact with the goal cannot start a second shot.
    shooting = true;
    // Called from the collision pass, never from inside the behaviour's own update.
    m_behaviour.reset();
    // From here mainBehaviour() is null, which is why its users check it, and Player::update no
    // longer moves the runner. Goal::update watches for this state name.
    setState("victory_shoot");
    signalShotStarted.dispatch();
}

void MainPlayer::goOnMiddleLane() {
    if (auto* b = mainBehaviour()) {
        b->inputEnabled = false;
        b->goOnMiddleLane();
    }
}

void MainPlayer::showBoots() {
    // Without a view, as before the runner is first added to the map, there are no meshes to
    // switch.
    if (view) view->showComponents({"Shoes_Left", "Shoes_Right"});
}

void MainPlayer::hideBoots() {
    if (view) view->showComponents({"-Shoes_Left", "-Shoes_Right"});
}

}
