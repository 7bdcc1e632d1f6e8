/*
 * Turns JSON text into a tree, or only checks it, by feeding nlohmann's streaming parser into a
 * handler that enforces the limits. Both read and check go through run(), which tests size and
 * UTF-8 before parsing starts. During the parse the handler keeps a stack of open arrays and
 * objects; each value asks slot() for its destination, and the first callback to return false ends
 * the parse. The depth and UTF-8 helpers at the end need no handler and keep no state.
 */
#include "platform/runtime/json_reader.hpp"

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Below this many members a linear scan finds a repeated key faster than a hash map.
constexpr std::size_t kLinearMembers = 16;

// One open array or object while the text is read.
struct Frame {
    Json* value = nullptr;  // null when only checking
    bool object = false;
    // For an object this counts keys as they arrive, repeats included, so it can exceed the number
    // of stored members.
    std::size_t count = 0;  // members or items so far
    // Key -> position, made once the object passes kLinearMembers.
    std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
};

// nlohmann's SAX interface: every callback returns false to stop the parse. With `m_build`
// false nothing is kept but the open frames.
class BoundedHandler {
public:
    BoundedHandler(const JsonLimits& limits, bool build) : m_limits(limits), m_build(build) {}

    bool null() { return place(Json(nullptr)); }
    bool boolean(bool v) { return place(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return place(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return place(Json(v)); }
    bool number_float(Json::number_float_t v, const std::string&) { return place(Json(v)); }
    bool string(std::string& v) {
        if (v.size() > m_limits.maxStringBytes) return refuse("a text is longer than the limit");
        // When only checking, the text is measured but not kept; the empty Json merely stands in
        // for a value.
        return place(m_build ? Json(std::move(v)) : Json());
    }
    bool binary(Json::binary_t&) { return refuse("binary values are not JSON"); }

    bool start_object(std::size_t) { return open(true, Json::object()); }
    bool start_array(std::size_t) { return open(false, Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string& k) {
        Frame& frame = m_frames.back();
        if (k.size() > m_limits.maxStringBytes) return refuse("a key is longer than the limit");
        if (++frame.count > m_limits.maxObjectMembers) return refuse("an object has more members than the limit");
        if (!m_build) return true;
        // Indexed as the plain vector it is; the map's operator[] takes keys.
        auto& members = static_cast<Json::object_t::Container&>(*frame.value->get_ptr<Json::object_t*>());
        // The size doubles as the mark for "not found": `at` stays equal to it unless the key is
        // already stored at a lower position.
        std::size_t at = members.size();
        if (frame.index) {
            // A new key is recorded at the position it is about to take; a known one leaves the
            // map alone and yields its earlier position.
            auto [it, fresh] = frame.index->try_emplace(k, at);
            at = it->second;
        } else {
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (members[i].first == k) {
                    at = i;
                    break;
                }
            }
        }
        if (at == members.size()) {
            // Appended as to a plain vector: the key is known to be new.
            members.emplace_back(k, nullptr);
            // The 17th member triggers the index, which then takes in all 17; later keys enter it
            // through try_emplace above.
            if (!frame.index && members.size() > kLinearMembers) {
                frame.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
                frame.index->reserve(members.size() * 2);
                for (std::size_t i = 0; i < members.size(); ++i) frame.index->emplace(members[i].first, i);
            }
        }
        // For a repeated key this is the old member, so {"a":1,"b":2,"a":3} ends as a=3, b=2. The
        // pointer holds until the next append to this object, and the key's value is placed before
        // that.
        m_member = &members[at].second;
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        if (m_error.empty()) m_error = "not valid JSON at byte " + std::to_string(position);
        return false;
    }

    const std::string& error() const { return m_error; }
    Json& root() { return m_root; }

private:
    bool refuse(const char* what) {
        if (m_error.empty()) m_error = what;
        return false;
    }

    // Where the next value goes: the root, the end of the open array, or the member whose
    // key came last. Returns null on a refusal.
    Json* slot() {
        if (m_frames.empty()) return &m_root;
        Frame& frame = m_frames.back();
        // Members were already counted in key(). The scratch value gives check-only runs a
        // non-null target, since null means refusal here.
        if (frame.object) return m_build ? m_member : &m_scratch;
        if (++frame.count > m_limits.maxArrayItems) {
            refuse("an array has more items than the limit");
            return nullptr;
        }
        if (!m_build) return &m_scratch;
        auto& items = *frame.value->get_ptr<Json::array_t*>();
        items.emplace_back();
        return &items.back();
    }

    bool place(Json&& v) {
        Json* target = slot();
        if (!target) return false;
        if (m_build) *target = std::move(v);
        return true;
    }

    bool open(bool object, Json&& empty) {
        // Tested before the new frame is pushed: with maxDepth 64, the 64th nested level opens and
        // the 65th is refused.
        if (static_cast<int>(m_frames.size()) >= m_limits.maxDepth) return refuse("values nest deeper than the limit");
        Json* target = slot();
        if (!target) return false;
        Frame frame;
        frame.object = object;
        if (m_build) {
            *target = std::move(empty);
            // Stays valid while the frame is open, because the parent container gains no element
            // until this child closes.
            frame.value = target;
        }
        m_frames.push_back(std::move(frame));
        return true;
    }

    bool close() {
        m_frames.pop_back();
        return true;
    }

    // Held by reference, so the limits must outlive the handler.
    const JsonLimits& m_limits;
    bool m_build;
    Json m_root;
    Json m_scratch;
    Json* m_member = nullptr;
    std::vector<Frame> m_frames;
    std::string m_error;
};

std::string run(std::string_view text, const JsonLimits& limits, BoundedHandler& handler) {
    if (text.size() > limits.maxBytes) {
        return "text of " + std::to_string(text.size()) + " bytes is over the limit of " +
               std::to_string(limits.maxBytes);
    }
    // A leading byte-order mark is skipped by nlohmann's lexer itself, as Json::parse does.
    if (!JsonReader::isUtf8(text)) return "text is not UTF-8";
    // The last two arguments demand that nothing follows the value and that comments are rejected.
    const bool ok = Json::sax_parse(text.begin(), text.end(), &handler, Json::input_format_t::json, true, false);
    if (ok) return {};
    return handler.error().empty() ? std::string("not valid JSON") : handler.error();
}

}

JsonRead JsonReader::read(std::string_view text, const JsonLimits& limits) {
    BoundedHandler handler(limits, true);
    JsonRead result;
    result.error = run(text, limits, handler);
    // On failure the partly built tree is dropped with the handler and the value stays null.
    if (result.ok()) result.value = std::move(handler.root());
    return result;
}

std::string JsonReader::check(std::string_view text, const JsonLimits& limits) {
    BoundedHandler handler(limits, false);
    return run(text, limits, handler);
}

std::string checkJsonText(std::string_view text, const JsonLimits& limits) { return JsonReader::check(text, limits); }

// Walks the tree with an explicit stack, so deep nesting can't exhaust the call stack. [[1],2]
// gives 2; with a stopAt of 3, a tree ten levels deep returns 4, meaning "more than 3" rather than
// the true depth.
int JsonReader::depthOf(const Json& value, int stopAt) {
    struct Open {
        const Json* value;
        int depth;
    };
    int deepest = 0;
    std::vector<Open> pending{{&value, 0}};
    while (!pending.empty()) {
        const Open top = pending.back();
        pending.pop_back();
        if (!top.value->is_structured()) continue;
        const int depth = top.depth + 1;
        if (depth > deepest) deepest = depth;
        if (deepest > stopAt) return deepest;
        for (const Json& child : *top.value) {
            // Scalars add no depth, so they are never pushed; the test at the top of the loop
            // matters only for a scalar root.
            if (child.is_structured()) pending.push_back({&child, depth});
        }
    }
    return deepest;
}

bool JsonReader::isUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the sequence's last byte, so a sequence cut off by the end of
        // the text is refused before it is read.
        if (i + extra >= s.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses code points that would fit a shorter form: C0 80 decodes to 0, below the
        // two-byte minimum of 0x80.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)) return false;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

}
