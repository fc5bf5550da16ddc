#pragma once
// The analytics (MyFireBase) and attribution (MyTenjin) clients. Each asks its switch
// server whether it may run for this app and system, only on devices in Japanese, and is
// set up once the server answers "1". A failed switch request is tried again every 15 s
// while the app runs; one that failed while the app was suspended waits for the resume.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ads/server_fetch.h"

namespace rt {
class NativeExtension;
}  // namespace rt
class Main;

class AnalyticsBase : public ServerFetch {
public:
    AnalyticsBase(std::string name, std::string checkUrl, std::string language);

    // The resume step; a service already set up only forgets a pending failure.
    void _fukki();
    void log(const std::string&) {}

    static constexpr int32_t ADD_OK = 1;
    static constexpr int32_t ADD_NO = 0;

    Main* main;
    std::string name;
    std::string checkUrl;
    std::string _language;
    bool isSupport = false;
    bool createFlg = false;

protected:
    // The subclass's start, once the server allowed the service.
    virtual void setUp() {}
    // Constructors of subclasses call this last, so setUp finds them whole.
    void begin();
    std::string attemptUrl() override { return checkUrl; }
    bool handleReply(const std::string& body) override;
};

class MyFireBase : public AnalyticsBase {
public:
    MyFireBase();
    void send(const std::string& _name, const std::map<std::string, std::string>& _para = {});

protected:
    void setUp() override;
};

// The app's own attribution extension.
class TenjinExtension {
public:
    static constexpr const char* EXTENSION_ID = "jp.kinoko.extension.attribution";
    static bool isSupported();
    static void init(const std::string& key);
    static void sendEvent(const std::string& name);
    static void sendEventWithValue(const std::string& name, int32_t value);
    static void reset();

private:
    static inline std::shared_ptr<rt::NativeExtension> context_;
    static inline uint64_t activateListener_ = 0;
};

class MyTenjin : public AnalyticsBase {
public:
    MyTenjin();
    void sendEvent(const std::string& _eventName);
    void sendEventWithValue(const std::string& _eventName, int32_t _value);

protected:
    void setUp() override;
};
