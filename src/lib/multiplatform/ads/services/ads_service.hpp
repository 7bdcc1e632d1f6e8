#pragma once
#include <optional>
#include <string>

#include "lib/multiplatform/external_base_service.hpp"
#include "lib/utils/json.hpp"

namespace lib {

// One interstitial ad network, with its settings from the configuration's ads entry: its
// weight in the rotation (`rate`), its running credit (`count`) and whether it shows at
// start-up and to paying players. This base shows nothing. Owned by AdsAPI.
class AdsService : public ExternalBaseService {
public:
    // The configured short name; log lines only.
    std::optional<std::string> className;
    double rate = 0;
    bool showStartUp = false;
    bool forPayer = false;
    double count = 0;

    // The class name without "AdsService" ("AdMob", "Test"); settings find it by this.
    virtual std::string name() const { return ""; }
    virtual void startup() {}
    virtual void show() {}

    // Copies the keys of a setting that name a field of this service, with the record
    // rules: a flag is true only for true or "true", a number is read from its value, a
    // text is taken as it is. Other keys are ignored. Subclasses add their own fields.
    virtual void applySetting(const Json& setting);

protected:
    static bool readFlag(const Json& value);
    static double readNumber(const Json& value);
    static std::optional<std::string> readText(const Json& value);
};

}
