/*
 * Turns a dynamic value into AMF3 bytes by walking it recursively: a type marker goes out first,
 * then the payload through the helpers for integers, doubles and strings, which append to one
 * buffer. The string table and the traits flag outlive a single value, so later values can refer
 * back to what earlier ones sent and the bytes must be read in order as one stream. A failed write
 * leaves the bytes appended before it in the buffer.
 */
#include "platform/runtime/amf3_encoder.hpp"

#include <bit>

namespace platform {

namespace {

constexpr std::uint32_t kU29Max = 0x1FFFFFFF;
constexpr std::int64_t kIntMin = -(1 << 28);
constexpr std::int64_t kIntMax = (1 << 28) - 1;
// Lengths and counts travel as U29 with a flag bit: 28 bits remain.
constexpr std::size_t kMaxLength = (1u << 28) - 1;

}

std::optional<std::vector<std::uint8_t>> Amf3Encoder::encode(const Json& value) {
    // A fresh encoder starts with empty tables, so the result can be decoded alone; on failure the
    // partial bytes go with it.
    Amf3Encoder encoder;
    if (!encoder.writeValue(value)) return std::nullopt;
    return encoder.take();
}

bool Amf3Encoder::writeValue(const Json& value) { return writeValue(value, 0); }

void Amf3Encoder::writeDate(double epochMs) {
    // The U29 after this marker has only its low flag bit set: the date follows inline, not as a
    // reference to an earlier one.
    m_out.push_back(0x08);
    (void)writeU29(1);
    writeDouble(epochMs);
}

// The caller checks the range first, because the mask silently drops the top three bits. -1
// becomes 0x1FFFFFFF and goes out as FF FF FF FF.
bool Amf3Encoder::writeInteger(std::int32_t value) {
    m_out.push_back(0x04);
    // 29-bit two's complement.
    return writeU29(static_cast<std::uint32_t>(value) & kU29Max);
}

// Big-endian groups of seven bits, where a set high bit means another byte follows: 300 goes out
// as 82 2C.
bool Amf3Encoder::writeU29(std::uint32_t value) {
    if (value > kU29Max) return false;
    if (value < 0x80) {
        m_out.push_back(static_cast<std::uint8_t>(value));
    } else if (value < 0x4000) {
        m_out.push_back(static_cast<std::uint8_t>((value >> 7) | 0x80));
        m_out.push_back(static_cast<std::uint8_t>(value & 0x7F));
    } else if (value < 0x200000) {
        m_out.push_back(static_cast<std::uint8_t>((value >> 14) | 0x80));
        m_out.push_back(static_cast<std::uint8_t>(((value >> 7) & 0x7F) | 0x80));
        m_out.push_back(static_cast<std::uint8_t>(value & 0x7F));
    } else {
        // The fourth byte carries eight bits.
        m_out.push_back(static_cast<std::uint8_t>((value >> 22) | 0x80));
        m_out.push_back(static_cast<std::uint8_t>(((value >> 15) & 0x7F) | 0x80));
        m_out.push_back(static_cast<std::uint8_t>(((value >> 8) & 0x7F) | 0x80));
        m_out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    }
    return true;
}

// Most significant byte first on any machine: 1.0 starts 3F F0, then six zero bytes.
void Amf3Encoder::writeDouble(double value) {
    auto bits = std::bit_cast<std::uint64_t>(value);
    for (int shift = 56; shift >= 0; shift -= 8) {
        m_out.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

bool Amf3Encoder::writeString(const std::string& text) {
    if (text.empty()) return writeU29(1);
    // A clear low bit marks a reference, so index 3 is written as 6.
    if (auto it = m_strings.find(text); it != m_strings.end()) return writeU29(it->second << 1);
    // Refused before the table changes; an entry for a text that was never sent would shift all
    // later indices against the reader's.
    if (text.size() > kMaxLength) return false;
    auto index = static_cast<std::uint32_t>(m_strings.size());
    // A text whose index no longer fits a reference is still sent inline, just not remembered.
    if (index <= kMaxLength) m_strings.emplace(text, index);
    (void)writeU29(static_cast<std::uint32_t>(text.size() << 1) | 1u);
    m_out.insert(m_out.end(), text.begin(), text.end());
    return true;
}

bool Amf3Encoder::writeBytesHeader(std::size_t length) {
    if (length > kMaxLength) return false;
    return writeU29(static_cast<std::uint32_t>(length << 1) | 1u);
}

// `depth` counts the containers around this value: 64 nested ones pass, the 65th fails.
bool Amf3Encoder::writeValue(const Json& value, int depth) {
    switch (value.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded: m_out.push_back(0x01); return true;
        case Json::value_t::boolean: m_out.push_back(value.get<bool>() ? 0x03 : 0x02); return true;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: {
            double asDouble = 0;
            if (value.is_number_unsigned()) {
                auto u = value.get<std::uint64_t>();
                // Compared while still unsigned, so a huge value cannot turn negative and pass as
                // small. 268435455 is the last to go as an integer.
                if (u <= static_cast<std::uint64_t>(kIntMax)) return writeInteger(static_cast<std::int32_t>(u));
                asDouble = static_cast<double>(u);
            } else {
                auto i = value.get<std::int64_t>();
                if (i >= kIntMin && i <= kIntMax) return writeInteger(static_cast<std::int32_t>(i));
                asDouble = static_cast<double>(i);
            }
            m_out.push_back(0x05);
            writeDouble(asDouble);
            return true;
        }
        case Json::value_t::number_float:
            m_out.push_back(0x05);
            writeDouble(value.get<double>());
            return true;
        case Json::value_t::string: m_out.push_back(0x06); return writeString(value.get_ref<const std::string&>());
        case Json::value_t::binary: {
            const auto& bytes = value.get_binary();
            m_out.push_back(0x0C);
            if (!writeBytesHeader(bytes.size())) return false;
            m_out.insert(m_out.end(), bytes.begin(), bytes.end());
            return true;
        }
        case Json::value_t::array: {
            if (depth + 1 > kMaxDepth || value.size() > kMaxLength) return false;
            // [1,2] becomes 09 05 01 04 01 04 02: the count 2 shifted past its flag bit gives 05.
            m_out.push_back(0x09);
            (void)writeU29(static_cast<std::uint32_t>(value.size() << 1) | 1u);
            m_out.push_back(0x01);  // no named part
            for (const auto& item : value) {
                if (!writeValue(item, depth + 1)) return false;
            }
            return true;
        }
        case Json::value_t::object: {
            if (depth + 1 > kMaxDepth) return false;
            // As the first object, {"a":1} becomes 0A 0B 01 03 61 04 01 01.
            m_out.push_back(0x0A);
            if (m_sentAnonymousTraits) {
                // The anonymous dynamic traits were the first sent: traits reference 0.
                (void)writeU29(0x01);
            } else {
                // Inline traits, dynamic, no sealed members, class name "".
                (void)writeU29(0x0B);
                m_out.push_back(0x01);
                // Set before the members are written, so an object nested in this one already uses
                // the reference.
                m_sentAnonymousTraits = true;
            }
            for (const auto& [key, item] : value.items()) {
                // An empty name would end the member list early.
                if (key.empty()) return false;
                // Names share the string table with text values, so either can refer back to the
                // other.
                if (!writeString(key) || !writeValue(item, depth + 1)) return false;
            }
            m_out.push_back(0x01);
            return true;
        }
    }
    return false;
}

}
