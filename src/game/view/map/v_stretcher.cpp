#include "game/view/map/v_stretcher.hpp"

#include <cmath>

#include "game/model/animation/animator.hpp"
#include "game/view/map/view_context.hpp"
#include "game/view/model_names.hpp"
#include "platform/scene/scene_node.hpp"

namespace game {
namespace {

// The stretcher element plays one range for both bearers, the back one's; the front bearer
// walks its own range, looping at its own speed, while the back one carries.
constexpr double kBackFirst = 592, kBackLast = 611;
constexpr double kFrontFirst = 611, kFrontLast = 629;
constexpr double kFrontSpeed = 0.2;
constexpr double kFramesPerSecond = 60;

}

// The front bearer: a plain footballer bound to the stretcher element, posed in its own range
// at its own pace (game time x 60 frames x 0.2) whenever the element plays the back range.
class VStretcher::Front final : public VPlayer {
public:
    Front(ViewContext& context, const platform::scene::SceneNode& model)
        : VPlayer(context, createModel3D(model)), m_context(context) {}

    void update() override {
        m_walked = std::fmod(m_walked + m_context.elapsed * kFramesPerSecond * kFrontSpeed, kFrontLast - kFrontFirst);
        VPlayer::update();
    }

protected:
    double modelFrame(const Animator& animator) const override {
        const double frame = animator.frame();
        if (frame < kBackFirst || frame > kBackLast) return frame;
        return kFrontFirst + m_walked;
    }

private:
    ViewContext& m_context;
    double m_walked = 0;  // frames into the front range
};

VStretcher::VStretcher(ViewContext& context, const platform::scene::SceneNode& model)
    : VPlayer(context, createModel3D(model), {"player_body", "3000", "Ears", "Shadow_Player", "Brancard"}),
      m_frontBearer(std::make_unique<Front>(context, model)) {}

VStretcher::~VStretcher() = default;

VPlayer& VStretcher::frontBearer() { return *m_frontBearer; }

void VStretcher::setup(Element& element) {
    VPlayer::setup(element);
    m_frontBearer->setup(element);
}

void VStretcher::update() {
    VPlayer::update();
    m_frontBearer->update();
}

void VStretcher::add() {
    VPlayer::add();
    m_frontBearer->add();
}

void VStretcher::remove() {
    VPlayer::remove();
    m_frontBearer->remove();
}

lib::Promise VStretcher::updateAppearance() {
    (void)m_frontBearer->updateAppearance();
    return VPlayer::updateAppearance();
}

double VStretcher::modelFrame(const Animator& animator) const { return animator.frame(); }

}
