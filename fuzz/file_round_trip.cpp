// Files opened and saved unedited keep every byte, whichever encoding they are read in; text a
// Windows-1252 page cannot hold comes back as character references, text on a UTF-8 page comes
// back as it was, and nothing else changes.

#include "FuzzInput.h"

#include "document/DocumentCommands.h"
#include "text/MemoryBuffer.h"
#include "support/Fakes.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <array>
#include <memory>

using namespace quorta;
using quorta::fuzz::FuzzInput;
using quorta::fuzz::require;
using quorta::fuzz::requireEqual;

namespace {

// Windows-1252 from 0x80 to 0x9F, written out here rather than taken from the program, so that
// the expectation does not share the code under test. The five undefined bytes keep their own
// code points.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decoded(const QByteArray &bytes)
{
    QString out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    }
    return out;
}

bool inCodePage(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    for (const char16_t h : kHigh)
        if (h == c)
            return true;
    return false;
}

// The text as it reads back: every character outside the code page as "&#N;".
QString withReferences(const QString &text)
{
    QString out;
    for (const char32_t c : text.toUcs4()) {
        if (inCodePage(c))
            out += QChar(char16_t(c));
        else
            out += QStringLiteral("&#%1;").arg(quint32(c));
    }
    return out;
}

// Characters that the text part of an input picks from: line ends, NUL, references that are
// already in the text, code page characters and ones beyond it, astral ones among them.
const std::array<QString, 32> kAlphabet = {
    QStringLiteral("a"),      QStringLiteral("Z"),      QStringLiteral("\r\n"),   QStringLiteral("\r"),
    QStringLiteral("\n"),     QString(QChar(0)),        QStringLiteral("&#8594;"), QStringLiteral("&"),
    QStringLiteral("#"),      QStringLiteral(";"),      QStringLiteral("<p>"),    QStringLiteral("\""),
    QStringLiteral("\u00E4"), QStringLiteral("\u00FF"), QStringLiteral("\u20AC"), QStringLiteral("\u0081"),
    QStringLiteral("\u009D"), QStringLiteral("\u0080"), QStringLiteral("\u009F"), QStringLiteral("\u0100"),
    QStringLiteral("\u2192"), QStringLiteral("\u03A9"), QStringLiteral("\uFFFD"), QStringLiteral("\uFEFF"),
    QStringLiteral("\u2028"), QStringLiteral("\u0178"), QStringLiteral("\u0179"), QStringLiteral("\U0001F600"),
    QStringLiteral("\U0010FFFF"), QStringLiteral("\u4E2D"), QStringLiteral("\u00A0"), QStringLiteral(" "),
};

// Either the input's bytes as UTF-8 or characters picked from the alphabet.
QString textOf(FuzzInput &in)
{
    if (in.flag())
        return QString::fromUtf8(in.rest());
    QString text;
    while (!in.atEnd())
        text += kAlphabet[in.below(int(kAlphabet.size()))];
    return text;
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    require(f.open(QIODevice::ReadOnly), "the saved file opens");
    return f.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    require(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "the test file is created");
    require(f.write(bytes) == bytes.size(), "the test file is written");
}

// A folder in memory where there is one: the saves flush to disk every time.
const QTemporaryDir &folder()
{
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        const QString shm = QStringLiteral("/dev/shm");
        auto d = QDir(shm).exists() ? std::make_unique<QTemporaryDir>(shm + QStringLiteral("/quorta-fuzz-XXXXXX"))
                                    : std::make_unique<QTemporaryDir>();
        if (!d->isValid())
            d = std::make_unique<QTemporaryDir>();
        require(d->isValid(), "a temporary folder");
        return d;
    }();
    return *dir;
}

struct Session
{
    MemoryBuffer buffer;
    testing::FakeFileChooser chooser;
    CommonDialog dialog{chooser};
    testing::FakeMessageBox messages;
    testing::FakeWindow window;
    DocumentCommands doc{buffer, dialog, messages, window};

    void open(const QString &path)
    {
        chooser.answers.push_back(path);
        doc.opendoc();
        require(doc.docpath() == path && doc.changed() == 0, "open takes the file");
    }
    void saveAs(const QString &path)
    {
        chooser.answers.push_back(path);
        require(doc.saveasdoc(), "save as succeeds");
        require(doc.docpath() == path && doc.changed() == 0, "save as names the file");
    }
};

// Strict UTF-8, written out here rather than taken from Qt: no overlong forms, no surrogates,
// nothing above U+10FFFF, no character cut off at the end.
bool validUtf8(QByteArrayView b)
{
    for (qsizetype i = 0; i < b.size();) {
        const auto c = static_cast<unsigned char>(b[i]);
        int n = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (b.size() - i <= n)
            return false;
        for (int k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(b[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

// UTF-8 as text, a U+FEFF at the start included (QString::fromUtf8 would drop it).
QString utf8Text(QByteArrayView b)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(b);
}

bool hasHighByte(QByteArrayView b)
{
    for (const char c : b)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

const QByteArray kBom = "\xEF\xBB\xBF";

void bytesRoundTrip(const QByteArray &bytes)
{
    const QString page = folder().filePath(QStringLiteral("page.htm"));
    const QString copy = folder().filePath(QStringLiteral("copy.htm"));
    writeBytes(page, bytes);

    Session s;
    s.open(page);
    const bool bom = bytes.startsWith(kBom);
    const QByteArray body = bom ? bytes.mid(3) : bytes;
    const PageEncoding encoding = s.doc.encoding();
    if (isUtf8(encoding)) {
        require(validUtf8(body), "only valid UTF-8 opens as UTF-8");
        require((encoding == PageEncoding::Utf8WithBom) == bom, "the mark is kept exactly when there is one");
        requireEqual(utf8Text(body), s.buffer.text(), "the bytes read as UTF-8, without the mark");
    } else {
        require(!(bom && validUtf8(body)), "a mark before valid UTF-8 means UTF-8");
        // Only a declaration can keep valid UTF-8 with more than ASCII from being read as UTF-8.
        require(!(validUtf8(body) && hasHighByte(body)) || bytes.left(1024).toLower().contains("charset"),
                "valid UTF-8 without a declaration opens as UTF-8");
        require(s.buffer.length() == bytes.size(), "one character per byte");
        requireEqual(decoded(bytes), s.buffer.text(), "the bytes read as Windows-1252");
    }
    require(s.buffer.selStart() == 0 && s.buffer.selLength() == 0, "the caret at the start after open");

    require(s.doc.savedoc(), "save succeeds");
    requireEqual(bytes + "\r\n", readBytes(page), "save adds CR LF");
    s.saveAs(copy);
    const QByteArray mark = encoding == PageEncoding::Utf8WithBom ? kBom : QByteArray();
    requireEqual(mark + "\r\n" + (mark.isEmpty() ? bytes : body) + "\r\n", readBytes(copy),
                 "save as adds CR LF before and after, after the mark");
    require(s.messages.shown.isEmpty(), "no message");
}

void textRoundTrip(const QString &text)
{
    const QString page = folder().filePath(QStringLiteral("text.htm"));
    Session s;
    s.buffer.setText(text);
    s.saveAs(page);
    s.open(page);
    if (s.doc.encoding() == PageEncoding::Windows1252) {
        const QString expected = QStringLiteral("\r\n") + withReferences(text) + QStringLiteral("\r\n");
        requireEqual(expected, s.buffer.text(), "the text reads back with references where needed");
    } else {
        // A new page is saved as Windows-1252; read back, its bytes may still be valid UTF-8 (such as
        // "ä€€", E4 80 80) or say so. Then they read as UTF-8, and each byte is still in the file.
        const QByteArray bytes = readBytes(page);
        require(validUtf8(bytes), "only valid UTF-8 reads back as UTF-8");
        requireEqual(utf8Text(bytes), s.buffer.text(), "the saved bytes read as UTF-8");
    }
    require(s.messages.shown.isEmpty(), "no message");
}

// Text typed on a UTF-8 page comes back as it was: no references there.
void utf8TextRoundTrip(const QString &text)
{
    const QString page = folder().filePath(QStringLiteral("utf8.htm"));
    writeBytes(page, kBom);
    Session s;
    s.open(page);
    require(s.doc.encoding() == PageEncoding::Utf8WithBom, "a page with the mark alone is UTF-8");
    s.buffer.setSelText(text);
    require(s.doc.savedoc(), "save succeeds");
    requireEqual(kBom + text.toUtf8() + "\r\n", readBytes(page), "the page is written in UTF-8 after its mark");
    s.open(page);
    requireEqual(text + QStringLiteral("\r\n"), s.buffer.text(), "the text reads back unchanged");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    bytesRoundTrip(bytes);
    // The same bytes behind each way a page can name its encoding, so that every decision is met.
    static const std::array<QByteArray, 4> kHeads = {
        kBom, QByteArray("<meta charset=\"utf-8\">"),
        QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">"), QByteArray()};
    if (size > 0)
        bytesRoundTrip(kHeads[data[0] % kHeads.size()] + bytes.mid(1));
    FuzzInput in(data, size);
    const QString text = textOf(in);
    textRoundTrip(text);
    utf8TextRoundTrip(text);
    return 0;
}
