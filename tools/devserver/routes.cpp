#include "routes.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

namespace devserver {

namespace {

// Requests held by a hang rule wait here until the hang is over or the server stops.
std::mutex heldMutex;
std::condition_variable heldWake;
bool heldReleased = false;

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

// An advert or promotion page the game's web views accept: a title with none of the marks
// of an error page, and one link that a tap follows.
std::string page(const std::string& title, const std::string& body, const std::string& link) {
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><p>" +
           body + "</p><a href=\"" + link + "\">" + link + "</a></body></html>";
}

// A picture of the game's own art for the advert pages (a mushroom of the build's assets).
std::string picture(const std::string& name, int size) {
    return "<img src=\"/ad_img/" + name + ".png\" width=\"" + std::to_string(size) + "\" height=\"" +
           std::to_string(size) + "\">";
}

// The advert pages of each slot kind: an advert of a made-up app of the maker, with its
// picture and a link to its store page.
std::string advertPage(const std::string& path) {
    const std::string head =
        "<!doctype html><html><head><meta charset=\"utf-8\"><title>きのこ広告</title>"
        "<style>body{margin:0;font-size:20px;color:#3a2412;}"
        "a{color:#ffffff;text-decoration:none;}</style></head>";
    const std::string link = "/landing.html?from=" + path.substr(path.rfind('/') + 1);
    if (path.find("_fotter.php") != std::string::npos || path.find("_header.php") != std::string::npos) {
        return head +
               "<body style=\"background-color:#fff3d6;\"><table width=\"100%\" cellspacing=\"0\" "
               "cellpadding=\"0\"><tr><td width=\"100\" style=\"padding:6px 10px;\">" +
               picture("kinoko_12", 88) +
               "</td><td><div style=\"font-size:26px;font-weight:bold;\">もりのきのこ図鑑</div>"
               "<div style=\"font-size:18px;color:#8a5a34;\">あつめて、ながめて、ほっこり。</div></td>"
               "<td width=\"150\"><div style=\"background-color:#f07a52;border-radius:18px;padding:10px 8px;"
               "text-align:center;\"><a href=\"" +
               link +
               "\" style=\"font-size:22px;font-weight:bold;\">あそぶ "
               "▶</a></div></td></tr></table></body></html>";
    }
    return head +
           "<body style=\"background-color:#e4f7d6;\"><div style=\"text-align:center;padding:16px;\">"
           "<div style=\"font-size:34px;font-weight:bold;margin-bottom:8px;\">きのこの森の "
           "おみせやさん</div>" +
           picture("kinoko_30", 200) + picture("kinoko_57", 120) +
           "<div style=\"font-size:22px;margin:10px 0;color:#5a7a3a;\">かわいいきのこが "
           "100しゅるい以上！</div>"
           "<div style=\"background-color:#6cc45a;border-radius:24px;padding:14px;margin:0 60px;\"><a "
           "href=\"" +
           link +
           "\" style=\"font-size:28px;font-weight:bold;\">いますぐ "
           "ダウンロード</a></div></div></body></html>";
}

// The video networks of each system: keys, zones and weights, URL-encoded. The desktop
// build (os 4) uses none.
std::string videoConfiguration(const std::string& os) {
    std::string sys = os == "1" ? "and" : (os == "2" || os == "3") ? "ios" : "";
    if (sys.empty()) return "chd=0";
    std::string out;
    auto add = [&out](const std::string& k, const std::string& v) {
        out += (out.empty() ? "" : "&") + k + "=" + v;
    };
    add("maio_key_" + sys, "maio-media-" + sys);
    add("maio_zone_" + sys, "maio-zone-" + sys);
    add("maio_per_" + sys, "50");
    add("nend_key_" + sys, "nend-api-" + sys);
    add("nend_zone_" + sys, "8" + sys);
    add("nend_per_" + sys, "30");
    add("admob_key_" + sys, "ca-app-pub-0000000000000000~" + sys);
    add("admob_zone_" + sys, "ca-app-pub-0000000000000000%2F" + sys + "-reward");
    add("admob_per_" + sys, "20");
    add("admob_key_" + sys + "_inter", "ca-app-pub-0000000000000000~" + sys);
    add("admob_zone_" + sys + "_inter", "ca-app-pub-0000000000000000%2F" + sys + "-inter");
    add("admob_per_" + sys + "_inter", "50");
    add("nend_key_" + sys + "_inter", "nend-api-" + sys);
    add("nend_zone_" + sys + "_inter", "9" + sys);
    add("nend_per_" + sys + "_inter", "50");
    add("chd", "0");
    return out;
}

// A gzip member of `size` zero bytes, compressed as tightly as deflate goes (about a
// thousandth of the size).
std::string gzipOfZeros(std::uint64_t size) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    const std::string zeros(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    std::uint64_t left = size;
    int flush = Z_NO_FLUSH;
    do {
        const std::uint64_t take = std::min<std::uint64_t>(left, zeros.size());
        left -= take;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(take);
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&z);
    return out;
}

// A proxy's notice page in Shift_JIS: "只今大変混み合っております".
const std::string kShiftJisPage =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
    "<title>\x91\xfc\x8d\xa1\x91\xe5\x95\xcf\x8d\xac\x82\xdd\x8d\x87\x82\xc1\x82\xc4\x82\xa8"
    "\x82\xe8\x82\xdc\x82\xb7</title></head><body>\x91\xfc\x8d\xa1\x91\xe5\x95\xcf\x8d\xac"
    "\x82\xdd\x8d\x87\x82\xc1\x82\xc4\x82\xa8\x82\xe8\x82\xdc\x82\xb7\r\n</body></html>\r\n";

// What the hostile replies have sent, against the budget.
class Budget {
public:
    explicit Budget(std::uint64_t limit) : limit_(limit) {}
    // Takes n bytes; false once the budget is spent.
    bool take(std::uint64_t n) {
        const std::uint64_t before = sent_.fetch_add(n);
        return limit_ == 0 || before + n <= limit_;
    }

private:
    std::uint64_t limit_;
    std::atomic<std::uint64_t> sent_{0};
};

struct HostileState {
    Hostile mode = Hostile::none;
    std::shared_ptr<const std::string> bomb;
    Budget budget{0};
    explicit HostileState(const Options& o) : mode(o.hostile), budget(o.byteBudget) {
        if (mode == Hostile::gzipBomb) bomb = std::make_shared<const std::string>(gzipOfZeros(o.bombBytes));
    }
};

// How much a hostile reply sends at a time.
constexpr std::size_t kPiece = 64 * 1024;

void hostileReply(const std::shared_ptr<HostileState>& state, httplib::Response& res) {
    res.status = 200;
    switch (state->mode) {
        case Hostile::gzipBomb: {
            // Sent as it is: a type the server does not compress again.
            res.set_header("Content-Encoding", "gzip");
            auto bomb = state->bomb;
            res.set_content_provider(bomb->size(), "application/octet-stream",
                                     [state, bomb](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                         const std::size_t n = std::min(length, kPiece);
                                         return state->budget.take(n) && sink.write(bomb->data() + offset, n);
                                     });
            break;
        }
        case Hostile::endless: {
            auto piece = std::make_shared<const std::string>(kPiece, 'k');
            res.set_chunked_content_provider("application/octet-stream",
                                             [state, piece](std::size_t, httplib::DataSink& sink) {
                                                 return state->budget.take(piece->size()) &&
                                                        sink.write(piece->data(), piece->size());
                                             });
            break;
        }
        case Hostile::shiftJis:
            res.set_content(kShiftJisPage, "text/html; charset=Shift_JIS");
            break;
        case Hostile::none:
            break;
    }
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
    if (p == "/api_v1/get_reword_ver2.php") return {200, videoConfiguration(req.get_param_value("os"))};
    if (p == "/firebase/get_firebase_stat.php") return {200, o.analyticsSwitch};
    if (p == "/tenjin/get_tenjin_stat.php") return {200, o.attributionSwitch};
    if (p == "/APN/regist.php") return {200, "OK"};
    const std::string html = "text/html; charset=utf-8";
    if (startsWith(p, "/ad_img/")) {
        // Only a plain name of the build's bitmaps: nothing outside that folder is served.
        const std::string name = p.substr(8);
        if (!o.assetDir.empty() && name.find('/') == std::string::npos &&
            name.find("..") == std::string::npos) {
            std::ifstream in(o.assetDir + "/bitmaps/" + name, std::ios::binary);
            if (in) return {200, std::string(std::istreambuf_iterator<char>(in), {}), "image/png"};
        }
        return {404, "", "text/plain"};
    }
    if (startsWith(p, "/ad/")) return {200, advertPage(p), html};
    if (p == "/app_cm/300x250_disp_ver2.php") return {200, advertPage(p), html};
    if (p == "/prof/index_ver3.php") {
        std::string list;
        const char* names[] = {"もりのきのこ図鑑", "きのこの森の おみせやさん", "ねこと きのこの ピクニック",
                               "あめふり きのこパズル"};
        const char* pics[] = {"kinoko_12", "kinoko_30", "kinoko_57", "kinoko_80"};
        for (int i = 0; i < 4; ++i)
            list += "<tr><td width=\"130\">" + picture(pics[i], 110) +
                    "</td><td><div style=\"font-size:26px;font-weight:bold;\">" + names[i] +
                    "</div><div style=\"color:#8a5a34;\">無料であそべる ほっこりゲーム</div>"
                    "<a href=\"/landing.html?app=" +
                    std::to_string(i + 1) +
                    "\" style=\"color:#f07a52;font-weight:bold;\">くわしく見る ▶</a></td></tr>";
        return {200,
                "<!doctype html><html><head><meta charset=\"utf-8\"><title>アプリ一覧</title></head>"
                "<body style=\"background-color:#ffffff;margin:10px;font-size:20px;color:#3a2412;\">"
                "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"8\">" +
                    list + "</table></body></html>",
                html};
    }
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

bool parseHostile(const std::string& name, Hostile& out) {
    if (name == "gzip-bomb") {
        out = Hostile::gzipBomb;
    } else if (name == "endless") {
        out = Hostile::endless;
    } else if (name == "shift-jis") {
        out = Hostile::shiftJis;
    } else {
        return false;
    }
    return true;
}

void installRoutes(httplib::Server& server, Options options) {
    auto shared = std::make_shared<Options>(std::move(options));
    auto logMutex = std::make_shared<std::mutex>();
    auto hostile = shared->hostile == Hostile::none ? nullptr : std::make_shared<HostileState>(*shared);
    server.Get(".*", [shared, logMutex, hostile](const httplib::Request& req, httplib::Response& res) {
        const Options& o = *shared;
        if (hostile) {
            hostileReply(hostile, res);
            if (o.log) {
                std::lock_guard lock(*logMutex);
                o.log(logLine(req, res.status));
            }
            return;
        }
        Reply r = replyFor(req, o);
        for (const auto& rule : o.rules) {
            if (!startsWith(req.path, rule.prefix)) continue;
            if (rule.hang) {
                // Logged as it comes in too, so a request that is held shows in the log.
                if (o.log) {
                    std::lock_guard lock(*logMutex);
                    o.log(logLine(req, 0) + " held");
                }
                std::unique_lock held(heldMutex);
                heldWake.wait_for(held, std::chrono::seconds(60), [] { return heldReleased; });
            }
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

void releaseHeld() {
    {
        std::lock_guard lock(heldMutex);
        heldReleased = true;
    }
    heldWake.notify_all();
}

bool splitRule(const std::string& text, std::string& prefix, std::string& value) {
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    prefix = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

}  // namespace devserver
