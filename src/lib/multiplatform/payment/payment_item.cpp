/*
 * Binds a shop pack's fields to their names for the meta system, through one descriptor built on
 * the first call and shared by later ones.
 */
#include "lib/multiplatform/payment/payment_item.hpp"

namespace lib {

const MetaDescriptor& PaymentItem::metaDescriptor() {
    static const MetaDescriptor meta =
        MetaDescriptor::make<PaymentItem>("PaymentItem", [](MetaBuilder<PaymentItem>& m) {
            m.toJSON("id,price,quantity,bonus,bonusHH");
            m.field("id", &PaymentItem::id);
            m.field("price", &PaymentItem::price);
            m.field("quantity", &PaymentItem::quantity);
            m.field("bonus", &PaymentItem::bonus);
            m.field("bonusHH", &PaymentItem::bonusHH);
        });
    return meta;
}

}
