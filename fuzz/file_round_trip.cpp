// Files opened and saved unedited keep every byte; text the code page cannot hold comes back as
// character references and nothing else changes.

#include "FuzzInput.h"

#include "editor/DocumentCommands.h"
#include "editor/MemoryBuffer.h"
#include "support/Fakes.h"

#include <QDir>
#include <QFile>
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

void bytesRoundTrip(const QByteArray &bytes)
{
    const QString page = folder().filePath(QStringLiteral("page.htm"));
    const QString copy = folder().filePath(QStringLiteral("copy.htm"));
    writeBytes(page, bytes);

    Session s;
    s.open(page);
    require(s.buffer.length() == bytes.size(), "one character per byte");
    requireEqual(decoded(bytes), s.buffer.text(), "the bytes read as Windows-1252");
    require(s.buffer.selStart() == 0 && s.buffer.selLength() == 0, "the caret at the start after open");

    require(s.doc.savedoc(), "save succeeds");
    requireEqual(bytes + "\r\n", readBytes(page), "save adds CR LF");
    s.saveAs(copy);
    requireEqual("\r\n" + bytes + "\r\n", readBytes(copy), "save as adds CR LF before and after");
    require(s.messages.shown.isEmpty(), "no message");
}

void textRoundTrip(const QString &text)
{
    const QString page = folder().filePath(QStringLiteral("text.htm"));
    Session s;
    s.buffer.setText(text);
    s.saveAs(page);
    s.open(page);
    const QString expected = QStringLiteral("\r\n") + withReferences(text) + QStringLiteral("\r\n");
    requireEqual(expected, s.buffer.text(), "the text reads back with references where needed");
    require(s.messages.shown.isEmpty(), "no message");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    bytesRoundTrip(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    FuzzInput in(data, size);
    textRoundTrip(textOf(in));
    return 0;
}
