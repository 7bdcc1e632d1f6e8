#pragma once
#include <cstdint>
#include <memory>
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
    std::vector<Consequence> m_consequences;
};

// What the exception being handled stands for as a promise reason: a thrown Value as
// itself, an Error as an error object, a std::exception as an Error of its what(), anything
// else as an Error. Call only inside a catch block.
Value currentExceptionValue();

// Raises `reason` again on the next tick, outside every handler, so it reaches the loop's
// uncaught-error hook: an error object as its stack trace + "\nRethrown from:", anything
// else unchanged.
void rethrowLater(const Value& reason);

}  // namespace lib::detail
