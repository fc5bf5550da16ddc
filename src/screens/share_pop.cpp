#include "screens/share_pop.h"

#include "game/main_scene.h"
#include "pieces/chara.h"
#include "pieces/kinoko.h"
#include "popups/book_popups.h"
#include "popups/kinoko_syutsugen_pop.h"
#include "popups/staging_cards.h"
#include "data/tables.h"
#include "rt/bitmap.h"
#include "rt/device.h"
#include "rt/files.h"
#include "rt/image_codec.h"
#include "rt/runtime.h"
#include "rt/text_field.h"
#include "screens/story_popups.h"
#include "screens/title_scene.h"
#include "services/my_share.h"
#include "shell/main.h"
#include "util/my_util.h"
#include "util/tutility.h"

namespace {

std::shared_ptr<rt::DisplayObject> childAt(const std::shared_ptr<rt::MovieClip>& clip,
                                           const std::string& path) {
    return clip ? pieces::childAtPath(*clip, path) : nullptr;
}

}  // namespace

std::string SharePop::composeText(const std::string& line) {
    Main* root = Main::getInstance();
    const std::string name = root ? root->appName : std::string();
    // Only the first break is a CR: the share sheets of the phones keep the name on a line
    // of its own that way.
    return name + "\r" + "アプリ→" + (root ? MyUtil::appLink() : std::string()) + "\n" + line;
}

void SharePop::wireButtons() {
    latchChild("twitterButton", CODE_TWITTER);
    latchChild("lineButton", CODE_LINE);
    latchChild("shareButton", CODE_SHARE);
    latchChild("closeButton", CODE_CLOSE);
}

void SharePop::_start(rt::DisplayObject& owner) {
    Popup::_start(owner);
}

void SharePop::_startTitle(TitleScene& titleScene) {
    Popup::_start(titleScene);
}

void SharePop::_startMain(MainScene& mainScene) {
    Popup::_start(mainScene);
}

std::shared_ptr<rt::MovieClip> SharePop::picture() const {
    return panelChild("picture");
}

void SharePop::fill() {
    story::showChara(panelChild<CharaHolder>("chara1"), 1, false);
    story::showChara(panelChild<CharaHolder>("chara2"), 2, false);
    if (auto bubble = panelChild("fukidashi")) bubble->gotoAndPlay(2);
    if (auto piece = std::dynamic_pointer_cast<Kinoko>(childAt(picture(), "kinoko"))) piece->changeBig();

    MainScene* screen = mainScene();
    const std::string line = screen ? chooseMain(*screen) : chooseOwn();
    str = composeText(line);
    if (auto field = panelChild<rt::TextField>("shareText")) field->setText(str);

    // The shared picture is the picture square unless a row drew its own.
    if (!photoBitmapData && picture()) {
        const double half = PICTURE_SIZE / 2;
        photoBitmapData = Tutility::mcToBitmapData(*picture(), -half, -half, PICTURE_SIZE, PICTURE_SIZE, 1);
    }
    for (const char* name : {"twitterButton", "lineButton", "shareButton", "closeButton"})
        popups::enable(panelChild(name), true);
}

void SharePop::showKind(int32_t rank, bool withChara) {
    if (auto piece = std::dynamic_pointer_cast<Kinoko>(childAt(picture(), "kinoko"))) {
        piece->rank = rank;
        if (auto sprite = piece->picture()) sprite->gotoFrame(rank);
    }
    auto holder = std::dynamic_pointer_cast<CharaHolder>(childAt(picture(), "chara"));
    if (!holder) return;
    holder->setVisible(withChara);
    if (!withChara) return;
    story::showChara(holder, rank, true);
    Tutility::_stopAllClips(*holder);
}

void SharePop::previewOver(const rt::DisplayObject& clip, double x, double y, double size) {
    auto pic = picture();
    if (!pic) return;
    auto shot = Tutility::mcToBitmapData(clip, x, y, size, size, PICTURE_SIZE / size);
    if (!shot) return;
    preview_ = std::make_shared<rt::Bitmap>(shot, true);
    preview_->setX(-PICTURE_SIZE / 2);
    preview_->setY(-PICTURE_SIZE / 2);
    pic->addChild(preview_);
}

std::string SharePop::chooseOwn() {
    Main* root = Main::getInstance();
    showKind(1, true);
    return "#" + (root ? root->appName : std::string());
}

std::string SharePop::chooseMain(MainScene& screen) {
    Main* root = Main::getInstance();
    auto kindName = [root](int32_t rank) {
        return root && root->_tables ? root->_tables->getKinokoData(rank, 1) : std::string();
    };
    // A new kind just found: its mushroom alone.
    if (auto card = std::dynamic_pointer_cast<NewKinokoEnsyutsu>(screen.newKinokoEnsyutsu)) {
        showKind(card->kinokoRank, false);
        return kindName(card->kinokoRank) + "を見つけたよ！";
    }
    // A kind just unlocked for spawning: its mushroom and its character.
    if (auto done = std::dynamic_pointer_cast<KinokoKaihouKanryouPop>(screen.kinokoKaihouKanryouPop)) {
        showKind(done->kinokoRank, true);
        return kindName(done->kinokoRank) + "君が仲間になったよ！";
    }
    // The picture book's page of a kind; its character only once the kind is unlocked.
    if (auto page = std::dynamic_pointer_cast<ZukanSyousaiPop>(screen.zukanSyousaiPop)) {
        showKind(page->kinokoRank, screen.pageNoMax >= page->kinokoRank);
        return "キノコランク" + std::to_string(page->kinokoRank) + "  " + kindName(page->kinokoRank);
    }
    // The ending card: the card itself, without its share button, is the picture.
    if (screen.endingEnsyutsu) {
        auto button = childAt(screen.endingEnsyutsu, "matome.shareButton");
        if (button) button->setVisible(false);
        previewOver(*screen.endingEnsyutsu, 0, 100, 640);
        photoBitmapData = Tutility::mcToBitmapData(*screen.endingEnsyutsu, 0, 100, 640, 640, 1);
        if (button) button->setVisible(true);
        return "全てのキノコ君を仲間にしたよ！";
    }
    // The achievements board: the selected achievement's medal and name.
    if (screen.jissekiPop) {
        auto medal = childAt(screen.jissekiPop, "pop.jissekiMC0");
        auto name =
            std::dynamic_pointer_cast<rt::TextField>(childAt(screen.jissekiPop, "pop.jissekiNameText"));
        if (medal) {
            previewOver(*medal, -24, -24, 48);
            photoBitmapData = Tutility::mcToBitmapData(*medal, -24, -24, 48, 48, 1);
        }
        return "「" + (name ? name->text() : std::string()) + "」";
    }
    return chooseOwn();
}

void SharePop::step() {
    // The second character keeps hopping while the popup is open.
    if (auto holder = panelChild("chara2"); holder && holder->currentFrame() == 1) holder->gotoAndPlay(2);
    // Closed over the new kind's card: the card's rectangle advert comes back.
    if (stat == 1 && atLastFrame()) {
        if (MainScene* screen = mainScene())
            if (auto card = std::dynamic_pointer_cast<NewKinokoEnsyutsu>(screen->newKinokoEnsyutsu))
                card->rectanStart();
    }
}

void SharePop::releaseNamedChildren() {
    Popup::releaseNamedChildren();
    preview_.reset();
    photoBitmapData.reset();
}

namespace story {

bool keepBesideSave(const std::string& text, const rt::BitmapData* picture) {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime || !runtime->services().files || !runtime->services().imageCodec || !picture) return false;
    rt::FileSystem& files = *runtime->services().files;
    const std::string folder = files.storageDir();
    const auto png = rt::resolveName(folder, SHARE_PICTURE_FILE);
    const auto txt = rt::resolveName(folder, SHARE_TEXT_FILE);
    if (!png || !txt) return false;
    const std::vector<uint8_t> bytes = runtime->services().imageCodec->encodePng(*picture, true);
    if (bytes.empty()) return false;
    // Each through a temporary file, so that a failed write leaves the last share whole.
    auto put = [&files](const std::string& path, std::string_view data) {
        const std::string part = path + ".part";
        if (files.writeFile(part, data) && files.renameFile(part, path)) return true;
        files.removeFile(part);
        return false;
    };
    return put(*png, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) &&
           put(*txt, text);
}

void answerShare(SharePop& popup) {
    switch (popup.onButtonFlg) {
        case SharePop::CODE_TWITTER:
        case SharePop::CODE_LINE:
        case SharePop::CODE_SHARE: {
            popups::playSE("se_button");
            Main* root = Main::getInstance();
            if (root && root->myShare && root->myShare->_isSupported) {
                root->myShare->shareStrImage(popup.str, popup.photoBitmapData);
                break;
            }
            // A desktop has no share sheet: the text and the picture are kept beside the save
            // for the player to share by hand.
            rt::Runtime* runtime = rt::Runtime::currentOrNull();
            if (runtime && runtime->services().device && runtime->services().device->isDesktop())
                keepBesideSave(popup.str, popup.photoBitmapData.get());
            break;
        }
        case SharePop::CODE_CLOSE:
            popups::playSE("se_closeButton");
            popup.close();
            break;
        default:
            break;
    }
}

}  // namespace story
