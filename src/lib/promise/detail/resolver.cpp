#include "lib/promise/detail/resolver.hpp"

#include <exception>
#include <string>
#include <utility>

#include "lib/log/log.hpp"
#include "lib/promise/detail/callback_queue.hpp"

namespace lib::detail {

namespace {

Logger& resolverLog() {
    static Logger& log = Log::use("Resolver");
    return log;
}

// Completions reached from inside another completion (a registration without a handler
// settles its derived promise at once) are kept here and run depth first, so a long chain
// of pass-through registrations does not nest calls.
struct Frame {
    std::shared_ptr<Resolver> resolver;
    ConsequenceList consequences;
    std::size_t next = 0;
};

struct Propagation {
    bool active = false;
    std::vector<Frame> frames;
};

Propagation& propagation() {
    static Propagation* p = new Propagation();
    return *p;
}

// Dropping the head of a long pending chain would otherwise destroy it recursively.
struct Burial {
    bool active = false;
    std::vector<Consequence> consequences;
};

Burial& burial() {
    static Burial* b = new Burial();
    return *b;
}

}

const char* completionActionName(CompletionAction action) {
    return action == CompletionAction::Fulfill ? "fulfill" : "reject";
}

Resolver::~Resolver() {
    if (m_consequences.empty()) return;
    Burial& b = burial();
    for (std::size_t i = 0; i < m_consequences.size(); ++i) b.consequences.push_back(std::move(m_consequences[i]));
    if (b.active) return;
    b.active = true;
    while (!b.consequences.empty()) {
        // Destroying this one may bury more (through its derived resolver or its handlers).
        Consequence c = std::move(b.consequences.back());
        b.consequences.pop_back();
    }
    b.active = false;
}

void Resolver::resolve(Value value) {
    if (m_completed) return;
    if (!value.isPromise()) {
        complete(CompletionAction::Fulfill, std::move(value));
        return;
    }
    std::shared_ptr<Resolver> other = value.as<Promise>()->m_resolver;
    if (other.get() == this) {
        Value error(Error{"A Promise cannot be resolved with itself.", "TypeError"});
        resolverLog().error(error);
        complete(CompletionAction::Reject, std::move(error));
        return;
    }
    // Adoption: this resolver stays pending until `other` settles and a queued job passes
    // its outcome on; a direct settlement in between wins.
    try {
        other->addConsequence(Consequence{{}, {}, shared_from_this(), true});
    } catch (...) {
        Value error = currentExceptionValue();
        resolverLog().error("value.then:", error);
        reject(std::move(error));
    }
}

void Resolver::reject(Value reason) {
    if (m_completed) return;
    complete(CompletionAction::Reject, std::move(reason));
}

void Resolver::addConsequence(Consequence consequence) {
    if (!m_completed) {
        m_consequences.push(std::move(consequence));
        return;
    }
    trigger(shared_from_this(), consequence);
}

void Resolver::complete(CompletionAction action, Value value) {
    m_completionAction = action;
    m_completionValue = std::move(value);
    m_completed = true;
    if (m_consequences.empty()) return;

    ConsequenceList consequences = std::move(m_consequences);
    Propagation& p = propagation();
    std::shared_ptr<Resolver> self = shared_from_this();
    if (p.active) {
        p.frames.push_back(Frame{std::move(self), std::move(consequences)});
        return;
    }
    p.active = true;
    struct Reset {
        Propagation& p;
        ~Reset() {
            p.active = false;
            p.frames.clear();
        }
    } reset{p};
    for (std::size_t i = 0; i < consequences.size(); ++i) {
        trigger(self, consequences[i]);
        runPendingFrames();
    }
}

void Resolver::runPendingFrames() {
    Propagation& p = propagation();
    while (!p.frames.empty()) {
        Frame& top = p.frames.back();
        if (top.next == top.consequences.size()) {
            p.frames.pop_back();
            continue;
        }
        // Taken out before acting: acting may push frames and move `top`.
        Consequence c = std::move(top.consequences[top.next++]);
        std::shared_ptr<Resolver> r = top.resolver;
        r->trigger(r, c);
    }
}

void Resolver::trigger(const std::shared_ptr<Resolver>& self, Consequence& c) {
    if (c.adopts) {
        CallbackQueue::instance().enqueue(Callback{{}, self, std::move(c.resolver)});
        return;
    }
    bool fulfilled = m_completionAction == CompletionAction::Fulfill;
    Handler& handler = fulfilled ? c.onFulfilled : c.onRejected;
    if (handler) {
        CallbackQueue::instance().enqueue(Callback{std::move(handler), self, std::move(c.resolver)});
    } else if (fulfilled) {
        c.resolver->resolve(m_completionValue);
    } else {
        c.resolver->reject(m_completionValue);
    }
}

Value currentExceptionValue() { return exceptionValue(std::current_exception()); }

void rethrowLater(const Value& reason) {
    if (reason.isError()) {
        std::string text = reason.error().stackTrace() + "\nRethrown from:";
        nextTick([text = std::move(text)] { throw Value(text); });
    } else {
        nextTick([reason] { throw reason; });
    }
}

}
