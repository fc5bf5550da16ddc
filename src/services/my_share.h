#pragma once
// The share composer: hands a text and a picture to the system share sheet, holding the
// app suspended while the sheet is open.
//
// This build has no share sheet, so sharing stays unavailable: shareStrImage does nothing
// and the app is not suspended.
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
    bool _isSupported = false;  // the share service is set up on a supported system
};
