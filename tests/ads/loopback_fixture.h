#pragma once
// The advert and service tests: the game's classes on the virtual clock, talking over real
// HTTP (the desktop client) to a cpp-httplib server on 127.0.0.1 that the test scripts
// route by route, with the desktop web views and their page engine.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/root_fixture.h"
#include "platform/curl_http.h"
#include "platform/html_web_view.h"
#include "render/html_engine.h"
#include "render/render.h"
#include "rt/phone.h"
#include "rt/runtime.h"
#include "shell/main.h"

namespace loopback {

using namespace std::chrono_literals;

struct Reply {
    int status = 200;
    std::string body;
    std::string type = "text/plain; charset=utf-8";
    int delayMs = 0;    // real milliseconds before answering
    bool hold = false;  // answer only once release() is called
};

inline std::string page(const std::string& title, const std::string& body = "広告",
                        const std::string& link = "http://127.0.0.1:9/landing") {
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><p>" +
           body + "</p><a href=\"" + link + "\">" + link + "</a></body></html>";
}

class Server {
public:
    Server() {
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            Reply r;
            {
                std::lock_guard lock(m_);
                log_.push_back(req.target);
                r = replyFor(req.path);
            }
            if (r.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(r.delayMs));
            if (r.hold) {
                std::unique_lock lock(m_);
                cv_.wait_for(lock, 20s, [this] { return released_ || stopping_; });
            }
            res.status = r.status;
            res.set_content(r.body, r.type.c_str());
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~Server() {
        {
            std::lock_guard lock(m_);
            stopping_ = true;
        }
        cv_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The standing reply for a path prefix (the longest wins).
    void route(const std::string& prefix, Reply r) {
        std::lock_guard lock(m_);
        routes_[prefix] = std::move(r);
    }
    void release() {
        {
            std::lock_guard lock(m_);
            released_ = true;
        }
        cv_.notify_all();
    }
    std::vector<std::string> log() {
        std::lock_guard lock(m_);
        return log_;
    }
    // Requests whose path starts with the prefix.
    std::vector<std::string> requests(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& t : log())
            if (t.rfind(prefix, 0) == 0) out.push_back(t);
        return out;
    }

private:
    Reply replyFor(const std::string& path) {
        const Reply* best = nullptr;
        std::size_t bestLen = 0;
        for (const auto& [k, v] : routes_)
            if (path.rfind(k, 0) == 0 && k.size() >= bestLen) {
                best = &v;
                bestLen = k.size();
            }
        if (best) return *best;
        return {404, page("404 Not Found", "ページが見つかりません"), "text/html; charset=utf-8"};
    }
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex m_;
    std::condition_variable cv_;
    std::map<std::string, Reply> routes_;
    std::vector<std::string> log_;
    bool released_ = false;
    bool stopping_ = false;
};

inline rt::VirtualOptions optionsFor(const std::string& dir, const std::string& base,
                                     const std::string& device) {
    rt::VirtualOptions o;
    o.settings.dataDir = dir;
    o.settings.device = device;
    o.settings.adHost = base;
    o.settings.pushHost = base;
    o.settings.switchHost = base;
    o.settings.webHost = base;
    return o;
}

struct ServerHolder {
    Server server;
};

// The root record on the virtual clock with real HTTP to the test's server and the web
// views of the desktop build.
class LoopbackTest : protected ServerHolder, public common_test::RootTest {
protected:
    explicit LoopbackTest(const std::string& device = "desktop")
        : RootTest("kinoko-ads-", [this, device](const std::string& dir) {
              return optionsFor(dir, server.base(), device);
          }) {}

    void SetUp() override {
        http = std::make_shared<platform::CurlHttpClient>();
        runtime.services().http = http;
        runtime.addPollable(http);
        auto phone = std::make_shared<rt::PhoneServices>();
        phone->html = render::makeHtmlEngine(render::sharedTextLayout());
        phone->webViews = std::make_shared<platform::HtmlWebViewFactory>();
        runtime.services().phone = phone;
        runtime.stage().addChild(main);
    }

    // Delivers what the network has brought, without moving the clock, until `done` holds
    // (or 5 real seconds have passed).
    bool pump(const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < end) {
            runtime.tick();
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }
    // As pump, with the virtual clock running a frame at a time (for waits that count time).
    bool play(const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < end) {
            runtime.step(1);
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }
    // A few ticks' worth of waiting for replies that should not come.
    void settleNetwork(int ms = 150) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            runtime.tick();
            std::this_thread::sleep_for(1ms);
        }
    }
    // Moves the virtual clock by whole frames.
    void stepSeconds(double sec) { runtime.step(static_cast<int>(sec * 24 + 0.5)); }

    std::shared_ptr<platform::CurlHttpClient> http;
};

}  // namespace loopback
