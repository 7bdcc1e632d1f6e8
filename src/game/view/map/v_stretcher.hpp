#pragma once
#include <memory>

#include "game/view/map/v_player.hpp"

namespace game {

// Two bearers carrying a stretcher: this view is the back bearer (with the stretcher mesh),
// a second footballer view bound to the same element is the front one.
class VStretcher final : public VPlayer {
public:
    VStretcher(ViewContext& context, const platform::scene::SceneNode& model);
    ~VStretcher() override;

    void setup(Element& element) override;
    void update() override;
    void add() override;
    void remove() override;
    lib::Promise updateAppearance() override;
    VPlayer& frontBearer();

protected:
    double modelFrame(const Animator& animator) const override;

private:
    class Front;
    std::unique_ptr<Front> m_frontBearer;
};

}
