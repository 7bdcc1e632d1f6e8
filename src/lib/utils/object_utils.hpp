#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "lib/utils/json.hpp"
#include "lib/utils/value.hpp"

namespace lib {

// Operations on the dynamic values the game passes around: configuration, saved data,
// server replies, event records. Two of them are protocol and storage decisions:
//   extend  merges configuration files and presets, and makes the deep copies that the
//           local stores and typed records keep;
//   diff    is the delta of the saved data that the server client sends with every save,
//           members that went away marked "--delete".
// Absent (undefined) is a missing key here; null is Json null. Walks stop at kMaxDepth
// levels with a logged error, so a hostile or broken tree cannot overflow the stack.
class ObjectUtils {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr const char* kDelete = "--delete";

    // The dynamic class of an object; the world model keys its element pools by it.
    template <class T>
    static std::type_index getClass(const T& o) {
        return std::type_index(typeid(o));
    }

    static bool isPlainObject(const Json& o) { return o.is_object(); }
    static bool isPlainObject(const Value& o) { return o.isJson() && o.json().is_object(); }
    // A list, or a record with a member of its own named "length".
    static bool isArrayLike(const Json& o);
    static bool isArrayLike(const Value& o);
    // True for list types: std::vector of any element type, ValueList included.
    template <class C>
    static constexpr bool isArrayLikeClass() {
        return IsVector<std::remove_cv_t<C>>::value;
    }
    // The element types the typed-JSON reader fills value by value.
    static bool isBasicType(std::type_index type);

    // Enumerable keys: a record's keys in order, a list's indices as text, nothing otherwise.
    static std::size_t length(const Json& obj);
    static std::vector<std::string> keys(const Json& obj);
    static std::vector<Json> values(const Json& obj);
    static bool isEmpty(const Json& obj) { return length(obj) == 0; }

    // Merges the sources into the target, key by key and index by index; with `deep`, lists
    // and records are merged level by level (so extend(true, Json::object(), x) is the deep
    // copy), otherwise each member is replaced whole. A null target becomes a new record.
    // At least one source is required (checked at compile time). A source must not live
    // inside the target (growing the target would move it): copy such a member first.
    template <class... Sources>
    requires(sizeof...(Sources) >= 1 && (std::is_same_v<Sources, Json> &&
                                         ...)) static Json& extend(bool deep, Json& target, const Sources&... sources) {
        const Json* list[] = {&sources...};
        return extendAll(deep, target, std::vector<const Json*>(std::begin(list), std::end(list)));
    }
    template <class... Sources>
    requires(sizeof...(Sources) >= 1 && (std::is_same_v<Sources, Json> && ...)) static Json
        extend(bool deep, Json&& target, const Sources&... sources) {
        Json& merged = extend(deep, target, sources...);
        return std::move(merged);
    }
    // The same with a run-time list; an empty list throws std::invalid_argument
    // "ObjectUtils.extend: invalid arguments".
    static Json& extendAll(bool deep, Json& target, const std::vector<const Json*>& sources);

    // The delta from `oldValue` to `newValue`; nothing when nothing changed. NaN counts as
    // null here: the saved file writes NaN as null, so an untouched NaN field is no change.
    static std::optional<Json> diff(const Json& oldValue, const Json& newValue);
    // Whether diff() gives a delta, stopping at the first change and building nothing: the
    // check a save makes before it decides who stores the account.
    static bool differs(const Json& oldValue, const Json& newValue);

    // JavaScript's loose equality (==) on JSON values: 1, "1" and true are equal, null equals
    // only null, a list or record against a simple value compares through its text form, and
    // two lists or records are equal only when they are the same object.
    static bool looseEquals(const Json& a, const Json& b);
    // JavaScript's number conversion: texts are trimmed and parsed ("" is 0, junk is NaN),
    // true is 1, null is 0, lists go through their text, records are NaN.
    static double toNumber(const Json& value);
    // The ordinary text of a value ("null", numbers as JavaScript writes them, lists joined).
    static std::string toText(const Json& value);

    // Debugging dump: indent + desc + ": " + text, then each member one tab further in.
    static std::string toIndentedString(const Json& instance, const std::string& desc = "",
                                        const std::string& indent = "");

private:
    template <class C>
    struct IsVector : std::false_type {};
    template <class E, class A>
    struct IsVector<std::vector<E, A>> : std::true_type {};
};

}
