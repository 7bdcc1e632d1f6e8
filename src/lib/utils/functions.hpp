#pragma once
#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "lib/utils/value.hpp"
#include "platform/runtime/event_loop.hpp"

namespace lib {

// Small function adapters shared by the promise code and its callers.
//   nextTick(f, args...)      f(args...) on the loop's next zero-delay tick, outside every handler
//   optionally<R>(f, args...) f with as many leading arguments as it declares (at least R)
//   spread(f[, scope])        a function of one ValueList that calls f with the entries

// Calls `callback` once, with `args`, on the next zero-delay tick of the current loop. It does
// not go through the promise callback queue; what it throws reaches the loop's uncaught-error
// hook.
template <class F, class... Args>
void nextTick(F&& callback, Args&&... args) {
    if constexpr (sizeof...(Args) == 0) {
        platform::EventLoop::current().callLater(std::function<void()>(std::forward<F>(callback)));
    } else {
        platform::EventLoop::current().callLater(
            [fn = std::decay_t<F>(std::forward<F>(callback)),
             params = std::make_tuple(std::decay_t<Args>(std::forward<Args>(args))...)]() mutable {
                std::apply(fn, params);
            });
    }
}

namespace detail {

template <class F, class Tuple, std::size_t... I>
constexpr bool invocableWithPrefix(std::index_sequence<I...>) {
    return std::is_invocable_v<F, std::tuple_element_t<I, Tuple>...>;
}

// The largest K in [Required, N] such that F accepts the first K of the arguments; -1 when none.
template <class F, class Tuple, std::size_t Required, std::size_t K>
constexpr long widestPrefix() {
    if constexpr (invocableWithPrefix<F, Tuple>(std::make_index_sequence<K>{})) {
        return static_cast<long>(K);
    } else if constexpr (K > Required) {
        return widestPrefix<F, Tuple, Required, K - 1>();
    } else {
        return -1;
    }
}

template <class F, class Tuple, std::size_t... I>
decltype(auto) callPrefix(F&& f, Tuple&& args, std::index_sequence<I...>) {
    return std::invoke(std::forward<F>(f), std::get<I>(std::forward<Tuple>(args))...);
}

// How many `const Value&` parameters F takes, tried from Max down to 0; -1 when none fits.
template <class F, std::size_t K>
constexpr long valueArity() {
    if constexpr ([]<std::size_t... I>(std::index_sequence<I...>) {
                      return std::is_invocable_v<F, decltype((void)I, std::declval<const Value&>())...>;
                  }(std::make_index_sequence<K>{})) {
        return static_cast<long>(K);
    } else if constexpr (K > 0) {
        return valueArity<F, K - 1>();
    } else {
        return -1;
    }
}

}

// Calls `f` with the first n of `args`, n being the most that `f` accepts, and returns its
// result. A handler written as `[] { ... }` is thus called with nothing whatever it is offered.
// `Required` is the fewest arguments to pass: a function that cannot take that many does not
// compile.
template <std::size_t Required = 0, class F, class... Args>
decltype(auto) optionally(F&& f, Args&&... args) {
    using Tuple = std::tuple<Args&&...>;
    constexpr long n = detail::widestPrefix<F, Tuple, Required, sizeof...(Args)>();
    static_assert(n >= 0, "optionally: the function accepts none of the leading argument lists");
    return detail::callPrefix(std::forward<F>(f), Tuple(std::forward<Args>(args)...),
                              std::make_index_sequence<static_cast<std::size_t>(n)>{});
}

// The largest number of entries spread() hands to one function.
inline constexpr std::size_t kMaxSpreadArguments = 8;

// A function of one list that calls `target` with the list's entries as separate arguments
// (as many as `target` declares; entries the list lacks are passed as absent values) and
// returns its result.
template <class F>
auto spread(F target) {
    using Fn = std::decay_t<F>;
    constexpr long n = detail::valueArity<Fn&, kMaxSpreadArguments>();
    static_assert(n >= 0, "spread: the target must take up to eight Values");
    return [fn = std::move(target)](const ValueList& list) mutable -> decltype(auto) {
        static const Value kAbsent;
        return [&]<std::size_t... I>(std::index_sequence<I...>)->decltype(auto) {
            return std::invoke(fn, (I < list.size() ? list[I] : kAbsent)...);
        }
        (std::make_index_sequence<static_cast<std::size_t>(n)>{});
    };
}

// The same, calling a member function on `scope` (not owned: it must outlive the function).
template <class C, class M>
auto spread(M C::*method, C* scope) {
    return spread([method, scope](const auto&... entries) -> decltype(std::invoke(method, scope, entries...)) {
        return std::invoke(method, scope, entries...);
    });
}

}
