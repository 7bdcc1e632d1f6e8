#pragma once
#include <map>
#include <string>

#include "game/view/map/v_element.hpp"

namespace game {

// An obstacle: a copy of the props model showing only the mesh of the obstacle's type.
class VObstacle final : public VElement {
public:
    static const std::map<std::string, std::string>& meshNames();
    VObstacle(ViewContext& context, const platform::scene::SceneNode& props);
    void setup(Element& element) override;
};

// Props that hover and spin over the pitch (tokens and power-ups): between 30 and 40 units
// above their element, turning by the tick's game seconds.
class VFloating : public VElement {
public:
    VFloating(ViewContext& context, std::unique_ptr<platform::scene::SceneNode> pivot, double rotatingSpeed);
    void setup(Element& element) override;
    void update() override;

protected:
    double m_floatingAngle = 0;  // radians
    double m_rotatingSpeed;
};

// A power-up: the mesh of its type from a copy of the props model, pulsing in size.
class VBonus final : public VFloating {
public:
    static const std::map<std::string, std::string>& meshNames();
    VBonus(ViewContext& context, const platform::scene::SceneNode& props);
    void setup(Element& element) override;
    void update() override;
};

// A token: a copy of the props model's coin node.
class VCoin final : public VFloating {
public:
    // Null when the props model has no coin node.
    static std::unique_ptr<VCoin> create(ViewContext& context, const platform::scene::SceneNode& props);
    VCoin(ViewContext& context, std::unique_ptr<platform::scene::SceneNode> coin);
};

}
