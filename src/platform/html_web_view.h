#pragma once
// The web views of the desktop build: a page fetched with the runtime's HTTP client, its
// pictures fetched before layout, laid out and drawn by the HTML engine into a bitmap that
// stands over the whole stage at its box. A tap on a link raises the location-changing
// event with the link's target; unless it is cancelled the view loads the target itself.
#include <memory>

#include "rt/phone.h"

namespace platform {

class HtmlWebViewFactory : public rt::WebViewFactory {
public:
    // Without an engine of its own, each view takes the runtime's (services.phone->html).
    explicit HtmlWebViewFactory(std::shared_ptr<rt::HtmlEngine> engine = nullptr)
        : engine_(std::move(engine)) {}
    std::shared_ptr<rt::WebView> create() override;
    void setEngine(std::shared_ptr<rt::HtmlEngine> engine) { engine_ = std::move(engine); }

private:
    std::shared_ptr<rt::HtmlEngine> engine_;
};

// An address relative to a page's address (absolute, "//host", "/path", or "file.png").
std::string resolveUrl(const std::string& base, const std::string& ref);

}  // namespace platform
