// Sheets of the characters: the 99 characters in their "new" pose beside their mushroom
// pictures, the hop and the blink of a few, the customers in their stretches, and the
// mushroom piece's pulse, pop-in and fall from the snail.
#include <string>
#include <vector>

#include "clipsheet.h"
#include "pieces/chara.h"
#include "pieces/kinoko.h"
#include "pieces/kinoko_gomi_ochiru.h"
#include "pieces/order_chara_n.h"
#include "pieces/picture_holders.h"
#include "rt/sprite.h"

namespace {

using clipsheet::Sheet;
using clipsheet::Shot;

// A character in its holder, the character standing at `label` (or on frame 1).
std::shared_ptr<Chara> charaIn(int rank, const std::string& label) {
    auto holder = std::dynamic_pointer_cast<Chara>(clipsheet::create("Chara"));
    auto chara = clipsheet::create("Chara" + std::to_string(rank));
    // An empty label leaves the character as it was created, which the close-up sheet uses for its
    // "frame 1" shots.
    if (!label.empty()) chara->gotoAndStop(label);
    holder->change(chara);
    return holder;
}

std::string kindCaption(int rank) {
    // The iterator is compared with the end from a second call, so kindNames() has to return the
    // same container each time. A rank without an entry gets its bare number as the caption.
    auto it = clipsheet::kindNames().find(rank);
    return std::to_string(rank) + (it == clipsheet::kindNames().end() ? "" : " " + it->second);
}

// Ticks count from the start of a shot and `first` is the frame shown at tick 0, so tick 3 with
// first 2 gives "f5". The captions match the ticks one for one, and they hold only while the clip
// advances one frame per tick without a jump.
std::vector<std::string> frameCaptions(const std::vector<int>& ticks, int first) {
    std::vector<std::string> out;
    for (int t : ticks) out.push_back("f" + std::to_string(first + t));
    return out;
}

// Each block appends a sheet and fills it through the reference `s`, which is used only until the
// next emplace_back, as that may move the vector's contents. A shot carries a caption and a
// function that makes its clip, and may add ticks and captions for them. The clips are made inside
// those functions, not while the list is being built.
std::vector<Sheet> sheets() {
    std::vector<Sheet> out;
    // The characters beside their pictures, 33 to a sheet.
    for (int page = 0; page < 3; ++page) {
        Sheet& s = out.emplace_back();
        s.file = "characters_" + std::to_string(page + 1) + ".png";
        s.title = "Chara" + std::to_string(page * 33 + 1) + " - Chara" + std::to_string(page * 33 + 33) +
                  ": the picture and the character at \"new\"";
        s.columns = 6;
        s.cellWidth = 230;
        s.cellHeight = 124;
        s.originX = 115;
        s.originY = 60;
        // Page 0 covers ranks 1 to 33, page 1 covers 34 to 66 and page 2 covers 67 to 99.
        for (int rank = page * 33 + 1; rank <= page * 33 + 33; ++rank) {
            // The rank is captured by value because the loop variable is gone by the time the
            // function runs after this list is built.
            s.shots.push_back({kindCaption(rank),
                               [rank] {
                                   auto pair = std::make_shared<rt::Sprite>();
                                   auto picture = clipsheet::packagedBitmap("kinoko_" + std::to_string(rank));
                                   // The origin is the middle of the 230 wide cell, so -56 and 56
                                   // set the picture and the character evenly on either side of
                                   // it.
                                   picture->setX(-56);
                                   pair->addChild(picture);
                                   auto holder = charaIn(rank, "new");
                                   holder->setX(56);
                                   pair->addChild(holder);
                                   return pair;
                               },
                               {12}});
        }
    }
    // A close look at a few, on the shelf (frame 1) and at "new".
    {
        Sheet& s = out.emplace_back();
        s.file = "characters_closeup.png";
        s.title = "close up: frame 1 and \"new\"";
        s.columns = 6;
        s.cellWidth = 130;
        s.cellHeight = 130;
        s.originX = 65;
        s.originY = 62;
        s.scale = 2.5;
        // Two shots per rank in six columns keep each pair side by side, three pairs to a row.
        for (int rank : {1, 10, 22, 49, 76, 99}) {
            s.shots.push_back({std::to_string(rank) + " frame 1", [rank] { return charaIn(rank, ""); }, {6}});
            s.shots.push_back({std::to_string(rank) + " new", [rank] { return charaIn(rank, "new"); }, {6}});
        }
    }
    // Life: the holder's hop, the body's bobs and a blink, for a few characters.
    {
        Sheet& s = out.emplace_back();
        s.file = "characters_motion.png";
        s.title = "the hop (holder from frame 2) and the body's bob and blink";
        // Ten columns match the ten ticks of `hop` and `bob` and the ten ranks of the blink.
        // Changing the length of one of these lists shifts the cells after it.
        s.columns = 10;
        s.cellWidth = 130;
        s.cellHeight = 170;
        s.originX = 65;
        s.originY = 105;
        const std::vector<int> hop{0, 3, 5, 8, 11, 14, 17, 18, 20, 22};
        for (int rank : {1, 22, 49, 99}) {
            s.shots.push_back({std::to_string(rank) + " hop",
                               [rank] {
                                   auto holder = charaIn(rank, "new");
                                   // Starting at frame 2 is what the 2 passed to frameCaptions
                                   // stands for, so tick 22 is captioned "f24".
                                   holder->gotoAndPlay(2);
                                   return holder;
                               },
                               hop, frameCaptions(hop, 2)});
        }
        // The blink: CharaArt{n} shows its lids on frames 71 to 73; the body starts at
        // its own frame, so step each art clip there directly.
        for (int rank : {1, 2, 9, 10, 12, 22, 34, 49, 60, 76}) {
            s.shots.push_back({std::to_string(rank) + " blink", [rank] {
                                   auto art = clipsheet::create("CharaArt" + std::to_string(rank));
                                   // Stops on the middle one of the three frames that show the
                                   // lids.
                                   art->gotoAndStop(72);
                                   auto holder = std::make_shared<rt::Sprite>();
                                   // The art is made without its Chara around it, so it is moved
                                   // down inside a plain sprite whose own origin stays put.
                                   art->setY(42);
                                   holder->addChild(art);
                                   return holder;
                               }});
        }
        const std::vector<int> bob{0, 4, 9, 14, 19, 24, 29, 38, 46, 55};
        s.shots.push_back({"12 body",
                           [] {
                               auto chara = clipsheet::create("Chara12");
                               // Plays the child "mc" rather than the character itself, so these
                               // captions count the body's frames: tick 55 is "f56".
                               chara->getChildByNameAs<rt::MovieClip>("mc")->gotoAndPlay(1);
                               return chara;
                           },
                           bob, frameCaptions(bob, 1)});
    }
    // The customers: their portrait, then the stretches.
    {
        Sheet& s = out.emplace_back();
        s.file = "customers_clips.png";
        s.title = "OrderChara1 - 5: portrait, \"stay\", \"walk\"; \"stay2\" and the holder's reaction";
        // One portrait, four "stay" ticks and seven "walk" ticks fill a row of twelve per
        // customer. The four "stay2" ticks and the eight of the reaction fill the last row.
        s.columns = 12;
        s.cellWidth = 140;
        s.cellHeight = 150;
        s.originX = 70;
        s.originY = 132;
        for (int no = 1; no <= OrderCharaN::ORDER_CHARA_MAX; ++no) {
            // The first stretch is read as "stay" and the second as "walk", so their order in
            // stretchesOf matters.
            const auto& stretches = OrderCharaN::stretchesOf(no);
            s.shots.push_back({"portrait " + std::to_string(no), [no] {
                                   auto p = std::make_shared<rt::Sprite>();
                                   auto picture =
                                       clipsheet::packagedBitmap("orderCharaPicture_" + std::to_string(no));
                                   picture->setY(-64);
                                   p->addChild(picture);
                                   return p;
                               }});
            const int stayEnd = stretches[0].lastFrame;
            std::vector<int> stay;
            // Spreads four ticks evenly up to the frame before the stretch's last. If "stay" ended
            // on frame 50, the ticks would be 0, 16, 32 and 48, captioned f1, f17, f33 and f49.
            // Multiplying before dividing keeps the integer rounding small.
            for (int i = 0; i < 4; ++i) stay.push_back((stayEnd - 2) * i / 3);
            // No frame is chosen here, so the captions count from frame 1, where the clip is
            // expected to start.
            s.shots.push_back({"stay", [no] { return clipsheet::create(OrderCharaN::className(no)); }, stay,
                               frameCaptions(stay, 1)});
            // "walk" begins right after "stay" and is sampled up to one frame before its end. If
            // the stretches ended on 50 and 81, this would give 51 and 80, and ticks 0, 4, 9, 14,
            // 19, 24 and 29.
            const int walkFirst = stayEnd + 1, walkLast = stretches[1].lastFrame - 1;
            std::vector<int> walk;
            for (int i = 0; i < 7; ++i) walk.push_back((walkLast - walkFirst) * i / 6);
            s.shots.push_back({"walk",
                               [no] {
                                   auto c = clipsheet::create(OrderCharaN::className(no));
                                   // The label has to lie on frame `walkFirst`, or the captions
                                   // would be off.
                                   c->gotoAndPlay("walk");
                                   return c;
                               },
                               walk, frameCaptions(walk, walkFirst)});
        }
        const std::vector<int> settle{0, 1, 2, 3};
        // The starting frame 49 is written by hand below and must be kept equal to the frame of
        // the "stay2" label in OrderChara4.
        s.shots.push_back({"4 stay2",
                           [] {
                               auto c = clipsheet::create("OrderChara4");
                               c->gotoAndPlay("stay2");
                               return c;
                           },
                           settle, frameCaptions(settle, 49)});
        const std::vector<int> react{0, 4, 8, 12, 17, 19, 22, 26};
        s.shots.push_back({"OrderChara react",
                           [] {
                               auto holder =
                                   std::dynamic_pointer_cast<OrderChara>(clipsheet::create("OrderChara"));
                               // The customer is put into the holder first, then the holder's own
                               // timeline is played from frame 2, which the captions count from.
                               holder->change(clipsheet::create("OrderChara1"));
                               holder->gotoAndPlay(2);
                               return holder;
                           },
                           react, frameCaptions(react, 2)});
    }
    {
        Sheet& s = out.emplace_back();
        s.file = "customers_closeup.png";
        s.title = "close up: the customers standing and mid-stride";
        s.columns = 5;
        s.cellWidth = 130;
        s.cellHeight = 140;
        s.originX = 65;
        s.originY = 128;
        s.scale = 2.5;
        // With the label in the outer loop the standing customers come first and the striding ones
        // after them, so each pose gets its own row of five.
        for (const char* label : {"stay", "walk"}) {
            for (int no = 1; no <= OrderCharaN::ORDER_CHARA_MAX; ++no) {
                // Wrapping the label in a std::string compares the text; comparing the bare
                // pointers would not. Standing is taken at tick 0 and the stride at tick 4.
                const int at = std::string(label) == "stay" ? 0 : 4;
                // Copying the pointer `label` is enough, as string literals live as long as the
                // program.
                s.shots.push_back({std::to_string(no) + " " + label,
                                   [no, label] {
                                       auto c = clipsheet::create(OrderCharaN::className(no));
                                       c->gotoAndPlay(label);
                                       return c;
                                   },
                                   {at}});
            }
        }
    }
    // The mushroom piece.
    {
        Sheet& s = out.emplace_back();
        s.file = "kinoko_piece.png";
        s.title = "Kinoko: pulse (from 2), pop-in (from 20), wobble (from 32); KinokoGomiOchiru's fall";
        // The nine board ranks and the four lists of nine ticks each fill one row.
        s.columns = 9;
        s.cellWidth = 120;
        s.cellHeight = 150;
        s.originX = 60;
        s.originY = 100;
        // Returns a maker that holds its own copies of the rank and the start frame, so it
        // outlives this block. The rank picks the picture's frame while `from` starts the piece's
        // own timeline: piece(7, 2) shows picture 7 and plays from frame 2.
        auto piece = [](int rank, int from) {
            return [rank, from] {
                auto k = std::dynamic_pointer_cast<Kinoko>(clipsheet::create("Kinoko"));
                k->changeBig();
                k->picture()->gotoFrame(rank);
                k->picture()->setY(-30);
                k->gotoAndPlay(from);
                return k;
            };
        };
        // The board form with its rank label, as the game screen draws a rank.
        for (int rank : {1, 3, 9, 12, 30, 47, 76, 98, 99}) {
            s.shots.push_back({"board " + std::to_string(rank), [rank] {
                                   auto k = std::dynamic_pointer_cast<Kinoko>(clipsheet::create("Kinoko"));
                                   k->change();
                                   k->picture()->gotoFrame(rank);
                                   // A piece without a rank label is drawn as it is.
                                   if (auto label = k->rankHyouji()) {
                                       // These raw pointers do not own the digits; `label` keeps
                                       // them alive through this block. A digit that is not found
                                       // stays null and is skipped when they are placed.
                                       std::vector<BitmapHolder*> digits;
                                       for (const char* d : {"rank1", "rank2", "rank3"})
                                           digits.push_back(label->getChildByNameAs<BitmapHolder>(d).get());
                                       const int shown = showDigits(digits, rank);
                                       // Row `shown - 1` centres the digits 16 apart: one at 0,
                                       // two at -8 and 8, three at -16, 0 and 16. The table has
                                       // room for at most three, and if none is shown the loop
                                       // does not run.
                                       const double xs[3][3] = {{0}, {-8, 8}, {-16, 0, 16}};
                                       for (int i = 0; i < shown; ++i)
                                           if (digits[i]) digits[i]->setX(xs[shown - 1][i]);
                                       // Rank 99 uses the label's second frame, the others its
                                       // first.
                                       label->gotoAndStop(rank == 99 ? 2 : 1);
                                   }
                                   return k;
                               }});
        }
        const std::vector<int> pulse{0, 3, 5, 7, 9, 11, 13, 15, 16};
        // The start frame is given twice, to the piece and to frameCaptions, and both must agree.
        // The same holds for the two shots below.
        s.shots.push_back({"pulse", piece(7, 2), pulse, frameCaptions(pulse, 2)});
        // The last tick, 11, is frame 31, just before the wobble's start at 32.
        const std::vector<int> pop{0, 1, 2, 3, 4, 6, 8, 10, 11};
        s.shots.push_back({"pop-in", piece(30, 20), pop, frameCaptions(pop, 20)});
        const std::vector<int> wob{0, 2, 4, 6, 8, 11, 14, 18, 22};
        s.shots.push_back({"wobble", piece(85, 32), wob, frameCaptions(wob, 32)});
        const std::vector<int> fall{0, 2, 4, 7, 10, 14, 18, 22, 26};
        s.shots.push_back({"fall",
                           [] {
                               auto g = std::dynamic_pointer_cast<KinokoGomiOchiru>(
                                   clipsheet::create("KinokoGomiOchiru"));
                               g->change();
                               g->picture()->gotoFrame(18);
                               g->gotoAndPlay(3);
                               // Two timelines run at once: the falling clip from frame 3 and the
                               // mushroom inside it from frame 2. The captions follow the falling
                               // clip.
                               g->kinoko->gotoAndPlay(2);
                               return g;
                           },
                           fall, frameCaptions(fall, 3)});
    }
    return out;
}

// Hands over the function itself rather than a finished list, under the name "characters".
const clipsheet::SheetSource kSheets{"characters", sheets};

}  // namespace
