#pragma once

#include <QStringView>
#include <QtGlobal>
#include <vector>

namespace quorta::html {

// The HTML standard's tokenizer states, as far as they decide where a token ends. The standard's
// sub-states that only look ahead (tag open, markup declaration open, the end tag states of raw
// text) are kept where the reading may stop in them; the comment's "<!" sub-states change no end
// and are left out, and so are those of script data that only look ahead.
enum class State : quint8 {
    Data,
    TagOpen,
    EndTagOpen,
    TagName,
    BeforeAttributeName,
    AttributeName,
    AfterAttributeName,
    BeforeAttributeValue,
    AttributeValueDoubleQuoted,
    AttributeValueSingleQuoted,
    AttributeValueUnquoted,
    AfterAttributeValueQuoted,
    SelfClosingStartTag,
    MarkupDeclarationOpen,
    CommentStart,
    CommentStartDash,
    Comment,
    CommentEndDash,
    CommentEnd,
    CommentEndBang,
    Doctype,
    BogusComment,
    RcData,
    RawText,
    ScriptData,
    ScriptDataEscaped,       // after "<!--" in a script
    ScriptDataDoubleEscaped, // after "<!--" and "<script" in a script
    PlainText,
};

// The element whose text the tokenizer reads as raw text, or which a start tag opens.
enum class RawElement : quint8 { None, Title, Textarea, Iframe, Noembed, Noframes, Script, Style, Xmp, Plaintext };

// Its name, lower case ("" for None), and the state its content is read in (Data for None).
QStringView rawElementName(RawElement raw);
State rawElementState(RawElement raw);
RawElement rawElementOf(QStringView name);

// Where and how a reading can be picked up again so that it goes on exactly as a reading from the
// page's start would: between tokens, or inside a tag (after its name), a comment or a doctype.
struct Resume
{
    int pos = 0;
    State state = State::Data;
    RawElement raw = RawElement::None; // raw text: whose; inside a start tag: what it opens
    bool endTag = false;               // inside a tag: whether it is an end tag
};

enum class TokenKind : quint8 { Text, StartTag, EndTag, Comment, Doctype };

// Places are UTF-16 offsets of the page (the reader's base added).
struct Attribute
{
    int nameStart = 0;
    int nameEnd = 0;
    int valueStart = -1; // -1: no value; the value's text without its quotes
    int valueEnd = -1;
    char16_t quote = 0; // '"', '\'' or 0 unquoted
};

struct Token
{
    TokenKind kind = TokenKind::Text;
    int start = 0; // of the whole token: '<' to after '>'
    int end = 0;
    // Tags: the name; comments, doctypes: their content (without "<!--" and "-->").
    int nameStart = 0;
    int nameEnd = 0;
    bool selfClosing = false;
    // False for a token the text's end cut off.
    bool complete = true;
    // A start tag: the raw text element it opens; text: the one it is the content of.
    RawElement raw = RawElement::None;
};

// One reading of HTML as the HTML standard's tokenizer reads it, over a view of the text: tokens
// with their places, text as views (character references are decoded by the reader that wants
// them, with decodeReference), no allocation per character. It switches to the raw text of
// script, style, xmp, iframe, noembed, noframes, textarea, title and plaintext as the tree
// building would. It can start in the middle of a page from a Resume that an earlier reading gave.
class Tokenizer
{
public:
    // text's first unit is the page's position base; reading starts at from.pos (in text).
    Tokenizer(QStringView text, int base = 0, Resume from = {});

    // The next token; false at the text's end. A tag's attributes are in attributes() until the
    // next call.
    bool next(Token &token);
    const std::vector<Attribute> &attributes() const { return m_attributes; }

    // The state the reading is in where it stopped (the text's end, once next() gave false).
    State state() const { return m_state; }
    // Where a new reading of the text that follows takes up from, once next() gave false: the end
    // in the state there, or the start of the construct the end cut in two where a restart in the
    // middle could not know it (a tag's name, "<!DOC", "</scr" in a script).
    Resume resume() const { return m_resume; }

    // The text between two of the page's places that this reader holds.
    QStringView view(int start, int end) const { return m_text.sliced(start - m_base, end - start); }

    static bool isSpace(char16_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
    static bool isAsciiLetter(char16_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
    // A tag's name runs from an ASCII letter up to a blank, '/' or '>'.
    static bool isTagNameChar(char16_t c) { return !isSpace(c) && c != '/' && c != '>'; }

private:
    bool finish(Token &token);
    void beginTag(qsizetype lt, bool endTag);
    void beginAttribute(qsizetype at);
    bool emitTag(Token &token, bool selfClosing);
    bool emitComment(Token &token, qsizetype dataEnd, qsizetype after);
    // Reads script text from m_i through its escapes; the '<' of its end tag, or -1.
    qsizetype scanScript();
    void toOuter();

    QStringView m_text;
    int m_base;
    qsizetype m_i;
    State m_state;
    RawElement m_raw;
    bool m_endTag;
    // Between tokens: the state and raw element the next token starts from.
    State m_outer = State::Data;
    RawElement m_outerRaw = RawElement::None;
    qsizetype m_tokenStart = 0;
    qsizetype m_nameStart = 0;
    qsizetype m_nameEnd = 0;
    qsizetype m_dashAt = 0;
    qsizetype m_cut = -1; // raw text: where the end cut its end tag's "</scr"
    bool m_ended = false;
    Resume m_resume;
    std::vector<Attribute> m_attributes;
};

} // namespace quorta::html
