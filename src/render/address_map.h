#pragma once
// Records kept by the address of the object they are about, for the lookups a frame makes
// by the thousand: an open-addressed table of indices into a deque of records. A record
// stays where it is while others are added (a walk holds one while it adds those below);
// only eraseIf moves them.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace render {

template <class Value>
class AddressMap {
public:
    using Key = const void*;

    // The record of `key`, or null.
    Value* find(Key key) {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = home(key);; i = (i + 1) & mask_) {
            const uint32_t s = slots_[i];
            if (s == 0) return nullptr;
            if (entries_[s - 1].first == key) return &entries_[s - 1].second;
        }
    }
    const Value* find(Key key) const { return const_cast<AddressMap*>(this)->find(key); }
    bool contains(Key key) const { return find(key) != nullptr; }

    // The record of `key`, made (value-initialised) when there is none.
    Value& operator[](Key key) {
        if ((entries_.size() + 1) * 2 > slots_.size()) grow();
        for (std::size_t i = home(key);; i = (i + 1) & mask_) {
            const uint32_t s = slots_[i];
            if (s == 0) {
                entries_.emplace_back(key, Value{});
                slots_[i] = uint32_t(entries_.size());
                return entries_.back().second;
            }
            if (entries_[s - 1].first == key) return entries_[s - 1].second;
        }
    }

    std::size_t size() const { return entries_.size(); }
    void clear() {
        entries_.clear();
        slots_.clear();
        mask_ = 0;
    }

    // Drops every record for which drop(key, value) is true; the last record takes the
    // place of each one dropped (so only as many move), and the table is made again.
    template <class Drop>
    void eraseIf(Drop drop) {
        bool dropped = false;
        for (std::size_t i = 0; i < entries_.size();) {
            if (!drop(entries_[i].first, entries_[i].second)) {
                ++i;
                continue;
            }
            if (i + 1 != entries_.size()) entries_[i] = std::move(entries_.back());
            entries_.pop_back();
            dropped = true;
        }
        if (dropped) reindex(slots_.size());
    }

private:
    std::size_t home(Key key) const {
        // Objects lie at least 16 bytes apart; the multiply spreads the rest over the table.
        const uint64_t h = (uint64_t(reinterpret_cast<uintptr_t>(key)) >> 4) * 0x9E3779B97F4A7C15ull;
        return std::size_t(h >> shift_) & mask_;
    }
    void grow() { reindex(std::max<std::size_t>(64, slots_.size() * 2)); }
    void reindex(std::size_t size) {
        while (size > 64 && entries_.size() * 4 < size) size /= 2;  // shrinks after a sweep
        size = std::max<std::size_t>(64, std::bit_ceil(size));
        while ((entries_.size() + 1) * 2 > size) size *= 2;
        slots_.assign(size, 0);
        mask_ = size - 1;
        shift_ = 64 - std::countr_zero(size);
        for (std::size_t e = 0; e < entries_.size(); ++e) {
            std::size_t i = home(entries_[e].first);
            while (slots_[i] != 0) i = (i + 1) & mask_;
            slots_[i] = uint32_t(e + 1);
        }
    }

    std::deque<std::pair<Key, Value>> entries_;
    std::vector<uint32_t> slots_;  // an entry's index + 1; 0: empty
    std::size_t mask_ = 0;
    int shift_ = 58;
};

}  // namespace render
