#include "lib/minigames/saved_data_patch.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "lib/utils/object_utils.hpp"

namespace lib {

namespace {

bool isDelete(const Json& v) { return v.is_string() && v.get_ref<const std::string&>() == ObjectUtils::kDelete; }

bool indexOf(const std::string& key, std::size_t& index) {
    if (key.empty() || key.size() > 9 || (key.size() > 1 && key[0] == '0')) return false;
    index = 0;
    for (char ch : key) {
        if (ch < '0' || ch > '9') return false;
        index = index * 10 + static_cast<std::size_t>(ch - '0');
    }
    return true;
}

void applyMember(Json& slot, const Json& change, int depth);

void applyInto(Json& target, const Json& patch, int depth) {
    if (target.is_array()) {
        std::vector<std::size_t> removed;
        for (const auto& [key, change] : patch.items()) {
            std::size_t i = 0;
            if (!indexOf(key, i)) continue;
            if (isDelete(change)) {
                removed.push_back(i);
                continue;
            }
            if (i >= target.size()) target.insert(target.end(), i + 1 - target.size(), Json(nullptr));
            applyMember(target[i], change, depth);
        }
        // A list only shrinks from its end; later indices go first so earlier ones stay put.
        std::sort(removed.rbegin(), removed.rend());
        for (std::size_t i : removed) {
            if (i < target.size()) target.erase(target.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
    for (const auto& [key, change] : patch.items()) {
        if (isDelete(change)) {
            target.erase(key);
            continue;
        }
        applyMember(target[key], change, depth);
    }
}

void applyMember(Json& slot, const Json& change, int depth) {
    // A record in a difference describes the changes of a record or list already there;
    // anything else (or a record over a simple value) is the new value whole.
    if (change.is_object() && (slot.is_object() || slot.is_array()) && depth < ObjectUtils::kMaxDepth) {
        applyInto(slot, change, depth + 1);
    } else {
        slot = change;
    }
}

}

void applyDataPatch(Json& target, const Json& patch) {
    if (!patch.is_object()) return;
    if (!target.is_object() && !target.is_array()) target = Json::object();
    applyInto(target, patch, 0);
}

}
