#include "ads/ad_ng.h"

#include <nlohmann/json.hpp>

#include "rt/html_text.h"
#include "rt/kv_store.h"
#include "rt/runtime.h"
#include "util/my_util.h"

namespace {

rt::KeyValueStore* store() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    return runtime ? runtime->services().kvStore.get() : nullptr;
}

std::string storeKey() {
    return std::string(AdNG::STORE) + "." + AdNG::KEY;
}

}  // namespace

AdNG::AdNG(const std::string& domain, Main* main)
    : ServerFetch(main), url(domain + "/api_v1/ad_ng_list.php") {
    if (rt::KeyValueStore* kv = store(); kv && !kv->get(storeKey())) setList({});
    start();
}

std::string AdNG::attemptUrl() {
    return url + "?xram=" + std::to_string(MyUtil::xGetRandom(1, 1000));
}

std::vector<std::string> AdNG::get_ng_list() const {
    rt::KeyValueStore* kv = store();
    if (!kv) return {};
    auto text = kv->get(storeKey());
    if (!text) return {};
    try {
        auto j = nlohmann::json::parse(*text);
        std::vector<std::string> out;
        for (const auto& e : j)
            if (e.is_string()) out.push_back(e.get<std::string>());
        return out;
    } catch (const std::exception&) {
        return {};
    }
}

void AdNG::setList(const std::vector<std::string>& list) {
    if (rt::KeyValueStore* kv = store()) kv->set(storeKey(), nlohmann::json(list).dump());
}

bool AdNG::handleReply(const std::string& body) {
    // The list is address fragments in UTF-8; other bytes (a proxy's page in another
    // encoding) are a reply the game cannot read: the stored list stays and the fetch
    // tries again.
    if (!rt::isUtf8(body)) return false;
    const std::string text = MyUtil::trim(body);
    if (text.empty()) return true;  // an empty reply keeps the stored list
    std::vector<std::string> list;
    std::size_t from = 0;
    while (true) {
        const auto at = text.find("\r\n", from);
        list.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 2;
    }
    setList(list);
    return true;
}
