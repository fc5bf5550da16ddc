/*
 * Holds the table of sounds with their playback settings and turns an entry into 16-bit samples.
 * Rendering calls the entry's generator, shapes the result as a loop or a one-shot, scales all
 * channels by one factor and interleaves them. The two kinds part ways early: one-shots are
 * filtered, trimmed and faded, while loops keep their length and their seam and gain just a
 * lead-in.
 */
#include "catalog.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "effects.h"
#include "music.h"

namespace soundgen {
namespace {

// The loudest an asset itself may peak: a decibel of headroom below full scale.
constexpr double kMaxAssetPeak = 0.891;

// Wraps a one-channel generator so that it returns a list of channels like the stereo ones. The
// generator runs when the asset is rendered, not when the table is built.
std::function<std::vector<Mono>()> mono(Mono (*fn)()) {
    return [fn] { return std::vector<Mono>{fn()}; };
}

std::function<std::vector<Mono>()> stereo(std::vector<Mono> (*fn)()) {
    return fn;
}

// A loop whose passes start `lead` samples in: the head of the file crossfades from the loop's
// own start into its last `lead` samples, so the end flows into the offset (where every pass
// begins) and also into the file's first sample, whichever way the file is looped.
Mono with_loop_lead_in(const Mono& loop, size_t lead) {
    if (lead == 0) return loop;
    // Also keeps the index n - lead + i below from wrapping under zero.
    if (lead >= loop.size()) throw std::invalid_argument("loop lead-in longer than the loop");
    Mono out(lead + loop.size());
    const size_t n = loop.size();
    // With a loop of 1000 and a lead of 4, out[0..3] moves from loop[0..3] to loop[996..999], and
    // loop[0] follows at out[4]. The half-sample shift keeps the weights symmetric: a lead of 2
    // gives about 0.15 and 0.85.
    for (size_t i = 0; i < lead; ++i) {
        const double w =
            0.5 - 0.5 * std::cos(kPi * (static_cast<double>(i) + 0.5) / static_cast<double>(lead));
        out[i] = (1.0 - w) * loop[i] + w * loop[n - lead + i];
    }
    std::copy(loop.begin(), loop.end(), out.begin() + static_cast<std::ptrdiff_t>(lead));
    return out;
}

// Drops the tail once the sound has faded below -65 dB of its peak, keeping a few milliseconds.
void trim_tail(std::vector<Mono>& channels) {
    // One threshold from the loudest channel serves all of them, so a quiet side is not judged
    // against its own peak.
    double top = 0.0;
    for (const Mono& c : channels) top = std::max(top, peak(c));
    const double floor = top * db_gain(-65.0);
    size_t end = 0;
    for (const Mono& c : channels) {
        // Searches backwards and stops at the end already found, so a later channel can extend it
        // but not shorten it. For pure silence the end stays 0.
        for (size_t i = c.size(); i > end; --i) {
            if (std::abs(c[i - 1]) > floor) {
                end = i;
                break;
            }
        }
    }
    // Cutting every channel at the same place keeps them equally long, which the interleaving in
    // render relies on.
    end = std::min(end + to_samples(0.005), channels[0].size());
    for (Mono& c : channels) c.resize(end);
}

}  // namespace

// Fields follow the order of Asset: name, offset in milliseconds, channel volume, loops, heard
// level in decibels, generator. The table is built on the first call and lives until the program
// ends, so references and pointers into it stay valid.
const std::vector<Asset>& catalog() {
    // In the order the game registers them. "se_titleMoji" also plays as "se_titleMoji2".
    static const std::vector<Asset> kAssets = {
        {"se_shikkeRankUp", 200, 0.9, false, -5.0, mono(se_shikkeRankUp)},
        {"se_shikkeRankDown", 0, 0.5, false, -7.0, mono(se_shikkeRankDown)},
        {"se_kirifuki", 0, 1.0, false, -5.0, mono(se_kirifuki)},
        {"se_kirifukiEmpty", 0, 1.8, false, -4.0, mono(se_kirifukiEmpty)},
        {"se_bookRankUp", 0, 2.5, false, -2.0, mono(se_bookRankUp)},
        {"se_kirifukiKaifukuEnsyutsu", 0, 1.2, false, -4.0, mono(se_kirifukiKaifukuEnsyutsu)},
        {"se_suiteki", 0, 1.0, false, -6.0, mono(se_suiteki)},
        {"se_kirifukiKaifukuButton", 0, 1.2, false, -4.0, mono(se_kirifukiKaifukuButton)},
        {"se_houchiBonus", 0, 1.0, false, -3.0, mono(se_houchiBonus)},
        {"se_jouka", 0, 2.5, false, -3.0, mono(se_jouka)},
        {"se_kaisyuu", 0, 1.2, false, -6.0, mono(se_kaisyuu)},
        {"se_kago", 0, 1.0, false, -6.0, mono(se_kago)},
        {"se_orderTassei", 0, 0.6, false, -4.0, mono(se_orderTassei)},
        {"se_openingFukidashi", 0, 1.0, false, -6.0, mono(se_openingFukidashi)},
        {"se_openingGakkari", 0, 1.2, false, -4.0, mono(se_openingGakkari)},
        {"se_openingCry", 0, 0.6, false, -6.0, mono(se_openingCry)},
        {"se_kirifukiTicket", 0, 1.2, false, -4.0, mono(se_kirifukiTicket)},
        {"se_chara", 0, 0.4, false, -8.0, mono(se_chara)},
        {"se_kirakira", 0, 0.8, false, -4.0, mono(se_kirakira)},
        {"se_newKinoko", 0, 1.0, true, -10.0, mono(se_newKinoko)},
        {"se_newKinokoNarisou", 0, 2.5, false, -2.0, mono(se_newKinokoNarisou)},
        {"se_newKinokoMoji", 0, 1.0, false, -5.0, mono(se_newKinokoMoji)},
        {"se_gomi", 0, 0.8, false, -4.0, mono(se_gomi)},
        {"se_titleMoji", 0, 2.0, false, -5.0, mono(se_titleMoji)},
        {"se_windowKey", 0, 2.0, false, -3.0, mono(se_windowKey)},
        {"se_feverNokori", 0, 0.8, false, -6.0, mono(se_feverNokori)},
        {"se_page", 0, 0.8, false, -8.0, mono(se_page)},
        {"se_button", 0, 1.0, false, -1.5, mono(se_button)},
        {"se_jissekiGet", 0, 1.0, false, -3.0, mono(se_jissekiGet)},
        {"se_buttonKaihou", 0, 0.7, false, -4.0, mono(se_buttonKaihou)},
        {"se_closeButton", 0, 1.0, false, -1.5, mono(se_closeButton)},
        {"bgm_bookRankUpPop", 0, 1.2, false, -3.0, stereo(bgm_bookRankUpPop)},
        {"bgm_houchi", 80, 1.8, true, -3.0, stereo(bgm_houchi)},
        {"bgm_ending", 0, 1.5, false, -3.0, stereo(bgm_ending)},
        {"bgm_orderStart", 0, 1.0, false, -3.0, stereo(bgm_orderStart)},
        {"bgm_kinokoKaihou", 0, 1.0, false, -3.0, stereo(bgm_kinokoKaihou)},
        {"bgm_newKinoko", 0, 1.2, true, -3.0, stereo(bgm_newKinoko)},
        {"bgm_feverResult", 0, 1.0, false, -3.0, stereo(bgm_feverResult)},
        {"bgm_fever", 0, 1.0, true, -3.0, stereo(bgm_fever)},
        {"bgm_main1", 80, 1.5, true, -3.0, stereo(bgm_main1)},
        {"bgm_main3", 50, 0.8, true, -3.0, stereo(bgm_main3)},
    };
    return kAssets;
}

// Exact, case-sensitive match; nullptr for an unknown name. The result points into the static
// table and must not be freed.
const Asset* find_asset(const std::string& name) {
    for (const Asset& a : catalog()) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

Pcm render(const Asset& asset) {
    std::vector<Mono> channels = asset.make();
    // An offset of 200 ms becomes 8820 samples.
    const size_t lead = to_samples(asset.offset_ms / 1000.0);
    if (!asset.loops) {
        // The offset is removed before trimming, since a constant shift could hold the tail above
        // the threshold. Loops skip both steps: a filter starting from rest would disturb the
        // seam, and trimming would change the loop's length.
        for (Mono& c : channels) block_dc(c);
        trim_tail(channels);
    }
    for (Mono& c : channels) {
        if (asset.loops) {
            c = with_loop_lead_in(c, lead);
        } else {
            // The fade comes before the silence is inserted; afterwards it would act on the
            // silence and leave the sound's real start abrupt.
            fade_edges(c, 0.0005, 0.01);
            c.insert(c.begin(), lead, 0.0);  // silence before the part the game plays
        }
    }
    double top = 0.0;
    for (const Mono& c : channels) top = std::max(top, peak(c));
    // Also protects the division by top below.
    if (top <= 0.0) throw std::runtime_error(asset.name + " is silent");
    // Dividing by the volume undoes what playback applies: -5 dB at volume 0.9 needs a peak of
    // 0.562 / 0.9 = 0.625. Quiet channels can hit the cap: -8 dB at 0.4 asks for 0.995 and gets
    // 0.891, so it is heard at about -9 dB.
    const double target = std::min(kMaxAssetPeak, db_gain(asset.heard_db) / asset.volume);
    const double scale = target / top;

    Pcm pcm;
    pcm.channels = static_cast<int>(channels.size());
    const size_t frames = channels[0].size();
    pcm.samples.resize(frames * channels.size());
    for (size_t i = 0; i < frames; ++i) {
        for (size_t c = 0; c < channels.size(); ++c) {
            const double v = std::clamp(channels[c][i] * scale * 32767.0, -32767.0, 32767.0);
            // Channels alternate within a frame: in stereo, frame 5 fills samples 10 and 11.
            pcm.samples[i * channels.size() + c] = static_cast<int16_t>(std::lround(v));
        }
    }
    return pcm;
}

}  // namespace soundgen
