#pragma once
#include <span>

#include "game/view/map/v_element.hpp"

namespace game {

class Animator;

// A view whose model plays named frame ranges. The element's animator (advanced by the map
// controller) decides the range and frame; each update this view only poses its copy of the
// model at that frame, so what is drawn is what the run simulated, with or without a GPU.
class VAnimatedElement : public VElement {
public:
    using VElement::VElement;

    void update() override;
    // True while the range holds the model in place and only the bones move (the shot at
    // goal): the node is then not moved to its element.
    virtual bool isStaticAnimated() const { return false; }
    // The frame the model was last posed at.
    double posedFrame() const { return m_posedFrame; }

protected:
    // The animator to follow: the element's own by default.
    virtual const Animator* animator() const;
    // The frame on the model's timeline for the animator's state.
    virtual double modelFrame(const Animator& animator) const;

private:
    double m_posedFrame = -1;
};

}
