#pragma once
#include <cassert>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "lib/utils/json.hpp"

namespace lib::detail {

// Finds the members of one JSON record by key. The ordered map behind lib::Json searches
// linearly, which made the save delta and the deep copy of a big profile quadratic. Two records
// written from the same model keep their keys in the same order, so the caller's position hint
// usually hits; on a miss a hash index of the whole record is built once.
// Holds positions, not pointers: members appended through append() stay findable.
class MemberIndex {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    explicit MemberIndex(Json::object_t& record) : m_record(record) {}
    // Lookups only: at() and append() must not be used on a record given as const.
    explicit MemberIndex(const Json::object_t& record)
        : m_record(const_cast<Json::object_t&>(record)), m_readOnly(true) {}

    std::size_t find(const std::string& key, std::size_t hint) {
        if (hint < m_record.size() && (m_record.begin() + hint)->first == key) return hint;
        if (m_record.size() <= kLinearLimit && !m_built) {
            for (std::size_t i = 0; i < m_record.size(); ++i)
                if ((m_record.begin() + i)->first == key) return i;
            return npos;
        }
        if (!m_built) {
            m_index.reserve(m_record.size());
            for (std::size_t i = 0; i < m_record.size(); ++i) m_index.emplace((m_record.begin() + i)->first, i);
            m_built = true;
        }
        auto it = m_index.find(key);
        return it == m_index.end() ? npos : it->second;
    }

    const Json& get(std::size_t pos) const { return (m_record.begin() + pos)->second; }
    Json& at(std::size_t pos) {
        assert(!m_readOnly && "MemberIndex::at on a record given as const");
        return (m_record.begin() + pos)->second;
    }

    // Appends a member known to be missing, without the map's own linear search.
    Json& append(const std::string& key, Json value) {
        assert(!m_readOnly && "MemberIndex::append on a record given as const");
        static_cast<Json::object_t::Container&>(m_record).emplace_back(key, std::move(value));
        if (m_built) m_index.emplace(key, m_record.size() - 1);
        return m_record.back().second;
    }

private:
    static constexpr std::size_t kLinearLimit = 8;

    Json::object_t& m_record;
    std::unordered_map<std::string, std::size_t> m_index;
    bool m_built = false;
    bool m_readOnly = false;
};

}
