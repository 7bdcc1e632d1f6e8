#include "lib/loading/asset_format.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <span>

#include "lib/loading/asset_format_image.hpp"
#include "platform/audio/silent_audio.hpp"
#include "platform/runtime/amf3_decoder.hpp"

namespace lib {

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isUtf8(std::string_view s) {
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
        if (i + extra >= s.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)) return false;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// The deepest nesting of lists and records in a JSON text, counted outside strings, so a
// hostile file is refused before the parser builds anything.
int jsonDepth(std::string_view text, int stopAt) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > stopAt) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::string_view AssetFormat::bytesOf(const Value& binary) {
    if (!binary.isJson() || !binary.json().is_binary()) return {};
    const auto& bytes = binary.json().get_binary();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

AssetFormat::Decoded AssetFormat::process(std::string_view bytes) const {
    return {Value(Json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))), {}};
}

FormatTable defaultFormats() {
    auto image = std::make_shared<AssetFormatImage>();
    // The runtime's display modules, a format of the original platform, are left out on
    // purpose: no file the game downloads may ever be loaded as code.
    return {
        {"default", std::make_shared<AssetFormat>()},
        {"png", image},
        {"jpg", image},
        {"json", std::make_shared<AssetFormatJSON>()},
        {"xml", std::make_shared<AssetFormatXML>()},
        {"amf", std::make_shared<AssetFormatAMF>()},
        {"mp3", std::make_shared<AssetFormatSound>()},
    };
}

bool AssetFormatText::readText(std::string_view bytes, std::string_view& text, std::string& error) const {
    if (bytes.size() > m_maxBytes) {
        error = "text of " + std::to_string(bytes.size()) + " bytes is over the limit";
        return false;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (!isUtf8(bytes)) {
        error = "text is not UTF-8";
        return false;
    }
    text = bytes;
    return true;
}

AssetFormat::Decoded AssetFormatText::process(std::string_view bytes) const {
    std::string_view text;
    std::string error;
    if (!readText(bytes, text, error)) return {Value(), error};
    return {Value(std::string(text)), {}};
}

AssetFormat::Decoded AssetFormatJSON::process(std::string_view bytes) const {
    std::string_view text;
    std::string error;
    if (!readText(bytes, text, error)) return {Value(), error};
    if (jsonDepth(text, m_maxDepth) > m_maxDepth) return {Value(), "JSON nests deeper than the limit"};
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) return {Value(), "not valid JSON"};
    return {Value(std::move(parsed)), {}};
}

AssetFormat::Decoded AssetFormatXML::process(std::string_view bytes) const {
    std::string_view text;
    std::string error;
    if (!readText(bytes, text, error)) return {Value(), error};
    auto doc = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result parsed = doc->load_buffer(text.data(), text.size(), pugi::parse_default,
                                                            pugi::encoding_utf8);
    if (!parsed) return {Value(), std::string("not valid XML: ") + parsed.description()};
    return {Value::object(std::move(doc)), {}};
}

AssetFormat::Decoded AssetFormatAMF::process(std::string_view bytes) const {
    platform::Amf3Decoded decoded = platform::Amf3Decoder::decode(bytes);
    if (!decoded.ok()) return {Value(), "not AMF3: " + decoded.error};
    return {Value(std::move(decoded.value)), {}};
}

AssetFormatSound::AssetFormatSound(std::shared_ptr<platform::Audio> audio)
    : m_audio(audio ? std::move(audio) : std::make_shared<platform::SilentAudio>()) {}

AssetFormat::Decoded AssetFormatSound::process(std::string_view bytes) const {
    auto decoded = m_audio->decode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (auto* error = std::get_if<std::string>(&decoded)) return {Value(), *error};
    return {Value::object(std::get<std::shared_ptr<platform::AudioClip>>(decoded)), {}};
}

}  // namespace lib
