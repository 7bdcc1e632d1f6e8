/*
 * Turns transferred bytes into the value a folder hands out, each format in its own process(). A
 * failed step comes back as an error text beside an empty value, so the error has to be checked
 * before the content is used. The text formats first pass through readText, which bounds and
 * checks the bytes, and then work on the view it returns. Sound and AMF3 bytes go straight to the
 * platform's decoders.
 */
#include "lib/loading/asset_format.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <span>

#include "lib/loading/asset_format_image.hpp"
#include "platform/audio/silent_audio.hpp"
#include "platform/runtime/amf3_decoder.hpp"

namespace lib {

namespace {

bool isUtf8(std::string_view s) { return platform::JsonReader::isUtf8(s); }

}

// The view points into the Value's own storage, so it is valid only while that value lives
// unchanged.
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
    // Size comes first, so an oversized text costs no UTF-8 scan. A byte-order mark still counts
    // here: with a limit of 10, three mark bytes plus 8 of text make 11 and fail.
    if (bytes.size() > m_maxBytes) {
        error = "text of " + std::to_string(bytes.size()) + " bytes is over the limit";
        return false;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (!isUtf8(bytes)) {
        error = "text is not UTF-8";
        return false;
    }
    // No copy is made: the text is a view into the caller's bytes.
    text = bytes;
    return true;
}

AssetFormat::Decoded AssetFormatText::process(std::string_view bytes) const {
    std::string_view text;
    std::string error;
    if (!readText(bytes, text, error)) return {Value(), error};
    return {Value(std::string(text)), {}};
}

// The same size bound goes to the text check and to the reader, so the two agree.
AssetFormatJSON::AssetFormatJSON(std::size_t maxBytes, int maxDepth) : AssetFormatText(maxBytes) {
    m_limits.maxBytes = maxBytes;
    m_limits.maxDepth = maxDepth;
}

AssetFormatJSON::AssetFormatJSON(const platform::JsonLimits& limits)
    : AssetFormatText(limits.maxBytes), m_limits(limits) {}

AssetFormat::Decoded AssetFormatJSON::process(std::string_view bytes) const {
    std::string_view text;
    std::string error;
    if (!readText(bytes, text, error)) return {Value(), error};
    platform::JsonRead read = platform::JsonReader::read(text, m_limits);
    if (!read.ok()) return {Value(), read.error};
    return {Value(std::move(read.value)), {}};
}

AssetFormat::Decoded AssetFormatXML::process(std::string_view bytes) const {
    std::string_view text;
    std::string error;
    if (!readText(bytes, text, error)) return {Value(), error};
    // load_buffer copies the text, so the document can outlive the transfer's bytes.
    auto doc = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result parsed =
        doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) return {Value(), std::string("not valid XML: ") + parsed.description()};
    return {Value::object(std::move(doc)), {}};
}

AssetFormat::Decoded AssetFormatAMF::process(std::string_view bytes) const {
    platform::Amf3Decoded decoded = platform::Amf3Decoder::decode(bytes);
    if (!decoded.ok()) return {Value(), "not AMF3: " + decoded.error};
    return {Value(std::move(decoded.value)), {}};
}

// A null output is replaced here, which lets process() use m_audio without a check.
AssetFormatSound::AssetFormatSound(std::shared_ptr<platform::Audio> audio)
    : m_audio(audio ? std::move(audio) : std::make_shared<platform::SilentAudio>()) {}

AssetFormat::Decoded AssetFormatSound::process(std::string_view bytes) const {
    auto decoded = m_audio->decode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    // The result holds either an error text or a clip; the text is tested first because std::get
    // on the wrong alternative throws.
    if (auto* error = std::get_if<std::string>(&decoded)) return {Value(), *error};
    return {Value::object(std::get<std::shared_ptr<platform::AudioClip>>(decoded)), {}};
}

}
