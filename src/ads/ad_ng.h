#pragma once
// The advert block list: address fragments fetched from the advert server once per run and
// kept in the platform's own store ("ng_ad_string", key ngArray), so a run starts with the
// list of an earlier one. A navigation inside an advert slot whose target holds one of the
// fragments stays inside the slot.
#include <cstdint>
#include <string>
#include <vector>

#include "ads/server_fetch.h"

class Main;

class AdNG : public ServerFetch {
public:
    // Without a host (a bare record) nothing is fetched.
    AdNG() : ServerFetch(nullptr) {}
    AdNG(const std::string& domain, Main* main);

    // The stored list, read afresh each time (a list that arrives later applies at once).
    std::vector<std::string> get_ng_list() const;

    static constexpr const char* STORE = "ng_ad_string";
    static constexpr const char* KEY = "ngArray";

    std::string url;

protected:
    std::string attemptUrl() override;
    bool handleReply(const std::string& body) override;

private:
    void setList(const std::vector<std::string>& list);
};

using AD_NG = AdNG;
