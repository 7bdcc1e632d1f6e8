#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::ordered_json;

// Writes dynamic values as AMF3, the format the REST server and the game's own tests
// speak. Integers that fit 29 bits go as integers, other numbers as doubles; objects go as
// anonymous dynamic objects (the traits are sent once, then referenced); arrays are dense;
// binary values become byte arrays; repeated texts use the string reference table.
// Values are appended one after another to the same buffer and share its tables.
class Amf3Encoder {
public:
    // Nesting beyond this fails instead of recursing without bound.
    static constexpr int kMaxDepth = 64;

    // One value on its own; nullopt when it nests too deeply, a length exceeds AMF3's or
    // an object has a member named "" (which would end its member list on the wire).
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> encode(const Json& value);

    [[nodiscard]] bool writeValue(const Json& value);
    // Dates only exist on the wire: a Json holds them as plain numbers.
    void writeDate(double epochMs);

    const std::vector<std::uint8_t>& bytes() const { return m_out; }
    std::vector<std::uint8_t> take() { return std::move(m_out); }

private:
    bool writeValue(const Json& value, int depth);
    bool writeU29(std::uint32_t value);
    bool writeInteger(std::int32_t value);
    void writeDouble(double value);
    bool writeString(const std::string& text);
    bool writeBytesHeader(std::size_t length);

    std::vector<std::uint8_t> m_out;
    std::unordered_map<std::string, std::uint32_t> m_strings;
    bool m_sentAnonymousTraits = false;
};

}
