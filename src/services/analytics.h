#pragma once
// The analytics (MyFireBase) and attribution (MyTenjin) clients. Each is switched on by its
// server only for this app on devices in Japanese; a switch request that fails while the
// app is suspended is marked and restarted on resume.
//
// This build sends no switch requests and has neither service: both stay off for the run
// and drop their events; the resume step only clears the mark.
#include <cstdint>
#include <map>
#include <string>

class Main;

class AnalyticsBase {
public:
    AnalyticsBase(std::string name, std::string checkUrl, std::string language);
    virtual ~AnalyticsBase() = default;

    // The resume step: restarts a marked request of a service found supported and not yet
    // set up; otherwise only clears the mark.
    void _fukki();
    // The diagnostic log; writes nothing.
    void log(const std::string&) {}

    static constexpr int32_t ADD_OK = 1;
    static constexpr int32_t ADD_NO = 0;

    Main* main;
    std::string name;
    std::string checkUrl;
    std::string _language;
    bool isSupport = false;  // the service is set up and takes events
    bool createFlg = false;  // the service's set-up has run to its end
    int32_t chudanFlg = 0;   // a switch request failed while suspended and waits for the resume

protected:
    virtual void setUp() {}
};

class MyFireBase : public AnalyticsBase {
public:
    MyFireBase();
    // One analytics event; dropped while the service is off.
    void send(const std::string& _name, const std::map<std::string, std::string>& _para = {});
};

class MyTenjin : public AnalyticsBase {
public:
    MyTenjin();
    void sendEvent(const std::string& _eventName);
    void sendEventWithValue(const std::string& _eventName, int32_t _value);
};
