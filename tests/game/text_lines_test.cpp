// The game's Japanese texts in the boxes that show them, laid out with the shipped font as
// the binary lays them out: the customers' order messages, thanks, greetings and remarks,
// their descriptions, the mushrooms' descriptions, the goals' conditions, the unlock line
// and the shelf's calls. No wrapped line is left with one or two characters of its
// sentence ("の。", "を！" alone), no line starts with what Japanese never starts a line
// with, and every text stays inside its box.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/scenario.h"
#include "data/tables.h"
#include "game/game_state.h"
#include "pieces/placed_control.h"
#include "render/render.h"
#include "rt/html_text.h"
#include "rt/name_path.h"
#include "rt/text_field.h"
#include "shell/main.h"
#include "shell/text_auto_fitter.h"
#include "util/sutility.h"

namespace {

// What a line may not start with: closing punctuation and brackets, the long vowel mark,
// small kana, the iteration marks.
bool startsNoLine(char32_t c) {
    static const std::u32string never =
        U"。、，．,.！？!?）」』】〕〉》］｝)]}ーｰ〜～…‥・：；:;"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶゝゞヽヾ々";
    return never.find(c) != std::u32string::npos;
}

struct Box {
    const char* symbol;  // the clip that holds the field
    const char* field;   // its name path in the clip
    bool autoFitted;     // set through a TextAutoFitter (the box grows with its text)
};

struct Texts {
    Box box;
    std::vector<std::string> texts;
};

class GameTexts : public scenario::AppTest {
protected:
    void SetUp() override {
        start();
        settle();
        tables = main()._tables;
        ASSERT_TRUE(tables);
    }

    // Column `column` of every row of a table, "@" as line breaks where the game makes them.
    template <class Get>
    std::vector<std::string> column(int rows, int col, bool breaks, Get get) {
        std::vector<std::string> out;
        for (int r = 1; r <= rows; ++r) {
            std::string t = get(r, col);
            if (!t.empty()) out.push_back(breaks ? Sutility::kaigyo_henkan(t) : t);
        }
        return out;
    }
    std::vector<std::string> irainushi(int from, int to, bool breaks) {
        std::vector<std::string> out;
        for (int c = from; c <= to; ++c)
            for (auto& t : column(GameState::ORDER_CHARA_PICTURE_MAX, c, breaks,
                                  [this](int r, int k) { return tables->getIrainushiData(r, k); }))
                out.push_back(t);
        return out;
    }

    // What is wrong with `text` in the box, one finding a line; empty when all is well.
    std::string check(const Box& box, const std::string& text) {
        std::shared_ptr<rt::DisplayObject> clip = scenario::sharedLibrary()->create(box.symbol);
        if (!clip || !clip->asContainer()) return std::string("no clip ") + box.symbol + "\n";
        auto* field = dynamic_cast<rt::TextField*>(rt::findByNamePath(*clip->asContainer(), box.field));
        if (!field) return std::string("no field ") + box.field + " in " + box.symbol + "\n";
        std::shared_ptr<rt::TextField> held = field->parent()->getChildByNameAs<rt::TextField>(field->name());
        const double boxHeight = field->boxHeight();
        if (box.autoFitted) {
            TextAutoFitter fitter(held);
            fitter.setText(text);
        } else {
            field->setText(text);
        }
        const rt::TextLayoutRequest request = field->layoutRequest();
        const rt::TextLayoutResult laid = layout->layout(request);
        std::u32string chars;
        for (const rt::TextRun& run : request.runs)
            for (const rt::Utf8Char& u : rt::decodeUtf8(run.text)) chars.push_back(u.code);

        std::ostringstream out;
        const std::string where = std::string(box.symbol) + "." + box.field + " \"" + text + "\": ";
        for (std::size_t i = 0; i < laid.lines.size(); ++i) {
            const std::size_t begin = laid.lines[i].firstChar;
            const std::size_t end = i + 1 < laid.lines.size() ? laid.lines[i + 1].firstChar : chars.size();
            const bool paragraphStart = begin == 0 || chars[begin - 1] == U'\n';
            const bool paragraphEnd = end == chars.size() || chars[end - 1] == U'\n';
            std::size_t shown = 0;
            for (std::size_t k = begin; k < end; ++k)
                if (chars[k] != U'\n' && chars[k] != U' ' && chars[k] != U'　') ++shown;
            if (!paragraphStart && paragraphEnd && shown <= 2)
                out << where << "line " << i + 1 << " holds " << shown << " character(s)\n";
            if (!paragraphStart && begin < chars.size() && startsNoLine(chars[begin]))
                out << where << "line " << i + 1 << " starts with a character that starts no line\n";
        }
        const double room = field->boxWidth() - 2 * rt::TextField::kGutter;
        if (request.wordWrap && laid.textWidth > room + 0.5)
            out << where << laid.textWidth << " wide in " << room << "\n";
        const double height = box.autoFitted ? boxHeight : field->boxHeight();
        if (laid.textHeight > height - 2 * rt::TextField::kGutter + 0.5)
            out << where << laid.textHeight << " high in " << height << "\n";
        return out.str();
    }

    std::shared_ptr<Tables> tables;
    std::shared_ptr<rt::TextLayout> layout = render::sharedTextLayout(rt::defaultAssetDir());
};

TEST_F(GameTexts, EveryTextLiesInItsBoxWithoutAStrayLastLine) {
    std::vector<std::string> kinds, conditions, unlocks;
    for (int r = 1; r <= GameState::KINOKO_MAX; ++r) {
        kinds.push_back(Sutility::kaigyo_henkan(tables->getKinokoData(r, 4)));
        unlocks.push_back(tables->getKinokoData(r, 1) + " が生えてきます");
    }
    for (int r = 1; r <= 24; ++r) conditions.push_back(Sutility::kaigyo_henkan(tables->getJissekiData(r, 2)));
    std::vector<std::string> calls(GameState::CHARA_FUKIDASHI.begin(), GameState::CHARA_FUKIDASHI.end());

    const std::vector<Texts> table = {
        {{"OrderPop", "pop.orderCharaMessageText", false}, irainushi(3, 7, true)},
        {{"OrderHousyuuPop", "pop.fukidashi.mc.fukidashiText", false}, irainushi(8, 12, false)},
        {{"OrderIrainushiPop", "pop.orderCharaMessage1Text", false}, irainushi(2, 2, true)},
        {{"OrderCharaFukidashi", "mc.fukidashiText", false}, irainushi(13, 19, false)},
        {{"ZukanSyousaiPop", "pop.setsumeiText", false}, kinds},
        {{"JissekiPop", "pop.jissekiJoukenText", true}, conditions},
        {{"KinokoKaihouKanryouPop", "pop.setsumeiText", false}, unlocks},
        {{"CharaFukidashi", "mc.fukidashiText", false}, calls},
    };
    std::string findings;
    int checked = 0;
    for (const Texts& row : table) {
        ASSERT_FALSE(row.texts.empty()) << row.box.symbol;
        for (const std::string& text : row.texts) {
            findings += check(row.box, text);
            ++checked;
        }
    }
    EXPECT_EQ(findings, "") << "of " << checked << " texts";
}

}  // namespace
