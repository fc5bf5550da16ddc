#pragma once
// Text fields: the counters, names, captions and story lines of the game. A field holds
// styled runs (plain text in its default format, or the game's simple mark-up, see
// rt/html_text.h), a box, and how the text fills it (word wrap, single or many lines,
// alignment, a box that follows the text). It measures its text through the text-layout
// service and keeps the last layout for the renderer, which lays out and draws the same
// request, so what the game measures is what the player sees.
//
// The box: the text sits 2 units (kGutter) inside each edge of it; lines wrap at the box
// width less both gutters. With autoSize on, the box follows the measured text: its height
// becomes textHeight + 4, and without word wrap its width becomes textWidth + 4 too, the
// field keeping its left edge (Left), centre (Center) or right edge (Right) in place.
//
// Characters are counted in code points; a line break counts as one.
//
// Input: a field takes no pointer input unless mouseEnabled is set (captions and counters
// lie over buttons and must not swallow their taps).
#include <optional>
#include <string>
#include <string_view>
#include <memory>
#include <vector>

#include "rt/display_object.h"
#include "rt/text_layout.h"

namespace rt {

enum class TextFieldAutoSize { None, Left, Center, Right };

// A text format; unset members leave what is there when applied.
struct TextFormat {
    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<uint32_t> color;
    std::optional<bool> bold;
    std::optional<TextAlign> align;
    std::optional<double> leading;

    bool operator==(const TextFormat&) const = default;
};

class TextField : public InteractiveObject {
public:
    static constexpr double kGutter = 2;

    // Measures with `layout`, or when null with the runtime's text-layout service at the
    // time of measuring (a fixed-width layout when there is no runtime or no service).
    explicit TextField(std::shared_ptr<TextLayout> layout = nullptr);

    // Plain text. Setting it replaces the content with the text in the default format (CR,
    // LF and CR LF are line breaks); reading gives each line break as a CR.
    std::string text() const;
    void setText(std::string_view text);
    void appendText(std::string_view text);
    const TextField* asTextField() const override { return this; }
    std::size_t length() const;

    // The mark-up. Setting parses it with the default format as the base (a <P ALIGN> sets
    // the field's alignment, otherwise the default format's applies). Reading gives the
    // normal form of rt/html_text.h with the default format as the outer FONT, e.g.
    //   <FONT SIZE="24" COLOR="#000000">one<BR><FONT COLOR="#FF0000">two</FONT></FONT>
    // wrapped in <P ALIGN="..."> when the field's alignment is not left or differs from the
    // default format's.
    std::string htmlText() const;
    void setHtmlText(std::string_view markup);

    // The format of text set from now on; all members are set when read. Setting merges the
    // set members in; it restyles nothing already there, except that an empty field takes
    // the new alignment and leading at once.
    TextFormat defaultTextFormat() const;
    void setDefaultTextFormat(const TextFormat& format);
    // Restyles characters begin..end-1 (begin -1: all; end -1 with begin set: the one
    // character at begin). Alignment and leading apply to the whole field.
    void setTextFormat(const TextFormat& format, int begin = -1, int end = -1);
    // The members that are the same over the range (alignment and leading always set).
    TextFormat getTextFormat(int begin = -1, int end = -1) const;
    // The colour of all the text and of the default format.
    uint32_t textColor() const { return defaultStyle_.color; }
    void setTextColor(uint32_t rgb);

    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    // false: one line; line breaks in the content are kept but not shown as breaks.
    bool multiline() const { return multiline_; }
    void setMultiline(bool on);
    TextFieldAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(TextFieldAutoSize mode);
    // The alignment the text is laid out with.
    TextAlign align() const { return align_; }
    double leading() const { return leading_; }

    bool selectable() const { return selectable_; }
    void setSelectable(bool on) { selectable_ = on; }
    bool background() const { return background_; }
    void setBackground(bool on);
    uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(uint32_t rgb);
    bool border() const { return border_; }
    void setBorder(bool on);
    uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(uint32_t rgb);

    // The box in the field's own units. width()/height() (inherited) read the drawn size,
    // scale included. These setters hide DisplayObject's, which scale: on a text field they
    // resize the box (divided by the scale, so that width() reads the value back) and the
    // text is laid out again. They override the display object's scaling resize.
    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    void setWidth(double v) override;
    void setHeight(double v) override;
    void setBoxSize(double width, double height);

    // Measured text, as of the last change.
    double textWidth() const { return layout_.textWidth; }
    double textHeight() const { return layout_.textHeight; }
    int numLines() const { return static_cast<int>(layout_.lines.size()); }

    // For the renderer: the styled runs, the request they are laid out with, and the result
    // (line positions are in the text area, which starts at (kGutter, kGutter) in the box).
    const std::vector<TextRun>& runs() const { return runs_; }
    TextLayoutRequest layoutRequest() const;
    const TextLayoutResult& lastLayout() const { return layout_; }
    // The style of text set from now on (the default format without alignment and leading).
    const TextStyle& defaultStyle() const { return defaultStyle_; }

    Rectangle localContentBounds() const override;
    bool hitTestLocalContent(double x, double y, bool shapeFlag) const override;

private:
    void replaceRuns(std::vector<TextRun> runs, TextAlign align);
    // Splits the runs so that a run starts at character `index`; returns that run's index.
    std::size_t splitAt(std::size_t index);
    void relayout();
    TextLayout& layoutService() const;

    std::shared_ptr<TextLayout> layoutOverride_;
    std::vector<TextRun> runs_;
    TextStyle defaultStyle_;
    TextAlign defaultAlign_ = TextAlign::Left;
    double defaultLeading_ = 0;
    TextAlign align_ = TextAlign::Left;
    double leading_ = 0;
    bool wordWrap_ = false;
    bool multiline_ = false;
    TextFieldAutoSize autoSize_ = TextFieldAutoSize::None;
    bool selectable_ = true;
    bool background_ = false;
    uint32_t backgroundColor_ = 0xFFFFFF;
    bool border_ = false;
    uint32_t borderColor_ = 0x000000;
    double boxWidth_ = 100;
    double boxHeight_ = 100;
    TextLayoutResult layout_;
};

}  // namespace rt
