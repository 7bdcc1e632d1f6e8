/*
 * Builds payments by hand, makes the analytics record and describes the fields by which a payment
 * is converted from and to JSON. alreadyValidated is absent from that description, so whoever
 * reads a reply has to set it separately.
 */
#include "lib/multiplatform/payment/payment.hpp"

namespace lib {

namespace {
// Writes an absent text as null, so the tracking record has the same four keys in every case.
Json textOrNull(const std::optional<std::string>& s) { return s ? Json(*s) : Json(nullptr); }
}

// A gross price of 10 gives a net of 5, which eurosNETCents reports as 500; date stays 0, and txn,
// pack and abtest stay absent.
Payment::Payment(std::optional<std::string> memberId, std::optional<std::string> serverId, double amount,
                 double eurosTTC, std::optional<std::string> type)
    : memberId(std::move(memberId)),
      serverId(std::move(serverId)),
      amount(amount),
      eurosNET(eurosTTC * 0.5),
      eurosTTC(eurosTTC),
      type(std::move(type)) {}

Json Payment::trackingData() const {
    return Json{
        {"amount", amount}, {"type", textOrNull(type)}, {"pack", textOrNull(pack)}, {"abtest", textOrNull(abtest)}};
}

const MetaDescriptor& Payment::metaDescriptor() {
    static const MetaDescriptor meta = MetaDescriptor::make<Payment>("Payment", [](MetaBuilder<Payment>& m) {
        m.toJSON("memberId,serverId,date,amount,eurosNET,eurosTTC,type,txn,pack,abtest");
        m.field("memberId", &Payment::memberId);
        m.field("serverId", &Payment::serverId);
        m.field("date", &Payment::date);
        m.field("amount", &Payment::amount);
        m.field("eurosNET", &Payment::eurosNET);
        m.field("eurosTTC", &Payment::eurosTTC);
        m.field("type", &Payment::type);
        m.field("txn", &Payment::txn);
        m.field("pack", &Payment::pack);
        m.field("abtest", &Payment::abtest);
    });
    return meta;
}

}
