/*
 * List helpers whose ordering follows JavaScript's loose comparison, while duplicate checks use
 * plain equality. Sorting moves the entries into a vector, merges them there by index and moves
 * them back. The member comparison is built from a less-than test followed by a loose-equality
 * test. Filtering and membership tests here also carry the header's variadic templates.
 */
#include "lib/utils/array_utils.hpp"

#include <algorithm>
#include <vector>

#include "lib/utils/object_utils.hpp"

namespace lib {

namespace {

// JavaScript's a < b: two texts by their characters, anything else as numbers.
bool jsLess(const Json* a, const Json* b) {
    // Two strings compare as text, so "10" is below "9". A missing value becomes NaN, which is
    // below nothing.
    if (a && b && a->is_string() && b->is_string())
        return a->get_ref<const std::string&>() < b->get_ref<const std::string&>();
    double x = a ? ObjectUtils::toNumber(*a) : std::nan("");
    double y = b ? ObjectUtils::toNumber(*b) : std::nan("");
    return x < y;
}

// A missing member equals another missing one or a JSON null, and nothing else.
bool jsLooseEquals(const Json* a, const Json* b) {
    if (!a || !b) return (!a || a->is_null()) && (!b || b->is_null());
    return ObjectUtils::looseEquals(*a, *b);
}

// Whatever is neither less nor equal counts as greater, so NaN against 1 gives 1 in both
// directions.
int threeWay(const Json* a, const Json* b) {
    if (jsLess(a, b)) return -1;
    if (jsLooseEquals(a, b)) return 0;
    return 1;
}

const Json* memberOf(const Json& record, const std::string& name) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(name);
    return it == record.end() ? nullptr : &*it;
}

// Merge sort on indices: never reads out of range, whatever the comparison answers.
void mergeSort(std::vector<Json>& items, const ArrayUtils::Compare& compare) {
    std::vector<Json> buffer(items.size());
    // Sorted runs double in length on each pass. Five items merge as 2+2+1, then 4+1, then 5; the
    // `min` calls cut short the last run.
    for (std::size_t width = 1; width < items.size(); width *= 2) {
        for (std::size_t lo = 0; lo < items.size(); lo += 2 * width) {
            std::size_t mid = std::min(lo + width, items.size());
            std::size_t hi = std::min(lo + 2 * width, items.size());
            std::size_t i = lo, j = mid, k = lo;
            // The right run goes first only when strictly smaller, so ties keep their order.
            while (i < mid && j < hi)
                buffer[k++] = std::move(compare(items[j], items[i]) < 0 ? items[j++] : items[i++]);
            while (i < mid) buffer[k++] = std::move(items[i++]);
            while (j < hi) buffer[k++] = std::move(items[j++]);
        }
        // The merged pass becomes the input of the next one, and the moved-from entries serve as
        // its buffer.
        items.swap(buffer);
    }
}

}

double ArrayUtils::sum(const Json& array) {
    double total = 0;
    if (array.is_array())
        for (const auto& e : array) total += ObjectUtils::toNumber(e);
    return total;
}

double ArrayUtils::mean(const Json& array) {
    if (!array.is_array() || array.empty()) return 0;
    return sum(array) / static_cast<double>(array.size());
}

void ArrayUtils::removeNull(Json& array) {
    if (!array.is_array()) return;
    Json kept = Json::array();
    for (auto& e : array)
        if (!e.is_null()) kept.push_back(std::move(e));
    array = std::move(kept);
}

void ArrayUtils::removeNull(ValueList& array) {
    std::erase_if(array, [](const Value& v) { return v.isNull(); });
}

ArrayUtils::Compare ArrayUtils::sortOn(const std::string& name, bool asc) {
    return [name, asc](const Json& a, const Json& b) {
        int r = threeWay(memberOf(a, name), memberOf(b, name));
        // Negating leaves 0 as it is, so equal records keep their original order when descending
        // too.
        return asc ? r : -r;
    };
}

int ArrayUtils::sortAscending(const Json& a, const Json& b) { return threeWay(&a, &b); }

void ArrayUtils::sort(Json& array, const Compare& compare) {
    if (!array.is_array() || array.size() < 2) return;
    std::vector<Json> items;
    items.reserve(array.size());
    // The entries leave `array` for the duration of the sort, so `compare` must not look at it.
    for (auto& e : array) items.push_back(std::move(e));
    mergeSort(items, compare);
    for (std::size_t i = 0; i < items.size(); ++i) array[i] = std::move(items[i]);
}

// Flattens one level only: [1] with [2, [3]] gives [1, 2, [3]]. A target that is not a list loses
// its old value.
void ArrayUtils::concatOne(Json& array, const Json& item) {
    if (!array.is_array()) array = Json::array();
    if (item.is_array()) {
        for (const auto& e : item) array.push_back(e);
    } else {
        array.push_back(item);
    }
}

// Checks against the growing result, so repeats within `list` are added once: [1] with [2, 2, 1]
// gives [1, 2].
void ArrayUtils::mergeOne(Json& array, const Json& list) {
    if (!list.is_array()) return;
    for (const auto& e : list)
        if (!occurs(array, e)) array.push_back(e);
}

ValueList& ArrayUtils::merge(ValueList& array, const ValueList& other) {
    for (const auto& e : other)
        if (std::find(array.begin(), array.end(), e) == array.end()) array.push_back(e);
    return array;
}

bool ArrayUtils::occurs(const Json& list, const Json& entry) {
    if (!list.is_array()) return false;
    return std::any_of(list.begin(), list.end(), [&](const Json& e) { return e == entry; });
}

Json ArrayUtils::filter(const Json& array, const std::function<bool(const Json&)>& keep) {
    Json out = Json::array();
    if (array.is_array())
        for (const auto& e : array)
            if (keep(e)) out.push_back(e);
    return out;
}

// Keeps one result per entry, so positions match those of `array`.
Json ArrayUtils::pluck(const Json& array, const std::string& attribute) {
    Json out = Json::array();
    if (!array.is_array()) return out;
    for (const auto& e : array) {
        const Json* m = memberOf(e, attribute);
        out.push_back(m ? *m : Json());
    }
    return out;
}

}
