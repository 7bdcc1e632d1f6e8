#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "lib/promise/promise.hpp"

namespace lib::detail {

// How a promise settled ("fulfill" or "reject").
enum class CompletionAction : std::uint8_t { Fulfill, Reject };
const char* completionActionName(CompletionAction action);

// One registration made by then(): the two handlers (either may be empty) and the resolver
// of the derived promise. An adoption is a registration whose resolver is the adopting one:
// it has no handlers and settles that resolver from a queued job.
struct Consequence {
    Handler onFulfilled;
    Handler onRejected;
    std::shared_ptr<Resolver> resolver;
    bool adopts = false;
};

// Registrations in order. The first is kept inline: most promises get exactly one, and a
// chain of then() then costs no list allocation per link.
class ConsequenceList {
public:
    ConsequenceList() = default;
    ConsequenceList(ConsequenceList&& other) noexcept { *this = std::move(other); }
    ConsequenceList& operator=(ConsequenceList&& other) noexcept {
        m_first = std::move(other.m_first);
        m_hasFirst = std::exchange(other.m_hasFirst, false);
        m_more = std::move(other.m_more);
        other.m_more.clear();
        return *this;
    }

    bool empty() const { return !m_hasFirst; }
    std::size_t size() const { return m_hasFirst ? 1 + m_more.size() : 0; }
    Consequence& operator[](std::size_t i) { return i == 0 ? m_first : m_more[i - 1]; }
    void push(Consequence c) {
        if (!m_hasFirst) {
            m_first = std::move(c);
            m_hasFirst = true;
        } else {
            m_more.push_back(std::move(c));
        }
    }

private:
    Consequence m_first;
    bool m_hasFirst = false;
    std::vector<Consequence> m_more;
};

// The state of one promise. Always owned by shared_ptr: by its promises, by the derived
// promises' registrations upstream and by queued jobs. Touched only from the loop thread.
//
//   resolve(v) ── v is this promise ──> reject(TypeError)
//              ├─ v is a promise ─────> adopt: register on it, settle from a queued job
//              └─ otherwise ──────────> complete(Fulfill, v)
//   complete() ── each consequence in order: a handler for the outcome is queued;
//                 without one the derived resolver settles now (depth first, no recursion)
class Resolver : public std::enable_shared_from_this<Resolver> {
public:
    Resolver() = default;
    Resolver(const Resolver&) = delete;
    Resolver& operator=(const Resolver&) = delete;
    ~Resolver();

    Promise promise() { return Promise(shared_from_this()); }

    bool completed() const { return m_completed; }
    CompletionAction completionAction() const { return m_completionAction; }
    const Value& completionValue() const { return m_completionValue; }

    void resolve(Value value);
    void reject(Value reason);
    // Registers a consequence; on a completed resolver it is triggered at once.
    void addConsequence(Consequence consequence);

private:
    void complete(CompletionAction action, Value value);
    // Acts on one consequence with this resolver's outcome; `self` is this resolver.
    void trigger(const std::shared_ptr<Resolver>& self, Consequence& consequence);
    static void runPendingFrames();

    bool m_completed = false;
    CompletionAction m_completionAction = CompletionAction::Fulfill;
    Value m_completionValue;
    ConsequenceList m_consequences;
};

// What the exception being handled stands for as a promise reason: a thrown Value as
// itself, an Error as an error object, a std::exception as an Error of its what(), anything
// else as an Error. Call only inside a catch block.
Value currentExceptionValue();

// Raises `reason` again on the next tick, outside every handler, so it reaches the loop's
// uncaught-error hook: an error object as its stack trace + "\nRethrown from:", anything
// else unchanged.
void rethrowLater(const Value& reason);

}
