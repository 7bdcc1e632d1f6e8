#pragma once
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "lib/utils/value.hpp"

namespace lib {

// A record of values by key, in the order the keys were first set, that may hold objects
// (promises, errors, groups) where a Json record may not. Small by design: lookups scan.
class ValueRecord {
public:
    using Entry = std::pair<std::string, Value>;

    ValueRecord() = default;
    // A key given twice keeps its first place and its last value.
    ValueRecord(std::initializer_list<Entry> entries) {
        for (const auto& [key, value] : entries) set(key, value);
    }
    // The members of a Json record, as values.
    static ValueRecord fromJson(const Json& record) {
        ValueRecord out;
        if (record.is_object())
            for (const auto& [key, value] : record.items()) out.set(key, Value(value));
        return out;
    }

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    bool has(const std::string& key) const { return find(key) != nullptr; }

    // The value under `key`; absent when there is none.
    const Value& get(const std::string& key) const {
        const Entry* e = find(key);
        return e ? e->second : absent();
    }
    // The value at `index` in key order; absent past the end.
    const Value& at(std::size_t index) const { return index < m_entries.size() ? m_entries[index].second : absent(); }
    const std::string& keyAt(std::size_t index) const {
        static const std::string kNone;
        return index < m_entries.size() ? m_entries[index].first : kNone;
    }

    // Replaces the value of a present key, else appends the key.
    void set(const std::string& key, Value value) {
        if (Entry* e = find(key)) {
            e->second = std::move(value);
        } else {
            m_entries.emplace_back(key, std::move(value));
        }
    }
    // As set(), but a new key goes in at `position` (clamped to the end).
    void insert(std::size_t position, const std::string& key, Value value) {
        if (Entry* e = find(key)) {
            e->second = std::move(value);
            return;
        }
        position = std::min(position, m_entries.size());
        m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(position), Entry{key, std::move(value)});
    }

    // As insert(), for a key known to be absent: no lookup.
    void insertNew(std::size_t position, const std::string& key, Value value) {
        position = std::min(position, m_entries.size());
        m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(position), Entry{key, std::move(value)});
    }

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    static const Value& absent() {
        static const Value kAbsent;
        return kAbsent;
    }
    const Entry* find(const std::string& key) const {
        for (const auto& e : m_entries)
            if (e.first == key) return &e;
        return nullptr;
    }
    Entry* find(const std::string& key) { return const_cast<Entry*>(static_cast<const ValueRecord*>(this)->find(key)); }

    std::vector<Entry> m_entries;
};

}
