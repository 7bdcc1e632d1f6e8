#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "lib/utils/functions.hpp"
#include "lib/utils/value.hpp"

namespace lib {

namespace detail {
class Resolver;

// Calls `f` with as many of `args` as it declares; what it returns as a Value (none for void).
template <class F, class... A>
Value callForValue(F& f, A&&... args) {
    using R = decltype(optionally(f, std::forward<A>(args)...));
    if constexpr (std::is_void_v<R>) {
        optionally(f, std::forward<A>(args)...);
        return Value();
    } else {
        return Value(optionally(f, std::forward<A>(args)...));
    }
}
}

// A handler receives the value (or the reason) when it declares a parameter, and nothing
// when it declares none. What it returns settles the derived promise: nothing fulfils it with
// no value, a Promise is adopted, anything else fulfils it with that value. What it throws
// rejects the derived promise (a thrown Value as itself, a std::exception as an Error).
using Handler = std::function<Value(const Value&)>;

// A Handler from a callable of one Value or of nothing (nullptr gives no handler).
template <class F>
Handler makeHandler(F&& f) {
    using Fn = std::decay_t<F>;
    if constexpr (std::is_same_v<Fn, std::nullptr_t>) {
        return {};
    } else if constexpr (std::is_same_v<Fn, Handler>) {
        return std::forward<F>(f);
    } else {
        static_assert(std::is_invocable_v<Fn&, const Value&> || std::is_invocable_v<Fn&>,
                      "a handler takes one Value or nothing");
        return [fn = Fn(std::forward<F>(f))](const Value& v) mutable -> Value { return detail::callForValue(fn, v); };
    }
}

// The consumer side of one asynchronous result (Promises/A+): asset loads, server requests,
// purchases, dialogs. Handlers never run inside then(), resolve(), reject() or cancel():
// they run from the one callback queue of the process, drained on the event loop's
// zero-delay tick, in the order their jobs were queued (a job is queued when the promise
// settles, or at registration on a promise already settled). A registration without a
// handler for the outcome passes it to its derived promise at once.
// A Promise is a cheap handle made by a Deferred; copies refer to the same state.
// The timed operations (delay, timeout) run on EventLoop::current()'s timers.
class Promise {
public:
    template <class F = std::nullptr_t, class R = std::nullptr_t>
    Promise then(F&& onFulfilled = nullptr, R&& onRejected = nullptr) const {
        return thenHandlers(makeHandler(std::forward<F>(onFulfilled)), makeHandler(std::forward<R>(onRejected)));
    }
    template <class R>
    Promise otherwise(R&& onRejected) const {
        return thenHandlers({}, makeHandler(std::forward<R>(onRejected)));
    }
    template <class F>
    Promise success(F&& onSuccess) const {
        return thenHandlers(makeHandler(std::forward<F>(onSuccess)), {});
    }
    // The same handler for both outcomes; the derived promise is fulfilled with its result.
    template <class F>
    Promise after(F&& onAfter) const {
        Handler h = makeHandler(std::forward<F>(onAfter));
        return thenHandlers(h, h);
    }
    // Calls onCompleted() after either outcome and passes the outcome on unchanged.
    Promise always(std::function<void()> onCompleted) const;
    // Always fulfilled with no value: drops a rejection that needs no handling.
    Promise silent() const;
    // A rejection is raised again, outside every handler, as an uncaught error.
    void done() const;
    // Rejects this promise at once with a CancellationError if still pending.
    void cancel(const Value& reason = Value()) const;
    // Reports the outcome to the promise loggers and passes it on.
    Promise log(const std::string& category, const std::string& identifier = {}) const;

    Promise thenHandlers(Handler onFulfilled, Handler onRejected) const;

    // State, read by tests and by callers that must know without waiting.
    bool isPending() const;
    bool isFulfilled() const;
    bool isRejected() const;
    const Value& result() const;  // the value or the reason once settled; absent before

    bool operator==(const Promise& other) const { return m_resolver == other.m_resolver; }

    // ---- class-wide ----
    static Promise resolvedWith(Value value = Value());
    static Promise rejectedWith(Value reason);
    // A promise for any value: adapters first, else resolvedWith.
    static Promise when(Value value);
    static bool isThenable(const Value& value) { return value.isPromise(); }

    using Adapter = std::function<std::optional<Promise>(const Value&)>;
    using AdapterId = std::uint64_t;
    // Adapters and loggers are kept by the current event loop, as long as it lives.
    static AdapterId registerAdapter(Adapter adapter);
    static void unregisterAdapter(AdapterId id);

    // List operations: `list` is a ValueList (entries may be promises or plain values), a JSON
    // array, or a promise of either. Anything else throws std::invalid_argument at the call
    // ("Invalid parameter: expected an Array or Promise of an Array.").
    static Promise all(const Value& list);
    static Promise any(const Value& list);
    static Promise some(const Value& list, unsigned howMany);
    using MapFunction = std::function<Value(const Value& value, int index, const ValueList& results)>;
    static Promise map(const Value& list, MapFunction mapFunction);
    // A mapping function that declares fewer parameters gets only those.
    template <class F>
    requires(!std::is_convertible_v<F, MapFunction>) static Promise map(const Value& list, F mapFunction) {
        return map(list, MapFunction([fn = std::move(mapFunction)](const Value& v, int i, const ValueList& r) mutable {
                       return detail::callForValue(fn, v, i, r);
                   }));
    }
    using ReduceFunction =
        std::function<Value(const Value& accumulated, const Value& value, int index, const ValueList& list)>;
    // Without an initial value the first entry starts the reduction.
    static Promise reduce(const Value& list, ReduceFunction reduceFunction) {
        return reduceFrom(list, std::move(reduceFunction), nullptr);
    }
    static Promise reduce(const Value& list, ReduceFunction reduceFunction, const Value& initialValue) {
        return reduceFrom(list, std::move(reduceFunction), &initialValue);
    }
    template <class F, class... Initial>
    requires(!std::is_convertible_v<F, ReduceFunction> && sizeof...(Initial) <= 1) static Promise
        reduce(const Value& list, F reduceFunction, const Initial&... initialValue) {
        return reduce(list,
                      ReduceFunction([fn = std::move(reduceFunction)](const Value& a, const Value& v, int i,
                                                                      const ValueList& l) mutable {
                          return detail::callForValue(fn, a, v, i, l);
                      }),
                      Value(initialValue)...);
    }
    static Promise delay(const Value& promiseOrValue, double milliseconds);
    static Promise timeout(const Value& promiseOrValue, double milliseconds);

    // Promise loggers: (category, level, message). None is registered by the game.
    using Logger = std::function<void(const std::string& category, int level, const std::string& message)>;
    using LoggerId = std::uint64_t;
    static LoggerId registerLogger(Logger logger);
    static void unregisterLogger(LoggerId id);
    static void log(const std::string& category, int level, const std::string& message);

private:
    static Promise reduceFrom(const Value& list, ReduceFunction reduceFunction, const Value* initialValue);

    friend class detail::Resolver;
    friend class Deferred;
    friend class PromiseGroup;
    explicit Promise(std::shared_ptr<detail::Resolver> resolver) : m_resolver(std::move(resolver)) {}
    std::shared_ptr<detail::Resolver> m_resolver;
};

// The producer side: settle once with resolve() or reject(); later calls are ignored.
// (A deferred settled at creation is Promise::resolvedWith / Promise::rejectedWith.)
class Deferred {
public:
    Deferred();
    Promise promise() const;
    // Adopts a Promise value; any other value fulfils.
    void resolve(Value value = Value()) const;
    void reject(Value reason) const;

private:
    std::shared_ptr<detail::Resolver> m_resolver;
};

// The reason of a cancelled promise: an Error named "CancellationError" whose message is the
// cancellation reason as text.
Error cancellationError(const Value& reason);

// Levels handed to promise loggers (not the levels of Log).
struct LogLevel {
    static constexpr int DEBUG = 2;
    static constexpr int INFO = 4;
    static constexpr int WARN = 6;
    static constexpr int ERROR = 8;
    static constexpr int FATAL = 1000;
};

}
