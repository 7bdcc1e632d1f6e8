// The class-wide side of Promise: making promises from values, the adapters, the list
// operations (all, some, any, map, reduce) and the timed ones (delay, timeout).
//
// Every list operation waits for its argument through when() and does its work in a handler
// of that promise, so nothing starts before the next drain of the callback queue; each
// entry goes through when() too, so a plain value counts as a fulfilled promise.
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

#include "lib/promise/promise.hpp"
#include "platform/runtime/event_loop.hpp"

namespace lib {

namespace {

constexpr const char* kInvalidList = "Invalid parameter: expected an Array or Promise of an Array.";
constexpr const char* kInvalidFunction = "Invalid parameter: expected a function.";
constexpr const char* kTooFew = "Too few Promises were resolved.";
constexpr const char* kNoneResolved = "No Promises were resolved.";
constexpr const char* kTimedOut = "Promise timed out.";

struct AdapterEntry {
    Promise::AdapterId id;
    Promise::Adapter adapter;
};

// The registered adapters, kept by the current loop.
struct PromiseAdapters {
    std::vector<AdapterEntry> list;
    Promise::AdapterId lastId = 0;
};

PromiseAdapters& promiseAdapters() { return platform::EventLoop::current().attachments().get<PromiseAdapters>(); }

std::vector<AdapterEntry>& adapters() { return promiseAdapters().list; }

void requireList(const Value& list) {
    if (!list.isList() && !Promise::isThenable(list)) throw std::invalid_argument(kInvalidList);
}

// A timer length the loop can order: NaN and negative lengths count as 0.
double timerMs(double milliseconds) { return std::isnan(milliseconds) ? 0.0 : std::max(milliseconds, 0.0); }

// Waits for `list` and hands its entries to `process`; what process returns (a promise or a
// value) settles the returned promise. A promise that delivers something other than a list
// rejects with the same text the call would have thrown.
template <class F>
Promise withEntries(const Value& list, F process) {
    return Promise::when(list).then([process = std::move(process)](const Value& delivered) mutable -> Value {
        if (!delivered.isList()) throw Value(Error{kInvalidList});
        return process(delivered.toList());
    });
}

// One result per entry, in entry order, shared by the handlers of all the entries: fulfilled
// with the list once every entry has its result, rejected with the first failure.
struct Gathering : std::enable_shared_from_this<Gathering> {
    ValueList results;
    std::size_t remaining = 0;
    Deferred deferred;

    static std::shared_ptr<Gathering> of(std::size_t count) {
        auto gathering = std::make_shared<Gathering>();
        gathering->results.resize(count);
        gathering->remaining = count;
        if (count == 0) gathering->deferred.resolve(Value::list({}));
        return gathering;
    }

    // What `entry` delivers goes at `index`; its failure rejects the whole list.
    void putAt(std::size_t index, const Promise& entry) {
        entry.thenHandlers(
            [self = shared_from_this(), index](const Value& value) {
                self->results[index] = value;
                if (--self->remaining == 0) self->deferred.resolve(Value::list(std::move(self->results)));
                return Value();
            },
            [self = shared_from_this()](const Value& reason) {
                self->deferred.reject(reason);
                return Value();
            });
    }
};

}

Promise Promise::resolvedWith(Value value) {
    Deferred deferred;
    deferred.resolve(std::move(value));
    return deferred.promise();
}

Promise Promise::rejectedWith(Value reason) {
    Deferred deferred;
    deferred.reject(std::move(reason));
    return deferred.promise();
}

Promise Promise::when(Value value) {
    if (!adapters().empty()) {
        std::vector<AdapterEntry> current = adapters();  // an adapter may unregister itself
        for (auto& entry : current) {
            if (!entry.adapter) continue;
            if (std::optional<Promise> adapted = entry.adapter(value)) return *adapted;
        }
    }
    return resolvedWith(std::move(value));
}

Promise::AdapterId Promise::registerAdapter(Adapter adapter) {
    AdapterId id = ++promiseAdapters().lastId;
    adapters().push_back(AdapterEntry{id, std::move(adapter)});
    return id;
}

void Promise::unregisterAdapter(AdapterId id) {
    auto& list = adapters();
    list.erase(std::remove_if(list.begin(), list.end(), [id](const AdapterEntry& e) { return e.id == id; }),
               list.end());
}

Promise Promise::all(const Value& list) {
    requireList(list);
    return withEntries(list, [](ValueList entries) -> Value {
        auto gathering = Gathering::of(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) gathering->putAt(i, when(std::move(entries[i])));
        return gathering->deferred.promise();
    });
}

Promise Promise::some(const Value& list, unsigned howMany) {
    requireList(list);
    return withEntries(list, [howMany](ValueList entries) -> Value {
        // Asking for no fulfilment at all is answered at once with an empty list.
        if (howMany == 0) return resolvedWith(Value::list({}));
        if (entries.size() < howMany) return rejectedWith(Value(Error{kTooFew}));
        struct State {
            ValueList values;
            std::size_t toResolve;
            std::size_t toReject;
            Deferred deferred;
        };
        auto state = std::make_shared<State>();
        state->toResolve = howMany;
        state->toReject = entries.size() - howMany + 1;  // past this, howMany can no longer come
        for (auto& entry : entries) {
            when(std::move(entry))
                .thenHandlers(
                    [state](const Value& value) {
                        if (state->toResolve == 0) return Value();
                        state->values.push_back(value);
                        if (--state->toResolve == 0) state->deferred.resolve(Value::list(std::move(state->values)));
                        return Value();
                    },
                    [state](const Value&) {
                        if (state->toReject == 0) return Value();
                        if (--state->toReject == 0) state->deferred.reject(Value(Error{kTooFew}));
                        return Value();
                    });
        }
        return state->deferred.promise();
    });
}

Promise Promise::any(const Value& list) {
    return some(list, 1).thenHandlers(
        [](const Value& values) {
            auto entries = values.as<ValueList>();
            return entries && !entries->empty() ? entries->front() : Value();
        },
        [](const Value& reason) -> Value {
            if (reason.isError() && reason.error().message == kTooFew) throw Value(Error{kNoneResolved});
            throw reason;
        });
}

Promise Promise::map(const Value& list, MapFunction mapFunction) {
    requireList(list);
    if (!mapFunction) throw std::invalid_argument(kInvalidFunction);
    auto fn = std::make_shared<MapFunction>(std::move(mapFunction));
    return withEntries(list, [fn](ValueList entries) -> Value {
        auto gathering = Gathering::of(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // The map function sees the results gathered so far.
            gathering->putAt(i, when(std::move(entries[i]))
                                    .thenHandlers(
                                        [fn, gathering, i](const Value& value) {
                                            return (*fn)(value, static_cast<int>(i), gathering->results);
                                        },
                                        {}));
        }
        return gathering->deferred.promise();
    });
}

Promise Promise::reduceFrom(const Value& list, ReduceFunction reduceFunction, const Value* initialValue) {
    requireList(list);
    if (!reduceFunction) throw std::invalid_argument(kInvalidFunction);
    auto fn = std::make_shared<ReduceFunction>(std::move(reduceFunction));
    bool hasInitial = initialValue != nullptr;
    Value initial = hasInitial ? *initialValue : Value();
    return withEntries(list, [fn, hasInitial, initial](ValueList entries) -> Value {
        auto array = std::make_shared<const ValueList>(std::move(entries));
        Value accumulator;
        std::size_t start = 0;
        if (hasInitial) {
            accumulator = initial;
        } else if (array->empty()) {
            return Value(nullptr);
        } else {
            accumulator = array->front();
            start = 1;
        }
        // The whole chain is built now; each step waits for the previous step and its entry.
        for (std::size_t i = start; i < array->size(); ++i) {
            accumulator = all(Value::list({accumulator, (*array)[i]}))
                              .thenHandlers(
                                  [fn, i, array](const Value& pair) {
                                      const ValueList& both = *pair.as<ValueList>();
                                      return (*fn)(both[0], both[1], static_cast<int>(i), *array);
                                  },
                                  {});
        }
        return accumulator;
    });
}

Promise Promise::delay(const Value& promiseOrValue, double milliseconds) {
    Deferred deferred;
    // Resolved only when the timer fires: a rejection cannot arrive before the delay.
    platform::EventLoop::current().setTimeout(timerMs(milliseconds),
                                              [deferred, promiseOrValue] { deferred.resolve(promiseOrValue); });
    return deferred.promise();
}

Promise Promise::timeout(const Value& promiseOrValue, double milliseconds) {
    Deferred deferred;
    // The timer stays set when the value settles first; its late rejection is ignored.
    platform::EventLoop::current().setTimeout(timerMs(milliseconds),
                                              [deferred] { deferred.reject(Value(Error{kTimedOut})); });
    deferred.resolve(promiseOrValue);
    return deferred.promise();
}

}
