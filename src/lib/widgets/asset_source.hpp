#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "lib/loading/asset_format.hpp"
#include "lib/promise/promise.hpp"
#include "platform/audio/audio.hpp"

namespace lib {

using Bytes = std::vector<std::uint8_t>;

// Where the asset cache reads its files: a relative name in, a promise of the raw bytes out
// (fulfilled with an object Value of std::shared_ptr<Bytes>, rejected with a reason). The
// game's asset folder chain plugs in here; tests give a scripted source.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    virtual Promise readBytes(const std::string& path) = 0;

    static Value bytesValue(Bytes bytes) { return Value::object(std::make_shared<Bytes>(std::move(bytes))); }
    // The bytes of a fulfilled read; null when the value holds none.
    static std::shared_ptr<Bytes> bytesOf(const Value& value) { return value.as<Bytes>(); }
};

// Files under one folder of the disk. Names are checked ([A-Za-z0-9_./-], no ".."); a ".atf"
// texture name reads the stand-in file the build stores instead.
class DirectoryAssetSource final : public AssetSource {
public:
    explicit DirectoryAssetSource(std::string root) : m_root(std::move(root)) {}
    Promise readBytes(const std::string& path) override;

private:
    std::string m_root;
};

// A sound as the cache keeps it: decoded, ready to play on the audio output.
using Sound = platform::AudioClip;

// Turns a sound file into a playable sound, through the "mp3" asset format over the game's audio
// output (none: the silent backend, which only checks and measures the file).
class SoundLoader {
public:
    explicit SoundLoader(std::shared_ptr<platform::Audio> audio = nullptr);
    virtual ~SoundLoader();
    virtual std::variant<std::shared_ptr<Sound>, std::string> decode(const std::string& name,
                                                                     std::shared_ptr<Bytes> bytes);

private:
    std::shared_ptr<const AssetFormatSound> m_format;
};

}
