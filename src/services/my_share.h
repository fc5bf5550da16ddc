#pragma once
// The share composer: hands a text and a picture to the system share sheet and holds the
// app suspended while the sheet is open; the sheet's close resumes it without the resume
// interstitial and without the return to the title. A sheet that fails to open resumes the
// app at once (no close would ever come).
#include <memory>
#include <string>

namespace rt {
class BitmapData;
}
class Main;

class MyShare {
public:
    MyShare();

    void shareStrImage(const std::string& _msg, const std::shared_ptr<rt::BitmapData>& _img = nullptr,
                       const std::string& _url = "");

    Main* main;
    bool _isSupported = false;

private:
    void resume();
    bool open_ = false;  // the sheet holds the suspension
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};
