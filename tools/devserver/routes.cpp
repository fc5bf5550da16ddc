#include "routes.h"

#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

namespace devserver {

namespace {

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

// An advert or promotion page the game's web views accept: a title with none of the marks
// of an error page, and one link that a tap follows.
std::string page(const std::string& title, const std::string& body, const std::string& link) {
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><p>" +
           body + "</p><a href=\"" + link + "\">" + link + "</a></body></html>";
}

struct Reply {
    int status = 200;
    std::string body;
    std::string type = "text/plain; charset=utf-8";
};

Reply replyFor(const httplib::Request& req, const Options& o) {
    const std::string& p = req.path;
    const std::string landing = "/landing.html";
    if (startsWith(p, "/install/")) return {200, "OK"};
    if (p == "/api_v1/ad_ng_list.php") return {200, o.blockList};
    // No video network is configured for the desktop: the mediator sets nothing up.
    if (p == "/api_v1/get_reword_ver2.php") return {200, "chd=0"};
    if (p == "/firebase/get_firebase_stat.php") return {200, o.analyticsSwitch};
    if (p == "/tenjin/get_tenjin_stat.php") return {200, o.attributionSwitch};
    if (p == "/APN/regist.php") return {200, "OK"};
    const std::string html = "text/html; charset=utf-8";
    if (startsWith(p, "/ad/")) return {200, page("きのこ広告", "広告枠 " + p, landing), html};
    if (p == "/app_cm/300x250_disp_ver2.php")
        return {200, page("おすすめアプリ", "全画面のおすすめ", landing), html};
    if (p == "/prof/index_ver3.php") return {200, page("アプリ一覧", "おすすめのアプリ一覧", landing), html};
    if (p == "/api_v1/review.php") return {200, page("レビュー", "レビューのお願い", landing), html};
    if (p == "/api_v1/tw_common.php")
        return {200, page("投稿", req.get_param_value("in_msg"), landing), html};
    if (p == "/app_p/privacy.html")
        return {200, page("プライバシーポリシー", "プライバシーポリシー", landing), html};
    if (startsWith(p, "/qv-")) return {200, page("友だち追加", "友だち追加のページ", landing), html};
    if (p == landing) return {200, page("ようこそ", "リンク先のページ", "/"), html};
    return {404, page("404 Not Found", "ページが見つかりません", "/"), html};
}

}  // namespace

std::string logLine(const httplib::Request& req, int status) {
    std::string target = req.path;
    std::string query;
    for (const auto& [k, v] : req.params) query += (query.empty() ? "?" : "&") + k + "=" + v;
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &tm);
    return std::string(stamp) + " " + req.method + " " + target + query + " " + std::to_string(status);
}

void installRoutes(httplib::Server& server, Options options) {
    auto shared = std::make_shared<Options>(std::move(options));
    auto logMutex = std::make_shared<std::mutex>();
    server.Get(".*", [shared, logMutex](const httplib::Request& req, httplib::Response& res) {
        const Options& o = *shared;
        Reply r = replyFor(req, o);
        for (const auto& rule : o.rules) {
            if (!startsWith(req.path, rule.prefix)) continue;
            if (rule.hang) std::this_thread::sleep_for(std::chrono::seconds(60));
            if (rule.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(rule.delayMs));
            if (rule.status > 0) r = {rule.status, "failure switched on for " + rule.prefix};
            break;
        }
        res.status = r.status;
        res.set_content(r.body, r.type.c_str());
        if (o.log) {
            std::lock_guard lock(*logMutex);
            o.log(logLine(req, r.status));
        }
    });
}

bool splitRule(const std::string& text, std::string& prefix, std::string& value) {
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    prefix = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

}  // namespace devserver
