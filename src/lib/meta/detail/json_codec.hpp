#pragma once
// How each C++ type of a record property is written to and read from a JSON tree, by the
// declared-type rules of the typed reader (see JSONUtils). Internal to lib/meta: record
// classes use meta_builder.hpp, callers use json_utils.hpp.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "lib/meta/meta_descriptor.hpp"
#include "lib/utils/json.hpp"

namespace lib::detail {

// Outside data (server replies, stored files) may nest records without end; reading and
// writing stop this many records down.
inline constexpr int kMaxRecordDepth = 32;

struct JsonReadContext {
    const RecordProvider* provider = nullptr;  // not owned; null or empty when none
    int depth = 0;                             // records entered so far
    std::string_view where;                    // the property being read, for warnings
};

struct JsonWriteContext {
    int depth = 0;
    bool everyGettable = false;  // every gettable property, not only the ToJSON list
};

// Coercions of the declared-type table (json_utils.cpp).
bool readBoolean(const Json& value);
std::int32_t readInt32(const Json& value, const JsonReadContext& ctx);
std::uint32_t readUInt32(const Json& value, const JsonReadContext& ctx);
double readDouble(const Json& value);
std::optional<std::string> readText(const Json& value);
// Null, false, 0, NaN or the empty text.
bool isFalseLike(const Json& value);

// A record as a tree, and a tree into a record, one level deeper (json_utils.cpp).
Json writeRecord(const Record& record, JsonWriteContext& ctx);
void fillRecord(Record& record, const Json& tree, JsonReadContext& ctx);
// What the provider makes for `type` from `tree`.
std::shared_ptr<Record> provideRecord(const std::string& type, const Json& tree, JsonReadContext& ctx);
// Logs a provider's record of another class than the property's; it is not stored.
void reportProvidedClass(const std::string& type, const Record& provided, const JsonReadContext& ctx);

template <class T>
struct Codec;

template <class T>
struct BasicCodec {
    static Json write(const T& value, JsonWriteContext&) { return Json(value); }
    static void readElement(T& slot, const Json& value, JsonReadContext& ctx) { Codec<T>::read(slot, value, ctx); }
};

template <>
struct Codec<bool> : BasicCodec<bool> {
    static constexpr Kind kind = Kind::Boolean;
    static std::string typeName() { return "bool"; }
    static void read(bool& target, const Json& value, JsonReadContext&) { target = readBoolean(value); }
};

template <>
struct Codec<std::int32_t> : BasicCodec<std::int32_t> {
    static constexpr Kind kind = Kind::Int32;
    static std::string typeName() { return "int32"; }
    static void read(std::int32_t& target, const Json& value, JsonReadContext& ctx) { target = readInt32(value, ctx); }
};

template <>
struct Codec<std::uint32_t> : BasicCodec<std::uint32_t> {
    static constexpr Kind kind = Kind::UInt32;
    static std::string typeName() { return "uint32"; }
    static void read(std::uint32_t& target, const Json& value, JsonReadContext& ctx) {
        target = readUInt32(value, ctx);
    }
};

template <>
struct Codec<double> : BasicCodec<double> {
    static constexpr Kind kind = Kind::Double;
    static std::string typeName() { return "double"; }
    static void read(double& target, const Json& value, JsonReadContext&) { target = readDouble(value); }
};

// Text that may be null.
template <>
struct Codec<std::optional<std::string>> {
    static constexpr Kind kind = Kind::Text;
    static std::string typeName() { return "string"; }
    static Json write(const std::optional<std::string>& value, JsonWriteContext&) {
        return value ? Json(*value) : Json(nullptr);
    }
    static void read(std::optional<std::string>& target, const Json& value, JsonReadContext&) {
        target = readText(value);
    }
    static void readElement(std::optional<std::string>& slot, const Json& value, JsonReadContext& ctx) {
        read(slot, value, ctx);
    }
};

// A plain object: copied whole either way (a lib::Json copy is deep).
template <>
struct Codec<Json> {
    static constexpr Kind kind = Kind::PlainObject;
    static std::string typeName() { return "Object"; }
    static Json write(const Json& value, JsonWriteContext&) { return value; }
    static void read(Json& target, const Json& value, JsonReadContext&) { target = value; }
    static void readElement(Json& slot, const Json& value, JsonReadContext&) { slot = value; }
};

// A nested record, or null.
template <class R>
struct Codec<std::shared_ptr<R>> {
    static_assert(std::is_base_of_v<Record, R>, "a record property holds a lib::Record");
    static constexpr Kind kind = Kind::Record;
    static std::string typeName() { return R::metaDescriptor().className(); }

    static Json write(const std::shared_ptr<R>& value, JsonWriteContext& ctx) {
        return value ? writeRecord(*value, ctx) : Json(nullptr);
    }

    // A record already there is filled in place (never replaced, so a null keeps it); else
    // the provider makes one; else a true-like tree makes a default one.
    static void read(std::shared_ptr<R>& target, const Json& value, JsonReadContext& ctx) {
        if (target) {
            JsonReadContext inner{nullptr, ctx.depth, ctx.where};
            fillRecord(*target, value, inner);
        } else if (ctx.provider && *ctx.provider) {
            adopt(target, typeName(), value, ctx);
        } else if (!isFalseLike(value)) {
            target = made(value, ctx);
        }
    }

    // An array element: null stays null; else the provider's record or a default one.
    static void readElement(std::shared_ptr<R>& slot, const Json& value, JsonReadContext& ctx,
                            const std::string& type) {
        slot = nullptr;
        if (value.is_null()) return;
        if (ctx.provider && *ctx.provider) {
            adopt(slot, type, value, ctx);
        } else {
            slot = made(value, ctx);
        }
    }

private:
    static std::shared_ptr<R> made(const Json& value, JsonReadContext& ctx) {
        auto record = std::make_shared<R>();
        JsonReadContext inner{nullptr, ctx.depth, ctx.where};
        fillRecord(*record, value, inner);
        return record;
    }
    static void adopt(std::shared_ptr<R>& target, const std::string& type, const Json& value, JsonReadContext& ctx) {
        std::shared_ptr<Record> provided = provideRecord(type, value, ctx);
        if (!provided) {
            target = nullptr;
        } else if (auto typed = std::dynamic_pointer_cast<R>(provided)) {
            target = std::move(typed);
        } else {
            reportProvidedClass(type, *provided, ctx);
        }
    }
};

// A typed vector. Without a FromJSONArray tag it is only written; with one, readArray refills
// it from an array, or from a keyed record {"0": .., "1": ..} read in key order.
template <class E>
struct Codec<std::vector<E>> {
    static constexpr Kind kind = Kind::TypedVector;
    static constexpr Kind elementKind = Codec<E>::kind;
    static std::string typeName() { return Codec<E>::typeName(); }

    static Json write(const std::vector<E>& values, JsonWriteContext& ctx) {
        Json out = Json::array();
        for (const auto& value : values) out.push_back(Codec<E>::write(value, ctx));
        return out;
    }

    // Empties the vector, then reads the elements of `source` (an array or a keyed record;
    // anything else leaves it empty).
    static void readArray(std::vector<E>& target, const Json& source, JsonReadContext& ctx, const std::string& type) {
        target.clear();
        if (source.is_array()) {
            target.reserve(source.size());
            for (const Json& element : source) append(target, element, ctx, type);
        } else if (source.is_object()) {
            for (std::size_t i = 0;; ++i) {
                auto it = source.find(std::to_string(i));
                if (it == source.end()) break;
                append(target, *it, ctx, type);
            }
        }
    }

private:
    static void append(std::vector<E>& target, const Json& element, JsonReadContext& ctx, const std::string& type) {
        E value{};
        if constexpr (Codec<E>::kind == Kind::Record) {
            Codec<E>::readElement(value, element, ctx, type);
        } else {
            (void)type;
            Codec<E>::readElement(value, element, ctx);
        }
        target.push_back(std::move(value));
    }
};

}
