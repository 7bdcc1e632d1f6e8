/*
 * Each update places the node through the base class, then poses the model at the animator's frame
 * if that frame changed.
 */
#include "game/view/map/v_animated_element.hpp"

#include "game/model/animation/animator.hpp"
#include "game/model/map/elements/element.hpp"
#include "platform/scene/scene_node.hpp"

namespace game {

void VAnimatedElement::update() {
    // m_posedFrame starts at -1, so a static view is still placed until its first pose.
    if (!isStaticAnimated() || m_posedFrame < 0) VElement::update();
    const Animator* anim = animator();
    if (!anim) return;
    const double frame = modelFrame(*anim);
    // Posing walks every animated node; a frame already shown is not posed again.
    if (frame == m_posedFrame) return;
    m_posedFrame = frame;
    pivot().poseAtFrame(frame);
}

const Animator* VAnimatedElement::animator() const { return m_element ? m_element->animation() : nullptr; }

double VAnimatedElement::modelFrame(const Animator& animator) const { return animator.frame(); }

}
