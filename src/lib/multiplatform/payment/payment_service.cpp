/*
 * Builds the form for one store receipt, posts it and reads the service's decision. `verify`
 * fulfils with any JSON record, refusals included, so a caller passes that record to `verdictOf`
 * to learn whether the purchase is settled. Nothing is kept between calls.
 */
#include "lib/multiplatform/payment/payment_service.hpp"

#include "lib/communication/http.hpp"
#include "lib/log/log.hpp"
#include "platform/runtime/http_form.hpp"

namespace lib {

namespace {
Logger& log() { return Log::use("PaymentService"); }

// Gives a string without its JSON quotes, null as empty text and anything else as compact JSON, so
// a receipt that is itself a record still fits one form field.
std::string textOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    return value.dump();
}
}

PaymentService::PaymentService(std::string baseUrl, std::string provider, std::uint32_t timeoutMs)
    : m_baseUrl(std::move(baseUrl)), m_provider(std::move(provider)), m_timeoutMs(timeoutMs) {}

// Expects a record that `verify` let through, since anything without an `error` field counts as
// Credited. An error that is not a text, such as 0 or false, is Refused.
PaymentService::Verdict PaymentService::verdictOf(const Json& reply) {
    if (!reply.is_object() || !reply.contains("error")) return Verdict::Credited;
    const Json& error = reply["error"];
    if (error.is_null() || (error.is_string() && error.get<std::string>().empty())) return Verdict::Credited;
    if (error.is_string() && error.get<std::string>() == "already_validated") return Verdict::AlreadyValidated;
    return Verdict::Refused;
}

// Server "s1" and member "42" give the key "s1-42". A missing product id or receipt is sent as
// empty text, while an empty session drops its field.
Json PaymentService::formOf(const Json& purchase, const Account& account) {
    Json form = Json::object();
    form["key"] = account.serverId + "-" + account.memberId;
    if (!account.sid.empty()) form["sid"] = account.sid;
    form["productId"] = purchase.is_object() && purchase.contains("productId") ? purchase["productId"] : Json("");
    const Json receipt = purchase.is_object() && purchase.contains("receipt") ? purchase["receipt"] : Json(nullptr);
    const bool googlePlay =
        purchase.is_object() && purchase.contains("receiptType") && purchase["receiptType"] == "GooglePlay";
    if (googlePlay) {
        form["signedData"] = receipt.is_object() && receipt.contains("signedData") ? textOf(receipt["signedData"]) : "";
        form["signature"] = receipt.is_object() && receipt.contains("signature") ? textOf(receipt["signature"]) : "";
    } else {
        form["receipt"] = textOf(receipt);
    }
    return form;
}

Promise PaymentService::verify(const Json& purchase, const Account& account, bool acceptLocalPayment) const {
    const std::string url = m_baseUrl + kCallbackPath +
                            "?printInfo=1&provider=" + platform::encodeFormComponent(m_provider) +
                            "&local=" + (acceptLocalPayment ? "true" : "false");
    log().info("verify:", purchase.is_object() ? textOf(purchase.value("productId", Json(""))) : "", account.serverId,
               account.memberId);
    return Http::request("POST", url, Value(formOf(purchase, account)), false, m_timeoutMs)
        .then([](const Value& reply) -> Value {
            Json record = Json::parse(reply.str(), nullptr, false);
            // The throw inside `then` becomes the promise's rejection; without it an HTML error
            // page would reach `verdictOf` and count as Credited.
            if (record.is_discarded() || !record.is_object()) throw Value("payment.badReply");
            log().info("verify: answer", platform::redactRecord(record));
            return record;
        });
}

}
