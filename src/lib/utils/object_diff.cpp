// ObjectUtils::diff: the save delta the server client sends with every save.
//   diff(old, new)
//     ├─ old set, new unset      -> "--delete"
//     ├─ both lists / records    -> per key of old: diff(old[k], new[k]) when set;
//     │                             per key only new holds: new[k] whole; nothing -> no delta
//     └─ anything else           -> new when not loosely equal (a container against a
//                                   simple value always differs), else no delta
// Lists are described by index, as records keyed "0", "1", ...
#include <cmath>
#include <string>

#include "lib/log/log.hpp"
#include "lib/utils/detail/member_index.hpp"
#include "lib/utils/object_utils.hpp"

namespace lib {

namespace {

Logger& log() { return Log::use("ObjectUtils"); }

// NaN is written as null in the saved file, so for the delta it is null.
bool isSet(const Json* v) {
    if (!v || v->is_null()) return false;
    return !(v->is_number_float() && std::isnan(v->get<double>()));
}

bool isContainer(const Json& j) { return j.is_object() || j.is_array(); }

bool sameForDiff(const Json* a, const Json* b) {
    if (!isSet(a) || !isSet(b)) return !isSet(a) && !isSet(b);
    // A list or record that became a simple value (or the other way) is a change even when
    // their texts match ([] and 0, [1, 2] and "1,2"): the server would keep the old kind.
    if (isContainer(*a) != isContainer(*b)) return false;
    return ObjectUtils::looseEquals(*a, *b);
}

// A member of a list-like record or a list, by key text; null when absent.
const Json* memberOf(const Json& c, const std::string& key) {
    if (c.is_object()) {
        auto it = c.find(key);
        return it == c.end() ? nullptr : &*it;
    }
    if (c.is_array()) {
        if (key.empty() || (key.size() > 1 && key[0] == '0')) return nullptr;
        std::size_t i = 0;
        for (char ch : key) {
            if (ch < '0' || ch > '9' || i > c.size()) return nullptr;
            i = i * 10 + static_cast<std::size_t>(ch - '0');
        }
        return i < c.size() ? &c[i] : nullptr;
    }
    return nullptr;
}

class Differ {
public:
    std::optional<Json> diff(const Json* o1, const Json* o2, int depth) {
        if (isSet(o1) && !isSet(o2)) return Json(ObjectUtils::kDelete);
        if (o1 && o2 && bothContainers(*o1, *o2)) {
            if (depth >= ObjectUtils::kMaxDepth) {
                // Sending the new subtree whole keeps the server's copy right.
                log().error("diff: deeper than", ObjectUtils::kMaxDepth, "levels, member sent whole");
                return *o2;
            }
            Json delta;
            if (o1->is_array() && o2->is_array()) lists(*o1, *o2, delta, depth);
            else if (o1->is_object() && o2->is_object()) records(*o1, *o2, delta, depth);
            else mixed(*o1, *o2, delta, depth);
            if (delta.is_null()) return std::nullopt;
            return delta;
        }
        if (!sameForDiff(o1, o2)) return *o2;  // o2 is set here: unset against unset is the same
        return std::nullopt;
    }

private:
    static bool bothContainers(const Json& a, const Json& b) {
        return (ObjectUtils::isArrayLike(a) && ObjectUtils::isArrayLike(b)) || (a.is_object() && b.is_object());
    }

    // Appends to the delta: its keys come from one record (or are distinct indices), so no
    // lookup of an existing key is needed.
    static void store(Json& delta, const std::string& key, Json value) {
        if (delta.is_null()) delta = Json::object();
        static_cast<Json::object_t::Container&>(delta.get_ref<Json::object_t&>()).emplace_back(key, std::move(value));
    }

    void lists(const Json& o1, const Json& o2, Json& delta, int depth) {
        for (std::size_t i = 0; i < o1.size(); ++i) {
            const Json* n = i < o2.size() ? &o2[i] : nullptr;
            if (auto d = diff(&o1[i], n, depth + 1); d && isSet(&*d)) store(delta, std::to_string(i), std::move(*d));
        }
        for (std::size_t i = o1.size(); i < o2.size(); ++i)
            if (isSet(&o2[i])) store(delta, std::to_string(i), o2[i]);
    }

    void records(const Json& o1, const Json& o2, Json& delta, int depth) {
        const auto& oldMap = o1.get_ref<const Json::object_t&>();
        const auto& newMap = o2.get_ref<const Json::object_t&>();
        detail::MemberIndex newIndex(newMap);
        std::size_t i = 0;
        std::size_t found = 0;  // keys of new that old holds too
        for (const auto& [key, oldValue] : oldMap) {
            std::size_t pos = newIndex.find(key, i++);
            if (pos != detail::MemberIndex::npos) ++found;
            const Json* n = pos == detail::MemberIndex::npos ? nullptr : &newIndex.get(pos);
            if (auto d = diff(&oldValue, n, depth + 1); d && isSet(&*d)) store(delta, key, std::move(*d));
        }
        // Keys of old were all handled above, whatever their value; only new keys remain, and
        // none does when every key of new was found (the usual save: no key added).
        if (found == newMap.size()) return;
        detail::MemberIndex oldIndex(oldMap);
        i = 0;
        for (const auto& [key, newValue] : newMap) {
            if (isSet(&newValue) && oldIndex.find(key, i) == detail::MemberIndex::npos) store(delta, key, newValue);
            ++i;
        }
    }

    // A list against a record that has a "length" member: by key text on both sides.
    void mixed(const Json& o1, const Json& o2, Json& delta, int depth) {
        for (const auto& key : ObjectUtils::keys(o1)) {
            if (auto d = diff(memberOf(o1, key), memberOf(o2, key), depth + 1); d && isSet(&*d))
                store(delta, key, std::move(*d));
        }
        for (const auto& key : ObjectUtils::keys(o2)) {
            const Json* n = memberOf(o2, key);
            if (isSet(n) && !memberOf(o1, key)) store(delta, key, *n);
        }
    }
};

// Whether Differ would give a delta, without building it: stops at the first change.
class Changed {
public:
    bool differs(const Json* o1, const Json* o2, int depth) {
        if (isSet(o1) && !isSet(o2)) return true;
        if (o1 && o2 && bothContainers(*o1, *o2)) {
            if (depth >= ObjectUtils::kMaxDepth) return true;  // the delta sends it whole
            if (o1->is_array() && o2->is_array()) return lists(*o1, *o2, depth);
            if (o1->is_object() && o2->is_object()) return records(*o1, *o2, depth);
            return mixed(*o1, *o2, depth);
        }
        return !sameForDiff(o1, o2);
    }

private:
    static bool bothContainers(const Json& a, const Json& b) {
        return (ObjectUtils::isArrayLike(a) && ObjectUtils::isArrayLike(b)) || (a.is_object() && b.is_object());
    }

    bool lists(const Json& o1, const Json& o2, int depth) {
        for (std::size_t i = 0; i < o1.size(); ++i) {
            if (differs(&o1[i], i < o2.size() ? &o2[i] : nullptr, depth + 1)) return true;
        }
        for (std::size_t i = o1.size(); i < o2.size(); ++i)
            if (isSet(&o2[i])) return true;
        return false;
    }

    bool records(const Json& o1, const Json& o2, int depth) {
        const auto& oldMap = o1.get_ref<const Json::object_t&>();
        const auto& newMap = o2.get_ref<const Json::object_t&>();
        detail::MemberIndex newIndex(newMap);
        std::size_t i = 0;
        std::size_t found = 0;  // keys of new that old holds too
        for (const auto& [key, oldValue] : oldMap) {
            std::size_t pos = newIndex.find(key, i++);
            if (pos != detail::MemberIndex::npos) ++found;
            if (differs(&oldValue, pos == detail::MemberIndex::npos ? nullptr : &newIndex.get(pos), depth + 1))
                return true;
        }
        // Every key of new was found in old: no member of its own is left to add.
        if (found == newMap.size()) return false;
        detail::MemberIndex oldIndex(oldMap);
        i = 0;
        for (const auto& [key, newValue] : newMap) {
            if (isSet(&newValue) && oldIndex.find(key, i) == detail::MemberIndex::npos) return true;
            ++i;
        }
        return false;
    }

    bool mixed(const Json& o1, const Json& o2, int depth) {
        for (const auto& key : ObjectUtils::keys(o1)) {
            if (differs(memberOf(o1, key), memberOf(o2, key), depth + 1)) return true;
        }
        for (const auto& key : ObjectUtils::keys(o2)) {
            const Json* n = memberOf(o2, key);
            if (isSet(n) && !memberOf(o1, key)) return true;
        }
        return false;
    }
};

}

bool ObjectUtils::differs(const Json& oldValue, const Json& newValue) {
    return Changed().differs(&oldValue, &newValue, 0);
}

std::optional<Json> ObjectUtils::diff(const Json& oldValue, const Json& newValue) {
    return Differ().diff(&oldValue, &newValue, 0);
}

}
