#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "lib/promise/promise.hpp"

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

// A sound as the cache keeps it until the audio service plays it: the encoded file.
struct Sound {
    std::string name;
    std::shared_ptr<Bytes> bytes;
};

// Turns a sound file into what the audio service plays; the default keeps the bytes.
class SoundLoader {
public:
    virtual ~SoundLoader() = default;
    virtual std::variant<std::shared_ptr<Sound>, std::string> decode(const std::string& name, std::shared_ptr<Bytes> bytes);
};

}  // namespace lib
