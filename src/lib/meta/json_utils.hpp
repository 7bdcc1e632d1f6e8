#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "lib/meta/detail/json_codec.hpp"
#include "lib/meta/meta_descriptor.hpp"
#include "lib/utils/json.hpp"

namespace lib {

// The one reader and writer between the game's record classes and JSON trees: the account
// record and the game profile on their way to the server and into local stores, power-ups and
// payment items out of the configuration. Driven by each class's MetaDescriptor.
//
// Writing stores exactly the attributes of the class's ToJSON tag, in that order ({} for a
// class without one). Reading sets every settable property whose name is a key of the tree,
// converting by its declared type:
//   bool      true only for true or the text "true"
//   int32     the leading integer (12.7 and "12abc" give 12); none gives 0; past the 32-bit
//             range, the nearest end (logged)
//   uint32    the same; a negative, out-of-range or non-numeric value gives 0 (or the largest
//             value when too large) and a warning, so a balance never wraps around
//   double    the leading number; none gives NaN
//   text      the value, numbers as their text; null stays null
//   Json      a copy of the value
//   vector    only with a FromJSONArray tag: refilled from an array, or from a keyed record
//             {"0": .., "1": ..} read in key order up to the first missing key; null empties it
//   record    one already held is filled in place (so null keeps it); else the provider's
//             record; else a new one when the value is true-like
// Records nested deeper than 32 are not read (nor written) and an error is logged on the
// "JSONUtils" logger.
class JSONUtils {
public:
    // The tree of a value: a record (or shared record) as its ToJSON attributes, a vector as
    // an array, a basic value or a Json tree as itself.
    template <class T>
    static Json toJSON(const T& value) {
        detail::JsonWriteContext ctx;
        if constexpr (std::is_base_of_v<Record, T>) {
            return detail::writeRecord(value, ctx);
        } else {
            return detail::Codec<T>::write(value, ctx);
        }
    }

    // Every gettable property, not only the ToJSON list: the whole record, as a local store
    // keeps one that must come back with all its fields (the friend record). Read it back
    // with fromJSON.
    static Json toJSONEveryProperty(const Record& record);

    // Fills `instance` from `json` (nothing happens unless it is an object) and returns it.
    template <class R>
    requires std::is_base_of_v<Record, R>
    static R& fromJSON(R& instance, const Json& json, const RecordProvider& provider = {}) {
        fill(instance, json, provider);
        return instance;
    }
    template <class R>
    static std::shared_ptr<R> fromJSON(std::shared_ptr<R> instance, const Json& json,
                                       const RecordProvider& provider = {}) {
        if (instance) fill(*instance, json, provider);
        return instance;
    }

    // Refills `instance` with elements read from `jsonArray` (an array, or a keyed record);
    // anything else leaves it empty. `type` names the element type; for records it is what
    // the provider is asked for.
    template <class E>
    static std::vector<E>& fromJSONArray(std::vector<E>& instance, const std::string& type, const Json& jsonArray,
                                         const RecordProvider& provider = {}) {
        detail::JsonReadContext ctx{&provider, 0, "fromJSONArray"};
        detail::Codec<std::vector<E>>::readArray(instance, jsonArray, ctx, type);
        return instance;
    }

private:
    static void fill(Record& instance, const Json& json, const RecordProvider& provider);
};

}
