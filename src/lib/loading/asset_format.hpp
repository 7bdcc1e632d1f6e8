#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lib/utils/value.hpp"
#include "platform/runtime/json_reader.hpp"

namespace platform {
class Audio;
}

namespace lib {

// How a folder turns the bytes of a finished transfer into what its caller gets. Every
// transfer is a byte transfer here, so a format is only its decoding step. Formats keep no
// state; one object may serve many folders.
//
// The folders' default table, by file extension (matched exactly, letter case included):
//   "default"      AssetFormat        the bytes, as a JSON binary value
//   "json"         AssetFormatJSON    the parsed value
//   "xml"          AssetFormatXML     a pugi::xml_document
//   "amf"          AssetFormatAMF     one AMF3 value
//   "png", "jpg"   AssetFormatImage   a platform::Bitmap
//   "mp3"          AssetFormatSound   a decoded sound (platform::AudioClip)
// Nothing that loads code is a format: downloaded files are only ever data.
class AssetFormat {
public:
    // The content, or what went wrong (content absent).
    struct Decoded {
        Value content;
        std::string error;
    };

    virtual ~AssetFormat() = default;
    virtual Decoded process(std::string_view bytes) const;

    // The bytes of a fetcher's JSON binary value (empty for anything else).
    static std::string_view bytesOf(const Value& binary);
};

using FormatTable = std::map<std::string, std::shared_ptr<const AssetFormat>>;
FormatTable defaultFormats();

// UTF-8 text (a leading byte-order mark dropped); text past `maxBytes` or not UTF-8 fails.
class AssetFormatText : public AssetFormat {
public:
    static constexpr std::size_t kDefaultMaxBytes = 16u << 20;
    explicit AssetFormatText(std::size_t maxBytes = kDefaultMaxBytes) : m_maxBytes(maxBytes) {}
    Decoded process(std::string_view bytes) const override;

protected:
    // The text of `bytes`, or false with `error` set.
    bool readText(std::string_view bytes, std::string_view& text, std::string& error) const;

private:
    std::size_t m_maxBytes;
};

// JSON read by the platform's bounded reader: the text's size (AssetFormatText's), nesting,
// object width, array length and text length.
class AssetFormatJSON : public AssetFormatText {
public:
    static constexpr int kDefaultMaxDepth = 64;
    // A data file far past this is no data file of this game.
    static constexpr std::size_t kDefaultMaxJsonBytes = 4u << 20;
    explicit AssetFormatJSON(std::size_t maxBytes = kDefaultMaxJsonBytes, int maxDepth = kDefaultMaxDepth);
    explicit AssetFormatJSON(const platform::JsonLimits& limits);
    Decoded process(std::string_view bytes) const override;

private:
    platform::JsonLimits m_limits;
};

// An XML document (pugi::xml_document, shared): atlases and bitmap fonts.
class AssetFormatXML : public AssetFormatText {
public:
    using AssetFormatText::AssetFormatText;
    Decoded process(std::string_view bytes) const override;
};

// One AMF3 value, decoded with the decoder's bounds.
class AssetFormatAMF : public AssetFormat {
public:
    Decoded process(std::string_view bytes) const override;
};

// A sound file decoded for the sound output: the content is a std::shared_ptr<platform::AudioClip>,
// ready to play. The game registers the format over its audio output; without one, the silent
// backend checks and measures the file (it plays unheard).
class AssetFormatSound : public AssetFormat {
public:
    explicit AssetFormatSound(std::shared_ptr<platform::Audio> audio = nullptr);
    Decoded process(std::string_view bytes) const override;

private:
    std::shared_ptr<platform::Audio> m_audio;
};

}
