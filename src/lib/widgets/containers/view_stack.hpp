#pragma once
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "lib/promise/promise.hpp"
#include "lib/widgets/containers/container.hpp"

namespace platform {
class Animation;
class Timeline;
class TweenManager;
}

namespace lib {

// Holds views of which at most one is current and shown. Making a view current fades out
// every shown view, then (after the promise queue has run) fades in whichever view is current
// by then, so the last switch wins. Each change returns a promise that settles once its fades
// are over, with a view handle (viewOf) or null; a fade cut short by a later switch still
// settles its promise. Views are owned by the stack as children until disposed; a hidden
// view stays a child, invisible and untouchable. Fades run on the given tween manager.
class ViewStack : public Container {
public:
    explicit ViewStack(platform::TweenManager& tweens);
    ~ViewStack() override;

    // Takes a new view (ownership) or one already in the stack, and makes it current.
    Promise addView(std::unique_ptr<Container> view, bool resize = false);
    Promise addView(Container* view, bool resize = false);
    Promise removeView(Container* view, bool dispose = false);
    Promise removeAllViews();
    bool hasView(const Container* view) const;
    Container* current() const { return m_current; }
    const std::vector<Container*>& views() const { return m_views; }
    bool isResizable(const Container* view) const { return m_resizables.count(view) > 0; }

    void resize(float width, float height) override;
    void dispose() override;

    // The view a settled promise carries (null for none, or once it is gone).
    static Container* viewOf(const Value& value);

    unsigned paddingT = 0, paddingB = 0, paddingL = 0, paddingR = 0;

protected:
    Promise replaceView(Container* view);
    Promise showView(Container* view);
    Promise hideView(Container* view);
    Promise hideViews();
    void addChildView(Container* view);
    void removeChildView(Container* view);
    virtual void positionView(Container* view);
    virtual std::shared_ptr<platform::Animation> getShowAnimation(Container* view);
    virtual std::shared_ptr<platform::Animation> getHideAnimation(Container* view);

    platform::TweenManager& m_tweens;  // not owned

private:
    struct Fade {
        std::shared_ptr<platform::Timeline> timeline;
        Deferred deferred;
    };
    // Stops a running fade of the view, settling its promise with the view.
    void stopFade(Container* view);
    static Value viewValue(Container* view);
    bool isShown(const Container* view) const;

    std::vector<Container*> m_views;  // children of the stack
    std::set<const Container*> m_resizables;
    std::set<const Container*> m_disposables;
    std::map<const Container*, Fade> m_fades;
    Container* m_current = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
