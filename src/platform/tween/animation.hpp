#pragma once
#include <functional>
#include <memory>

namespace platform {

class TweenManager;
namespace detail {
struct AnimationList;
}

// Common timing of tweens, delayed calls and timelines: a delay, then one or more passes of
// `durationSeconds()`, every second pass backwards when `yoyo` is set. Time is local: 0 is
// the moment the animation starts waiting for its delay. The owner moves it with setTime;
// the manager does so each frame, a timeline on behalf of its children.
//   setTime(t)
//     ├─ before the delay: nothing
//     ├─ first render: onStart
//     ├─ render(pass progress): subclass writes its values, then onUpdate
//     └─ end reached (once): onComplete
class Animation : public std::enable_shared_from_this<Animation> {
public:
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;
    virtual ~Animation() = default;

    double delaySeconds() const { return m_delaySeconds; }
    virtual double durationSeconds() const { return m_durationSeconds; }
    int repeatCount() const { return m_repeat; }  // extra passes; -1 repeats forever
    bool yoyo() const { return m_yoyo; }
    // Delay plus every pass; infinity while repeating forever.
    double totalSeconds() const;

    double time() const { return m_time; }
    void setTime(double seconds);

    bool isPaused() const { return m_paused; }
    bool isComplete() const { return m_complete; }
    bool isKilled() const { return m_killed; }
    // Started, not paused, not over: what "a running tween" means to callers.
    bool isActive() const;

    void pause() { m_paused = true; }
    // Continues from where it was paused; a finished animation stays finished.
    void resume();
    // Back to the start (or to the end of the delay), running; an animation that had
    // finished runs again.
    void restart(bool includeDelay = false);
    // Stops for good: no further render and no callback.
    void kill();

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

protected:
    Animation(double durationSeconds, double delaySeconds, int repeat, bool yoyo, bool paused);
    // Writes the state at `progress` (0..1) of the current pass, direction already applied;
    // `passSeconds` is the same position in seconds.
    virtual void render(double progress, double passSeconds) = 0;
    // False once the thing animated is gone: the animation then ends silently.
    virtual bool alive() const { return true; }
    // Restarting forgets what children or start values remember of the last run.
    virtual void onRestart() {}

private:
    friend class TweenManager;
    friend class Timeline;
    friend struct detail::AnimationList;

    double m_durationSeconds;
    double m_delaySeconds;
    int m_repeat;
    bool m_yoyo;
    bool m_paused;
    double m_time = 0;
    bool m_started = false;
    bool m_complete = false;
    bool m_killed = false;
    bool m_inTimeline = false;
    // The manager list driving this animation; weak so an animation may outlive its manager.
    std::weak_ptr<detail::AnimationList> m_list;
    bool m_registered = false;
};

}
