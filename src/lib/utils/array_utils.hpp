#pragma once
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "lib/utils/json.hpp"
#include "lib/utils/math_utils.hpp"
#include "lib/utils/value.hpp"

namespace lib {

// Operations on lists: JSON lists (configuration, server replies) and, where the entries may
// be objects, ValueLists. "Present" and "occurs" use strict equality: a simple value by kind
// and value (1 and "1" differ, NaN matches nothing), a JSON list or record by its contents,
// an object in a ValueList by identity.
class ArrayUtils {
public:
    // A three-way comparison: below 0 when a goes first, 0 when equal, above 0 otherwise.
    using Compare = std::function<int(const Json& a, const Json& b)>;

    // Entries converted to numbers as JavaScript does, then added; 0 for a null list.
    static double sum(const Json& array);
    // The sum over the count; 0 for a null or empty list.
    static double mean(const Json& array);

    // Removes null entries in place, keeping the order. A ValueList keeps its absent entries.
    static void removeNull(Json& array);
    static void removeNull(ValueList& array);

    // Compares two records by their member `name`: -1 when a's is below b's, 0 when they are
    // loosely equal, 1 otherwise (so a missing or NaN member compares as greater); the signs
    // turned when `asc` is false.
    static Compare sortOn(const std::string& name, bool asc = true);
    // The same comparison of two values.
    static int sortAscending(const Json& a, const Json& b);
    // Stable sort by a three-way comparison. Safe with comparisons that are not a strict order
    // (NaN members make sortOn one): entries then land in some order, nothing breaks.
    static void sort(Json& array, const Compare& compare);

    // Appends each item in place; an item that is a list has its entries appended.
    template <class... Items>
    requires(std::is_same_v<Items, Json>&&...) static Json& concat(Json& array, const Items&... items) {
        (concatOne(array, items), ...);
        return array;
    }
    // Appends each entry of the further lists not already present; non-lists are skipped,
    // a null first list becomes a new one.
    template <class... Lists>
    requires(std::is_same_v<Lists, Json>&&...) static Json& merge(Json& array, const Lists&... lists) {
        if (!array.is_array()) array = Json::array();
        (mergeOne(array, lists), ...);
        return array;
    }
    static ValueList& merge(ValueList& array, const ValueList& other);
    // A new list of the entries of `array` found in none of the further lists.
    template <class... Lists>
    requires(std::is_same_v<Lists, Json>&&...) static Json diff(const Json& array, const Lists&... lists) {
        return filter(array, [&](const Json& e) { return !(occurs(lists, e) || ...); });
    }
    // A new list of the entries of `array` found in every further list (non-lists skipped).
    template <class... Lists>
    requires(std::is_same_v<Lists, Json>&&...) static Json intersect(const Json& array, const Lists&... lists) {
        return filter(array, [&](const Json& e) { return ((!lists.is_array() || occurs(lists, e)) && ...); });
    }

    // Fisher-Yates in place: for i from the last index down to 1, swap i with
    // floor(random() * (i + 1)). `random` gives a uniform real in [0, 1); by default the
    // runtime's source. Works on Json lists, ValueLists and std::vectors.
    template <class List>
    static void shuffle(List& array, const std::function<double()>& random = {}) {
        const std::size_t n = array.size();
        for (std::size_t i = n; i-- > 1;) {
            double r = random ? random() : MathUtils::random();
            auto j = static_cast<std::size_t>(std::floor(r * static_cast<double>(i + 1)));
            if (!(r >= 0) || j > i) j = r > 0 ? i : 0;  // a source outside [0, 1) stays in range
            using std::swap;
            swap(array[i], array[j]);
        }
    }

    // A new list of each entry's member `attribute`; null for a null entry or a missing member.
    static Json pluck(const Json& array, const std::string& attribute);

private:
    static void concatOne(Json& array, const Json& item);
    static void mergeOne(Json& array, const Json& list);
    static bool occurs(const Json& list, const Json& entry);
    static Json filter(const Json& array, const std::function<bool(const Json&)>& keep);
};

}
