#pragma once
// The simple mark-up of the game's text fields, and the text helpers around it.
//
// Reading (parseHtmlText) accepts what the game and the art write:
//   <FONT COLOR="#RRGGBB" SIZE="n" FACE="name">  colour, size (also "+n"/"-n", relative to
//                                               the enclosing size) and font of the content
//   <B>            bold
//   <BR> <BR/>     a line break
//   <P ALIGN="LEFT|CENTER|RIGHT">  a paragraph: it starts on a new line, and its closing tag
//                                  ends the line when more text follows; the first ALIGN
//                                  found is reported as the text's alignment
//   &amp; &lt; &gt; &quot; &apos; &nbsp; &#N; &#xH;  character references
// Tag and attribute names in any case, values in double, single or no quotes. CR, LF and
// CR LF in the mark-up are line breaks, like <BR>. Other tags are dropped and their content
// kept; a closing tag with no matching open tag is dropped; an open tag left unclosed lasts
// to the end; a '<' or '&' that starts no tag or reference is plain text. Attribute values
// that are not understood (a colour that is not hexadecimal, a size of 0) leave the
// enclosing style unchanged. No input makes the reader fail.
//
// Writing (writeHtmlText) gives one normal form, which the typewriter text relies on to take
// its own mark-up and font size from a field (everything before the field's text is its
// opening mark-up; the first SIZE=" in it carries the field's size):
//   [<P ALIGN="CENTER">]<FONT [FACE="f" ]SIZE="24" COLOR="#000000">content</FONT>[</P>]
// - the outer FONT carries the base style: FACE only when the base font is not the default
//   (""), SIZE as the shortest decimal ("24", "10.5"), COLOR as # and six upper-case hex
//   digits; the P element only when an alignment is asked for;
// - content is the runs in order; a run is written as
//       [<FONT attributes that differ from the base>][<B>]text[</B>][</FONT>]
//   with the attributes in the order FACE, SIZE, COLOR, and <B> exactly when the run is
//   bold (whatever the base says);
// - a line break is <BR>; '&', '<' and '>' in the text are &amp; &lt; &gt; ('"' also &quot;
//   in attribute values, and '=' &#61; in FACE, so that a face never spells SIZE=").
// Reading the normal form back with the same base gives the same runs. One limit: a run that
// is not bold under a bold base reads back bold (the mark-up has no way to switch bold off).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rt/text_layout.h"

namespace rt {

struct HtmlText {
    std::vector<TextRun> runs;       // normalised (see normalizeRuns)
    std::optional<TextAlign> align;  // the first <P ALIGN="..."> understood
};

// Parses mark-up; text outside any tag takes `base`.
HtmlText parseHtmlText(std::string_view markup, const TextStyle& base);

// The normal form above. `align` set: the content is wrapped in <P ALIGN="...">.
std::string writeHtmlText(const std::vector<TextRun>& runs, const TextStyle& base,
                          std::optional<TextAlign> align = std::nullopt);

// Merges neighbouring runs of equal style and drops empty runs.
void normalizeRuns(std::vector<TextRun>& runs);

// Plain text in one style. CR, LF and CR LF are each one line break.
std::vector<TextRun> plainTextRuns(std::string_view text, const TextStyle& style);

// The runs' text with each line break as a CR, as text fields report their text.
std::string runsPlainText(const std::vector<TextRun>& runs);

// Escapes '&', '<', '>' (and '"' when `attribute`) for placing text into mark-up.
std::string escapeHtml(std::string_view text, bool attribute = false);

// Shortest decimal text of a font size ("24", "10.5").
std::string formatTextSize(double size);

// "#RRGGBB" in upper case.
std::string formatTextColor(uint32_t rgb);

// Reads "#RRGGBB", "#RGB", "0xRRGGBB" or "RRGGBB"; nullopt for anything else.
std::optional<uint32_t> parseTextColor(std::string_view text);

// UTF-8, as text fields count characters: one entry per code point (an invalid byte counts as
// one character, U+FFFD), with its place in the string.
struct Utf8Char {
    char32_t code;
    std::size_t byte;    // offset of its first byte
    std::size_t length;  // its bytes
};
std::vector<Utf8Char> decodeUtf8(std::string_view text);
std::size_t utf8Length(std::string_view text);
void appendUtf8(std::string& out, char32_t code);
// Whether the bytes are UTF-8 throughout (no stray byte, no overlong form, no surrogate):
// text from outside that is not is text the game cannot read.
bool isUtf8(std::string_view text);

}  // namespace rt
