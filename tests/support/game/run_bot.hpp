#pragma once
#include <cmath>
#include <optional>
#include <string>

#include "game/c.hpp"
#include "game/controller/c_input.hpp"
#include "game/g.hpp"
#include "game/model/map/behaviours/behaviour_main_player.hpp"
#include "game/model/map/elements/defender.hpp"
#include "game/model/map/elements/main_player.hpp"
#include "game/model/map/elements/obstacle.hpp"
#include "game/model/map/map.hpp"

namespace testing_support {

// A simple player for end-to-end runs: before each tick it looks down its lane and jumps what
// can be jumped, slides into what can be tackled, and otherwise moves to the lane whose next
// danger is farthest. It plays through the input controller like a person would.
class RunBot {
public:
    // Distance ahead (runner's front to the element's back) at which each move is made.
    static constexpr double kJumpAt = 90;
    static constexpr double kSlideAt = 70;
    static constexpr double kLookAhead = 700;

    void act() {
        game::MainPlayer* runner = game::G::runner();
        if (!runner || runner->isDead || runner->shooting) return;
        game::BehaviourMainPlayer* behaviour = runner->mainBehaviour();
        if (!behaviour || !behaviour->inputEnabled) return;
        const int lane = behaviour->lane();
        auto here = danger(*runner, lane);
        if (!here || here->gap > kLookAhead) return;

        // Lanes: stay unless another lane is clearly better.
        if (!here->jumpable && !here->slidable) {
            if (moveToSafestLane(*runner, lane, here->gap)) return;
        }
        if (here->jumpable) {
            if (here->gap < kJumpAt && runner->y == 0) send(game::CInput::UP);
        } else if (here->slidable) {
            if (here->gap < kSlideAt && runner->state() != "tacle" && runner->y == 0) send(game::CInput::DOWN);
        } else if (here->gap < 200) {
            moveToSafestLane(*runner, lane, -1);
        }
    }

    int inputsSent = 0;

private:
    struct Danger {
        double gap;
        bool jumpable;
        bool slidable;
    };

    void send(game::RunnerCommand type) {
        ++inputsSent;
        game::G::cinput->triggerInput(type);
    }

    bool moveToSafestLane(const game::MainPlayer& runner, int lane, double currentGap) {
        int best = lane;
        double bestGap = currentGap < 0 ? 0 : currentGap;
        for (int candidate : {lane - 1, lane + 1}) {
            if (candidate < game::C::FIRST_LANE || candidate > game::C::LAST_LANE) continue;
            auto d = danger(runner, candidate);
            double gap = d ? (d->jumpable || d->slidable ? d->gap + 150 : d->gap) : 1e9;
            if (gap > bestGap + 100) {
                best = candidate;
                bestGap = gap;
            }
        }
        if (best == lane) return false;
        send(best < lane ? game::CInput::LEFT : game::CInput::RIGHT);
        return true;
    }

    // The nearest danger ahead in a lane.
    std::optional<Danger> danger(const game::MainPlayer& runner, int lane) const {
        std::optional<Danger> nearest;
        const double laneX = lane * 100.0;
        const double front = runner.z + game::MainPlayer::HITBOX.z + game::MainPlayer::HITBOX.depth;
        for (game::Element* e : game::G::map->elements()) {
            if (e == &runner || !e->hitbox) continue;
            const auto cls = e->elementClass();
            if (cls == game::ElementClass::Coin || cls == game::ElementClass::Bonus || cls == game::ElementClass::Goal)
                continue;
            const double left = e->x + e->hitbox->x, right = left + e->hitbox->width;
            if (right <= laneX - 6 || left >= laneX + 6) continue;
            const double gap = e->z + e->hitbox->z - front;
            if (gap + e->hitbox->depth < 0) continue;  // passed
            Danger d{gap, false, false};
            if (cls == game::ElementClass::Obstacle) {
                d.jumpable = static_cast<game::Obstacle*>(e)->type == "plot";
            } else if (cls == game::ElementClass::Stretcher) {
                d.slidable = std::abs(e->x - laneX) <= 80;
            } else {
                const std::string& s = static_cast<game::Player*>(e)->state();
                if (s.starts_with("fail")) continue;  // already down
                d.jumpable = s == "tacle" || s == "wounded";
                d.slidable = !d.jumpable && s != "wall";
            }
            if (!nearest || d.gap < nearest->gap) nearest = d;
        }
        return nearest;
    }
};

}
