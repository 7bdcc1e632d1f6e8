#pragma once
#include <string>

#include "platform/signals/signal.hpp"

namespace platform {

// A web page loaded out of sight (the install tracker reads the title of its tracking page).
// Placed on the stage with a viewport; signalComplete once the page has loaded (title() then
// holds its title), signalError with a reason when it could not. This base loads nothing and
// never answers: a platform without a web view. Owned by whoever made it; dispose() stops it.
class WebView {
public:
    virtual ~WebView() = default;

    virtual void setViewport(int x, int y, int width, int height) { (void)x, (void)y, (void)width, (void)height; }
    virtual void removeViewport() {}
    virtual void loadURL(const std::string& url) { (void)url; }
    virtual std::string title() const { return {}; }
    virtual void dispose() {}

    Signal<> signalComplete;
    Signal<const std::string&> signalError;
};

}
