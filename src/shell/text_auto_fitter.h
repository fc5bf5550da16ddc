#pragma once
// Keeps a word-wrapped text field centred on the box it had when the fitter was made,
// however many lines its text takes (the achievements board's condition text): text lower
// than the box moves down, taller text grows equally above and below the box's centre.
// Only text set through the fitter is re-centred. The field is not owned.
#include <memory>
#include <string>
#include <string_view>

#include "rt/text_field.h"

class TextAutoFitter {
public:
    // Records the field's y and height, then wraps its text at its width and lets its
    // height follow the text (which may resize it at once, without re-centring).
    explicit TextAutoFitter(const std::shared_ptr<rt::TextField>& field);

    // Plain text; setting it re-centres the field.
    std::string text() const;
    void setText(std::string_view value);
    // The game's simple mark-up; setting it re-centres the field.
    std::string htmlText() const;
    void setHtmlText(std::string_view value);

    // Lets go of the field (the field itself is left as it is). Text set afterwards, or set
    // once the field is gone, changes nothing.
    void destroy();

private:
    void fix(rt::TextField& tf);

    std::weak_ptr<rt::TextField> _tf;
    double _default_y = 0;
    double _default_height = 0;
};
