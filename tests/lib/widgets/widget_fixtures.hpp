#pragma once
#include <memory>

#include "lib/widgets/containers/container.hpp"
#include "platform/display/display_fixtures.hpp"
#include "platform/display/quad.hpp"
#include "platform/display/stage.hpp"
#include "platform/tween/tween_manager.hpp"
#include "support/manual_loop.hpp"

namespace testing_support {

// A stage of 640 × 960 with the test fonts, a tween manager driven by hand and a manual loop
// for the promise queue.
struct WidgetWorld {
    ManualLoop loop;
    std::shared_ptr<platform::FontRegistry> fonts = testFonts();
    platform::Stage stage{640, 960, fonts};
    platform::TweenManager tweens;

    // One frame: tweens, then the stage's enter-frame, then the promise queue.
    void frame(double seconds) {
        tweens.advance(seconds);
        stage.advanceTime(seconds);
        loop.drain();
    }
    void frames(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i) frame(seconds);
    }
    void tap(platform::Point p) {
        stage.touchBegan(1, p);
        stage.touchEnded(1, p);
    }
    // A drag in `steps` equal steps from `from` by `by`.
    void drag(platform::Point from, platform::Point by, int steps) {
        stage.touchBegan(1, from);
        platform::Point p = from;
        for (int i = 0; i < steps; ++i) {
            p = {p.x + by.x / static_cast<float>(steps), p.y + by.y / static_cast<float>(steps)};
            stage.touchMoved(1, p);
        }
        stage.touchEnded(1, p);
    }
};

// A container whose measured size is a solid quad of `w` × `h`.
inline std::unique_ptr<lib::Container> box(float w, float h) {
    auto c = std::make_unique<lib::Container>();
    c->addChild(std::make_unique<platform::Quad>(w, h));
    return c;
}

}
