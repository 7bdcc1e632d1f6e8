#pragma once

namespace platform {

// Sockets served on the loop's own thread (the HTTP transport's): each turn gives them a
// non-blocking step, and a loop with nothing else to do sleeps on them, so a reply is read
// the moment it arrives with no thread in between.
class LoopIo {
public:
    virtual ~LoopIo() = default;
    // Moves every ready transfer on without blocking; loop thread.
    virtual void progress() = 0;
    // Whether anything is waiting on a socket (the loop then sleeps in wait()).
    virtual bool active() const = 0;
    // Sleeps until a socket is ready, wake() is called or `maxMs` passes; loop thread.
    virtual void wait(int maxMs) = 0;
    // Any thread: the current wait(), or the next one, returns at once.
    virtual void wake() = 0;
};

}
