/*
 * Runs the same random additions and sweeps on render::AddressMap and on a std::map, then compares
 * the two for every address after each round.
 */
#include "render/address_map.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

// Checked against a std::map through growth, sweeps that drop most records, and lookups of
// addresses never added, with records held by reference while others are added.
TEST(AddressMap, KeepsEveryRecordThroughGrowthAndSweeps) {
    // Only the elements' addresses matter, as keys; the vector is never resized, so they stay
    // valid.
    std::vector<int> objects(5000);
    render::AddressMap<int> map;
    std::map<const void*, int> model;
    std::mt19937 random(7);
    int* held = &map[&objects[0]];
    *held = -1;
    model[&objects[0]] = -1;
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 3000; ++i) {
            // Starts from 1 so that no random write touches the held record of object 0.
            const int at = 1 + int(random() % (objects.size() - 1));
            map[&objects[at]] = at + round;
            model[&objects[at]] = at + round;
        }
        EXPECT_EQ(*held, -1) << "a record moved while others were added";
        // Keeps object 0 and multiples of 3: object 5 in round 1 holds 6 and stays.
        map.eraseIf([&](const void* key, const int& v) { return key != &objects[0] && v % 3 != 0; });
        std::erase_if(model, [&](const auto& e) { return e.first != &objects[0] && e.second % 3 != 0; });
        // Fetched again because the sweep may move records.
        held = map.find(&objects[0]);
        ASSERT_NE(held, nullptr);
        ASSERT_EQ(map.size(), model.size());
        for (std::size_t i = 0; i < objects.size(); ++i) {
            auto it = model.find(&objects[i]);
            const int* found = map.find(&objects[i]);
            ASSERT_EQ(found != nullptr, it != model.end()) << "object " << i << ", round " << round;
            if (found) {
                EXPECT_EQ(*found, it->second);
            }
        }
    }
    map.clear();
    EXPECT_EQ(map.find(&objects[0]), nullptr);
    // A record added after clear starts from zero.
    EXPECT_EQ(map[&objects[1]], 0);
}

}  // namespace
