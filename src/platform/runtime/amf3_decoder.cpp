#include "platform/runtime/amf3_decoder.hpp"

#include <algorithm>
#include <bit>
#include <deque>
#include <unordered_map>
#include <vector>

// Index of this file
//   [SECTION] Markers and table entries
//   [SECTION] What a decoded value costs
//   [SECTION] Reader: bytes, U29, doubles, UTF-8
//   [SECTION] Reader: strings and the string table
//   [SECTION] Reader: values by marker
//   [SECTION] Reader: references into the object table
//   [SECTION] Reader: arrays
//   [SECTION] Reader: objects and traits
//   [SECTION] Entry points
//
// The three reference tables (strings, traits, objects) hold no copies: strings and byte
// arrays are views of the input, and arrays and objects are pointers to the containers
// already placed in the result tree. A Json keeps its array or object on the heap and its
// move is noexcept, so moving the Json into its parent (or a growing std::vector<Json>)
// leaves that pointer valid. Two things must never happen to a decoded value before the
// decode ends: being destroyed (a member replaced by a later one of the same name is
// parked in m_retired) or being copied and freed by a growing ordered_map (see Members).

namespace platform {

namespace {

// [SECTION] Markers and table entries

enum Marker : std::uint8_t {
    kUndefined = 0x00,
    kNull = 0x01,
    kFalse = 0x02,
    kTrue = 0x03,
    kInteger = 0x04,
    kDouble = 0x05,
    kString = 0x06,
    kXmlDoc = 0x07,
    kDate = 0x08,
    kArray = 0x09,
    kObject = 0x0A,
    kXml = 0x0B,
    kByteArray = 0x0C,
    kVectorInt = 0x0D,
    kVectorUint = 0x0E,
    kVectorDouble = 0x0F,
    kVectorObject = 0x10,
    kDictionary = 0x11,
};

// [SECTION] What a decoded value costs
//
// The output budget counts the heap the decode really takes, at its peak: the value's own
// slot, every block it owns as the allocator hands it out (rounded up, with its header), and
// what the decode keeps beside the tree (reference tables, the members' scratch buffers, the
// growth slack of vectors). Counting a little more than the result keeps is fine; counting
// less is how a reply of references can stand for far more memory than the cap says.

// A heap block as glibc's allocator gives it: the request and an 8-byte header, rounded up to
// 16, at least 32. Other allocators are within a few bytes of it.
constexpr std::size_t heapBlock(std::size_t bytes) {
    if (bytes == 0) return 0;
    const std::size_t rounded = (bytes + 8 + 15) & ~std::size_t(15);
    return rounded < 32 ? 32 : rounded;
}

// Texts of up to 15 bytes sit inside the string object (libstdc++'s small-string buffer).
constexpr std::size_t textBlock(std::size_t length) { return length > 15 ? heapBlock(length + 1) : 0; }

// Every value: its slot in the parent (or the result).
constexpr std::size_t kValueCost = sizeof(Json);
// A text value: the slot, the string object on the heap and its characters.
constexpr std::size_t stringCost(std::size_t length) {
    return kValueCost + heapBlock(sizeof(std::string)) + textBlock(length);
}
// An array or object: the slot and the container object on the heap (its buffer is charged
// by the items or members).
constexpr std::size_t kContainerCost = kValueCost + heapBlock(sizeof(Json::object_t)) + 16;
// One member of an object, beside its value's slot: the rest of its pair in the final object
// and the key's characters. The scratch buffers that gather members are charged as they grow
// (Members::nextCost), once per depth, since every object at that depth reuses them.
constexpr std::size_t memberCost(std::size_t keyLength) {
    return sizeof(std::pair<const std::string, Json>) - sizeof(Json) + textBlock(keyLength);
}
// A node of a wide object's key index and its share of the buckets.
constexpr std::size_t kIndexEntryCost = heapBlock(sizeof(std::pair<std::string_view, std::size_t>) + 16) + 16;
// A byte array: the slot, the binary object on the heap and its bytes.
constexpr std::size_t bytesCost(std::size_t length) {
    return kValueCost + heapBlock(sizeof(Json::binary_t)) + heapBlock(length);
}
// Below this many members a linear scan finds duplicates faster than a hash map.
constexpr std::size_t kLinearMembers = 16;

struct ObjectEntry {
    enum class Kind { Pending, Date, Bytes, Array, Object };
    Kind kind = Kind::Pending;
    double date = 0;
    std::string_view bytes;
    const Json::array_t* array = nullptr;
    const Json::object_t* object = nullptr;
    std::size_t cost = 0;  // output budget charged when it was decoded
    int height = 0;        // levels of nesting it adds where it is placed
};

struct Traits {
    std::vector<std::string_view> sealed;
    bool dynamic = false;
};

// What a read value adds to its parent.
struct ReadInfo {
    int height = 0;
    bool undefined = false;
};

// Gathers the members of a decoded object; a repeated name replaces the earlier value in
// place, as the sender's runtime would. The members wait in a plain vector: an ordered_map
// copies its (const-keyed) pairs when its buffer grows, which would free containers the
// object table points at, so the map is only filled once, into a buffer of the final size.
struct MemberScratch {
    std::vector<std::pair<std::string, Json>> items;
    std::vector<std::string_view> keys;
};

class Members {
public:
    // `scratch` is reused by every object at the same depth, so buffers are allocated once.
    Members(MemberScratch& scratch, std::vector<Json>& retired)
        : m_items(scratch.items), m_keys(scratch.keys), m_retired(retired) {
        m_items.clear();
        m_keys.clear();
    }

    // `key` must be a view of the input. With `remember` false the key is only looked up
    // (the dense entries of a mixed array, which come after every named key).
    void set(std::string_view key, Json&& value, bool remember = true) {
        if (Json* existing = find(key)) {
            m_retired.push_back(std::move(*existing));
            *existing = std::move(value);
            return;
        }
        m_items.emplace_back(std::string(key), std::move(value));
        if (!remember) return;
        // Remembered keys are a prefix of the members, so positions match.
        m_keys.push_back(key);
        if (!m_index.empty()) {
            m_index.emplace(key, m_keys.size() - 1);
        } else if (m_keys.size() >= kLinearMembers) {
            for (std::size_t i = 0; i < m_keys.size(); ++i) m_index.emplace(m_keys[i], i);
        }
    }

    void moveInto(Json& out) {
        out = Json::object();
        auto& object = *out.get_ptr<Json::object_t*>();
        object.reserve(m_items.size());
        for (auto& [key, value] : m_items) object.Container::emplace_back(std::move(key), std::move(value));
        m_items.clear();
    }

    // What the next set() may allocate: a doubled scratch buffer, the key index (all of it
    // when the object first passes the linear scan).
    std::size_t nextCost() const {
        std::size_t cost = 0;
        if (m_items.size() == m_items.capacity()) {
            cost += heapBlock(std::max<std::size_t>(1, 2 * m_items.capacity()) * sizeof(m_items[0]));
        }
        if (m_keys.size() == m_keys.capacity()) {
            cost += heapBlock(std::max<std::size_t>(1, 2 * m_keys.capacity()) * sizeof(std::string_view));
        }
        if (!m_index.empty()) {
            cost += kIndexEntryCost;
        } else if (m_keys.size() + 1 >= kLinearMembers) {
            cost += (m_keys.size() + 1) * kIndexEntryCost;
        }
        return cost;
    }

private:
    Json* find(std::string_view key) {
        if (m_index.empty()) {
            for (std::size_t i = 0; i < m_keys.size(); ++i) {
                if (m_keys[i] == key) return &m_items[i].second;
            }
            return nullptr;
        }
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_items[it->second].second;
    }

    std::vector<std::pair<std::string, Json>>& m_items;
    std::vector<std::string_view>& m_keys;
    std::vector<Json>& m_retired;
    std::unordered_map<std::string_view, std::size_t> m_index;
};

class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, const Amf3Limits& limits)
        : m_data(bytes.data()), m_size(bytes.size()), m_limits(limits) {}

    bool readTop(Json& out) {
        ReadInfo info;
        if (!readValue(out, 0, info)) return false;
        if (m_pos != m_size) return fail("bytes left over after the value");
        return true;
    }

    const std::string& error() const { return m_error; }
    std::size_t output() const { return m_output; }

private:
    // [SECTION] Reader: bytes, U29, doubles, UTF-8

    bool fail(const char* what) {
        if (m_error.empty()) m_error = std::string(what) + " at byte " + std::to_string(m_pos);
        return false;
    }

    std::size_t remaining() const { return m_size - m_pos; }

    bool charge(std::size_t cost) {
        if (cost > m_limits.maxOutputBytes - m_output) {
            return fail("reply expands beyond the size limit");
        }
        m_output += cost;
        return true;
    }

    // A slot in the object table, which doubles as it grows.
    bool chargeTableEntry() { return charge(2 * sizeof(ObjectEntry)); }

    bool readByte(std::uint8_t& b) {
        if (m_pos >= m_size) return fail("truncated reply");
        b = m_data[m_pos++];
        return true;
    }

    // 1 to 4 bytes: seven bits per byte with a continuation bit, all eight in the fourth.
    bool readU29(std::uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b = 0;
            if (!readByte(b)) return false;
            if (i == 3) {
                value = (value << 8) | b;
                return true;
            }
            value = (value << 7) | (b & 0x7Fu);
            if (!(b & 0x80u)) return true;
        }
        return true;
    }

    bool readDouble(double& value) {
        if (remaining() < 8) return fail("truncated reply");
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | m_data[m_pos++];
        value = std::bit_cast<double>(bits);
        return true;
    }

    static bool validUtf8(std::string_view text) {
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        const auto* end = p + text.size();
        while (p < end) {
            unsigned char c = *p;
            if (c < 0x80) {
                ++p;
                continue;
            }
            int extra = 0;
            std::uint32_t code = 0;
            if (c >= 0xC2 && c <= 0xDF) {
                extra = 1;
                code = c & 0x1Fu;
            } else if (c >= 0xE0 && c <= 0xEF) {
                extra = 2;
                code = c & 0x0Fu;
            } else if (c >= 0xF0 && c <= 0xF4) {
                extra = 3;
                code = c & 0x07u;
            } else {
                return false;
            }
            if (end - p <= extra) return false;
            for (int i = 1; i <= extra; ++i) {
                if ((p[i] & 0xC0u) != 0x80u) return false;
                code = (code << 6) | (p[i] & 0x3Fu);
            }
            // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
            if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || (code >= 0xD800 && code <= 0xDFFF) ||
                code > 0x10FFFF) {
                return false;
            }
            p += extra + 1;
        }
        return true;
    }

    // [SECTION] Reader: strings and the string table

    // UTF-8-vr: a reference into the string table, or a length and the bytes. The empty
    // string is never put in the table.
    bool readStringView(std::string_view& text) {
        std::uint32_t header = 0;
        if (!readU29(header)) return false;
        if (!(header & 1u)) {
            std::uint32_t index = header >> 1;
            if (index >= m_strings.size()) return fail("string reference out of range");
            text = m_strings[index];
            return true;
        }
        std::size_t length = header >> 1;
        if (length > remaining()) return fail("string longer than the reply");
        text = std::string_view(reinterpret_cast<const char*>(m_data + m_pos), length);
        if (!validUtf8(text)) return fail("text is not valid UTF-8");
        m_pos += length;
        if (length > 0) {
            if (!charge(2 * sizeof(std::string_view))) return false;
            m_strings.push_back(text);
        }
        return true;
    }

    // [SECTION] Reader: values by marker

    bool readValue(Json& out, int depth, ReadInfo& info) {
        std::uint8_t marker = 0;
        if (!readByte(marker)) return false;
        info = {};
        switch (marker) {
            case kUndefined:
                info.undefined = true;
                out = nullptr;
                return charge(kValueCost);
            case kNull: out = nullptr; return charge(kValueCost);
            case kFalse:
            case kTrue: out = marker == kTrue; return charge(kValueCost);
            case kInteger: {
                std::uint32_t raw = 0;
                if (!readU29(raw)) return false;
                // 29-bit two's complement.
                std::int32_t value =
                    (raw & 0x10000000u) ? static_cast<std::int32_t>(raw) - 0x20000000 : static_cast<std::int32_t>(raw);
                out = value;
                return charge(kValueCost);
            }
            case kDouble: {
                double value = 0;
                if (!readDouble(value)) return false;
                out = value;
                return charge(kValueCost);
            }
            case kString: {
                std::string_view text;
                if (!readStringView(text)) return false;
                if (!charge(stringCost(text.size()))) return false;
                out = std::string(text);
                return true;
            }
            case kDate: return readDate(out, depth, info);
            case kArray: return readArray(out, depth, info);
            case kObject: return readObject(out, depth, info);
            case kByteArray: return readByteArray(out, depth, info);
            case kXmlDoc:
            case kXml: --m_pos; return fail("XML values are not accepted");
            case kVectorInt:
            case kVectorUint:
            case kVectorDouble:
            case kVectorObject: --m_pos; return fail("vector values are not accepted");
            case kDictionary: --m_pos; return fail("dictionary values are not accepted");
            default: --m_pos; return fail("unknown type marker");
        }
    }

    bool readDate(Json& out, int depth, ReadInfo& info) {
        std::uint32_t header = 0;
        if (!readU29(header)) return false;
        if (!(header & 1u)) return readReference(header >> 1, out, depth, info);
        double ms = 0;
        if (!readDouble(ms)) return false;
        ObjectEntry entry;
        entry.kind = ObjectEntry::Kind::Date;
        entry.date = ms;
        entry.cost = kValueCost;
        if (!chargeTableEntry()) return false;
        m_objects.push_back(entry);
        out = ms;
        return charge(kValueCost);
    }

    bool readByteArray(Json& out, int depth, ReadInfo& info) {
        std::uint32_t header = 0;
        if (!readU29(header)) return false;
        if (!(header & 1u)) return readReference(header >> 1, out, depth, info);
        std::size_t length = header >> 1;
        if (length > remaining()) return fail("byte array longer than the reply");
        ObjectEntry entry;
        entry.kind = ObjectEntry::Kind::Bytes;
        entry.bytes = std::string_view(reinterpret_cast<const char*>(m_data + m_pos), length);
        entry.cost = bytesCost(length);
        if (!chargeTableEntry()) return false;
        m_objects.push_back(entry);
        if (!charge(entry.cost)) return false;
        out = Json::binary(Json::binary_t::container_type(m_data + m_pos, m_data + m_pos + length));
        m_pos += length;
        return true;
    }

    // [SECTION] Reader: references into the object table

    bool readReference(std::uint32_t index, Json& out, int depth, ReadInfo& info) {
        if (index >= m_objects.size()) return fail("object reference out of range");
        const ObjectEntry& entry = m_objects[index];
        if (entry.kind == ObjectEntry::Kind::Pending) {
            return fail("object refers to itself or to an enclosing value");
        }
        if (depth + entry.height > m_limits.maxDepth) return fail("values nested too deeply");
        if (!charge(entry.cost)) return false;
        switch (entry.kind) {
            case ObjectEntry::Kind::Date: out = entry.date; break;
            case ObjectEntry::Kind::Bytes:
                out = Json::binary(Json::binary_t::container_type(entry.bytes.begin(), entry.bytes.end()));
                break;
            case ObjectEntry::Kind::Array: out = Json(*entry.array); break;
            case ObjectEntry::Kind::Object: out = Json(*entry.object); break;
            case ObjectEntry::Kind::Pending: break;
        }
        info.height = entry.height;
        return true;
    }

    MemberScratch& scratch(int depth) {
        while (m_scratch.size() <= static_cast<std::size_t>(depth)) m_scratch.emplace_back();
        return m_scratch[static_cast<std::size_t>(depth)];
    }

    // Places a new container's table slot; its contents may refer to earlier slots only.
    bool openContainer(int depth, std::size_t& slot) {
        if (depth + 1 > m_limits.maxDepth) return fail("values nested too deeply");
        if (!chargeTableEntry()) return false;
        slot = m_objects.size();
        m_objects.emplace_back();
        return true;
    }

    void closeContainer(std::size_t slot, const Json& value, std::size_t costBefore, int height) {
        ObjectEntry& entry = m_objects[slot];
        if (value.is_array()) {
            entry.kind = ObjectEntry::Kind::Array;
            entry.array = value.get_ptr<const Json::array_t*>();
        } else {
            entry.kind = ObjectEntry::Kind::Object;
            entry.object = value.get_ptr<const Json::object_t*>();
        }
        entry.cost = m_output - costBefore;
        entry.height = height;
    }

    // [SECTION] Reader: arrays

    // The named part comes first on the wire, then the dense part.
    bool readArray(Json& out, int depth, ReadInfo& info) {
        std::uint32_t header = 0;
        if (!readU29(header)) return false;
        if (!(header & 1u)) return readReference(header >> 1, out, depth, info);
        std::size_t dense = header >> 1;
        // Each entry takes at least one byte.
        if (dense > remaining()) return fail("array longer than the reply");
        std::size_t slot = 0;
        if (!openContainer(depth, slot)) return false;
        std::size_t costBefore = m_output;
        if (!charge(kContainerCost)) return false;
        int childHeight = 0;

        std::string_view key;
        if (!readStringView(key)) return false;
        if (key.empty()) {
            // The whole buffer is taken at once, so it is paid for first.
            if (!charge(heapBlock(dense * sizeof(Json)))) return false;
            out = Json::array();
            auto& items = *out.get_ptr<Json::array_t*>();
            items.reserve(dense);
            for (std::size_t i = 0; i < dense; ++i) {
                Json item;
                ReadInfo child;
                if (!readValue(item, depth + 1, child)) return false;
                childHeight = std::max(childHeight, child.height);
                items.push_back(std::move(item));
            }
        } else {
            Members members(scratch(depth), m_retired);
            while (!key.empty()) {
                Json item;
                ReadInfo child;
                if (!readValue(item, depth + 1, child)) return false;
                childHeight = std::max(childHeight, child.height);
                if (!child.undefined) {
                    if (!charge(memberCost(key.size()) + members.nextCost())) return false;
                    members.set(key, std::move(item));
                }
                if (!readStringView(key)) return false;
            }
            for (std::size_t i = 0; i < dense; ++i) {
                Json item;
                ReadInfo child;
                if (!readValue(item, depth + 1, child)) return false;
                childHeight = std::max(childHeight, child.height);
                std::string index = std::to_string(i);
                if (!charge(memberCost(index.size()) + members.nextCost())) return false;
                members.set(index, std::move(item), false);
            }
            members.moveInto(out);
        }
        info.height = childHeight + 1;
        closeContainer(slot, out, costBefore, info.height);
        return true;
    }

    // [SECTION] Reader: objects and traits

    // U29O: bit 0 clear = object reference; bit 1 clear = traits reference; bit 2 set =
    // externalizable; bit 3 = dynamic; the rest counts the sealed member names.
    bool readTraits(std::uint32_t header, std::size_t& traitsIndex) {
        if (!(header & 2u)) {
            traitsIndex = header >> 2;
            if (traitsIndex >= m_traits.size()) return fail("traits reference out of range");
            return true;
        }
        if (header & 4u) return fail("externalizable objects are not accepted");
        Traits traits;
        traits.dynamic = (header & 8u) != 0;
        std::size_t sealedCount = header >> 4;
        std::string_view className;  // dropped: replies are read as plain records
        if (!readStringView(className)) return false;
        if (sealedCount > remaining()) return fail("object longer than the reply");
        if (!charge(2 * sizeof(Traits) + heapBlock(sealedCount * sizeof(std::string_view)))) return false;
        traits.sealed.reserve(sealedCount);
        for (std::size_t i = 0; i < sealedCount; ++i) {
            std::string_view name;
            if (!readStringView(name)) return false;
            traits.sealed.push_back(name);
        }
        traitsIndex = m_traits.size();
        m_traits.push_back(std::move(traits));
        return true;
    }

    bool readObject(Json& out, int depth, ReadInfo& info) {
        std::uint32_t header = 0;
        if (!readU29(header)) return false;
        if (!(header & 1u)) return readReference(header >> 1, out, depth, info);
        std::size_t traitsIndex = 0;
        if (!readTraits(header, traitsIndex)) return false;
        std::size_t slot = 0;
        if (!openContainer(depth, slot)) return false;
        std::size_t costBefore = m_output;
        if (!charge(kContainerCost)) return false;
        int childHeight = 0;

        Members members(scratch(depth), m_retired);
        // Nested objects may add traits while the members are read, so the table is
        // indexed afresh each time rather than held by reference.
        std::size_t sealedCount = m_traits[traitsIndex].sealed.size();
        if (sealedCount > remaining()) return fail("object longer than the reply");
        for (std::size_t i = 0; i < sealedCount; ++i) {
            std::string_view name = m_traits[traitsIndex].sealed[i];
            Json item;
            ReadInfo child;
            if (!readValue(item, depth + 1, child)) return false;
            childHeight = std::max(childHeight, child.height);
            if (child.undefined) continue;
            if (!charge(memberCost(name.size()) + members.nextCost())) return false;
            members.set(name, std::move(item));
        }
        if (m_traits[traitsIndex].dynamic) {
            for (;;) {
                std::string_view key;
                if (!readStringView(key)) return false;
                if (key.empty()) break;
                Json item;
                ReadInfo child;
                if (!readValue(item, depth + 1, child)) return false;
                childHeight = std::max(childHeight, child.height);
                if (child.undefined) continue;
                if (!charge(memberCost(key.size()) + members.nextCost())) return false;
                members.set(key, std::move(item));
            }
        }
        members.moveInto(out);
        info.height = childHeight + 1;
        closeContainer(slot, out, costBefore, info.height);
        return true;
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    const Amf3Limits& m_limits;
    std::size_t m_output = 0;
    std::string m_error;
    std::vector<std::string_view> m_strings;
    std::vector<Traits> m_traits;
    std::vector<ObjectEntry> m_objects;
    std::vector<Json> m_retired;
    // One per depth. A deque, so growing it leaves the buffers in use where they are.
    std::deque<MemberScratch> m_scratch;
};

}

// [SECTION] Entry points

Amf3Decoded Amf3Decoder::decode(std::span<const std::uint8_t> bytes, const Amf3Limits& limits) {
    Amf3Decoded result;
    if (bytes.empty()) {
        result.error = "empty reply";
        return result;
    }
    if (bytes.size() > limits.maxInputBytes) {
        result.error = "reply larger than " + std::to_string(limits.maxInputBytes) + " bytes";
        return result;
    }
    Reader reader(bytes, limits);
    Json value;
    if (!reader.readTop(value)) {
        result.error = reader.error();
        return result;
    }
    result.value = std::move(value);
    result.costBytes = reader.output();
    return result;
}

Amf3Decoded Amf3Decoder::decode(std::string_view bytes, const Amf3Limits& limits) {
    return decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), limits);
}

}
