/*
 * Builds the promise operations on one primitive, thenHandlers, which registers two handlers on
 * this promise's resolver and returns a new promise for their result. Deferred settles the same
 * resolver from the producer's side, and cancel from the consumer's. Handlers that only observe
 * must return the value or throw the reason again, or the outcome would stop there. Loggers belong
 * to the current event loop, so each loop has its own list and ids.
 */
#include "lib/promise/promise.hpp"

#include <algorithm>
#include <utility>

#include "lib/log/log.hpp"
#include "lib/promise/detail/resolver.hpp"
#include "platform/runtime/event_loop.hpp"

namespace lib {

using detail::Consequence;
using detail::Resolver;

namespace {

lib::Logger& promiseLog() {
    static lib::Logger& log = Log::use("Promise");
    return log;
}

struct LoggerEntry {
    Promise::LoggerId id;
    Promise::Logger logger;
};

// The registered loggers, kept by the current loop.
struct PromiseLoggers {
    std::vector<LoggerEntry> list;
    Promise::LoggerId lastId = 0;
};

PromiseLoggers& promiseLoggers() { return platform::EventLoop::current().attachments().get<PromiseLoggers>(); }

std::vector<LoggerEntry>& loggers() { return promiseLoggers().list; }

// Runs a completion callback of always() or log(): an error object it throws is raised
// again on a later tick and leaves the outcome alone; any other thrown value escapes and so
// rejects the derived promise.
template <class F>
void runPassThroughCallback(F&& callback) {
    try {
        callback();
    } catch (...) {
        Value thrown = detail::currentExceptionValue();
        if (!thrown.isError()) throw thrown;
        detail::rethrowLater(thrown);
    }
}

}

Promise Promise::thenHandlers(Handler onFulfilled, Handler onRejected) const {
    auto derived = std::make_shared<Resolver>();
    // Made before `derived` is moved into the registration, which leaves that pointer null.
    Promise promise(derived);
    m_resolver->addConsequence(Consequence{std::move(onFulfilled), std::move(onRejected), std::move(derived)});
    return promise;
}

Promise Promise::always(std::function<void()> onCompleted) const {
    // Shared by both handlers, so state inside the callback is not split between two copies.
    auto callback = std::make_shared<std::function<void()>>(std::move(onCompleted));
    auto run = [callback] {
        if (*callback) runPassThroughCallback(*callback);
    };
    return thenHandlers(
        [run](const Value& value) {
            run();
            return value;
        },
        [run](const Value& reason) -> Value {
            run();
            // Returning the reason instead would fulfil the derived promise with it.
            throw reason;
        });
}

Promise Promise::silent() const {
    return thenHandlers(
        [](const Value& value) {
            promiseLog().debug("silent: success", value);
            return Value();
        },
        [](const Value& reason) {
            promiseLog().debug("success: error", reason);
            return Value();
        });
}

void Promise::done() const {
    // The derived promise is dropped, so a throw from this handler would only reject a promise
    // nobody holds; the raise is put off to a later tick instead.
    thenHandlers({}, [](const Value& reason) {
        detail::rethrowLater(reason);
        return Value();
    });
}

void Promise::cancel(const Value& reason) const {
    if (m_resolver->completed()) return;
    // Settles the state shared by all copies of this handle. The work behind it is not stopped,
    // but a later resolve() from its Deferred is ignored.
    m_resolver->reject(Value(cancellationError(reason)));
}

Promise Promise::log(const std::string& category, const std::string& identifier) const {
    std::string id = identifier.empty() ? "Promise" : identifier;
    return thenHandlers(
        [category, id](const Value& value) {
            // The text is built inside the guard too, so an error object thrown there or by a
            // logger does not replace the outcome.
            runPassThroughCallback(
                [&] { Promise::log(category, LogLevel::DEBUG, id + " resolved with value: " + value.toString()); });
            return value;
        },
        [category, id](const Value& reason) -> Value {
            runPassThroughCallback(
                [&] { Promise::log(category, LogLevel::ERROR, id + " rejected with reason: " + reason.toString()); });
            throw reason;
        });
}

// A promise resolved with another promise still counts as pending until the queued adoption job
// has run.
bool Promise::isPending() const { return !m_resolver->completed(); }

bool Promise::isFulfilled() const {
    return m_resolver->completed() && m_resolver->completionAction() == detail::CompletionAction::Fulfill;
}

bool Promise::isRejected() const {
    return m_resolver->completed() && m_resolver->completionAction() == detail::CompletionAction::Reject;
}

// The reference points into the shared state and is valid only while something still holds that
// state.
const Value& Promise::result() const { return m_resolver->completionValue(); }

Promise::LoggerId Promise::registerLogger(Logger logger) {
    // Ids start at 1 and are not reused after a removal, so an old id cannot hit a newer logger of
    // the same loop.
    LoggerId id = ++promiseLoggers().lastId;
    loggers().push_back(LoggerEntry{id, std::move(logger)});
    return id;
}

void Promise::unregisterLogger(LoggerId id) {
    auto& list = loggers();
    list.erase(std::remove_if(list.begin(), list.end(), [id](const LoggerEntry& e) { return e.id == id; }), list.end());
}

void Promise::log(const std::string& category, int level, const std::string& message) {
    // A copy: a logger may register or unregister loggers while it runs.
    std::vector<LoggerEntry> current = loggers();
    // A logger removed during this round still gets the message, and one added waits for the next.
    // An exception from one ends the round.
    for (auto& entry : current) {
        if (entry.logger) entry.logger(category, level, message);
    }
}

Deferred::Deferred() : m_resolver(std::make_shared<Resolver>()) {}

// Each call gives a handle to the same resolver, which outlives the Deferred as long as a handle
// remains.
Promise Deferred::promise() const { return Promise(m_resolver); }

void Deferred::resolve(Value value) const { m_resolver->resolve(std::move(value)); }

void Deferred::reject(Value reason) const { m_resolver->reject(std::move(reason)); }

Error cancellationError(const Value& reason) { return Error{reason.toString(), "CancellationError"}; }

}
