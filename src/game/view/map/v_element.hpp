#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/model/map/elements/element_view.hpp"

namespace platform::scene {
class SceneNode;
}

namespace game {

struct ViewContext;

// Base of every element's 3D view: binds one map element to one node (the pivot), made once
// when the view is made and reused through the element pools. add() puts the node in the
// scene, remove() takes it out; update() (the pitch view's update, once per tick) moves it to
// its element, z + G.worldZ. The view owns its node while it is out of the scene.
class VElement : public ElementView {
public:
    // `pivot` null gives an empty node.
    VElement(ViewContext& context, std::unique_ptr<platform::scene::SceneNode> pivot);
    ~VElement() override;

    void setup(Element& element) override;
    void update() override;
    void showComponents(const std::vector<std::string>& names) override { showComponents(names, true); }
    // Every direct child named in the list gets `visible`; one named with a leading "-" gets
    // the opposite; others are left alone.
    void showComponents(const std::vector<std::string>& names, bool visible);

    virtual void add();
    virtual void remove();

    Element* element() const { return m_element; }
    platform::scene::SceneNode& pivot() const { return *m_node; }
    bool inScene() const { return !m_owned; }
    bool visible() const { return m_visible; }
    // Shows or hides every direct child; the same value again touches nothing.
    virtual void setVisible(bool visible);

protected:
    // The flag alone, for views that switch their children themselves.
    void setVisibleFlag(bool visible) { m_visible = visible; }

    ViewContext& m_context;
    Element* m_element = nullptr;  // not owned

private:
    std::unique_ptr<platform::scene::SceneNode> m_owned;  // the node while out of the scene
    platform::scene::SceneNode* m_node;                   // always valid
    double m_angle = 0;                                   // element angle last applied
    bool m_visible = true;
};

}
