#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "lib/meta/meta_builder.hpp"

namespace lib {

// One pack of premium currency in the shop, read from the configuration's price list.
// `price` is the configured text until the store gives its own.
struct PaymentItem : RecordOf<PaymentItem> {
    static const MetaDescriptor& metaDescriptor();

    std::optional<std::string> id;
    std::optional<std::string> price;
    std::uint32_t quantity = 0;
    std::uint32_t bonus = 0;
    std::uint32_t bonusHH = 0;  // happy-hour extra; no shipped list sets it
};

}
