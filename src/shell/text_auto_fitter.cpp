/*
 * Moves a text field after each text change so that its middle stays at the middle of the box
 * recorded at construction.
 */
#include "shell/text_auto_fitter.h"

TextAutoFitter::TextAutoFitter(const std::shared_ptr<rt::TextField>& field) : _tf(field) {
    if (!field) return;
    _default_y = field->y();
    _default_height = field->height();
    // Wrapping needs a many-line field in this runtime (a one-line field shows no breaks).
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setAutoSize(rt::TextFieldAutoSize::Left);
}

std::string TextAutoFitter::text() const {
    auto tf = _tf.lock();
    return tf ? tf->text() : std::string();
}

void TextAutoFitter::setText(std::string_view value) {
    if (auto tf = _tf.lock()) {
        tf->setText(value);
        fix(*tf);
    }
}

std::string TextAutoFitter::htmlText() const {
    auto tf = _tf.lock();
    return tf ? tf->htmlText() : std::string();
}

void TextAutoFitter::setHtmlText(std::string_view value) {
    if (auto tf = _tf.lock()) {
        tf->setHtmlText(value);
        fix(*tf);
    }
}

void TextAutoFitter::destroy() {
    _tf.reset();
}

void TextAutoFitter::fix(rt::TextField& tf) {
    // It starts from the recorded y, so repeated calls do not drift. With y 100 and box height 60,
    // a text 40 high lands at 110 and one 80 high at 90.
    tf.setY(_default_y + (_default_height - tf.height()) / 2);
}
