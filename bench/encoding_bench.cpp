// What deciding a page's encoding adds to opening it: a 100 MB page (argument: megabytes) in
// three forms, each opened the way the editor does (readDocument into a ScintillaBuffer), beside
// the UTF-8 check alone over the same bytes. Median of seven runs each, taken in turns; the pages are in the page
// cache, so the figures are the program's own work.
#include "encoding/Cp1252.h"
#include "files/DocumentFile.h"
#include "encoding/EncodingDetection.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace quorta;

namespace {

double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

QByteArray page(qsizetype bytes, const QByteArray &line)
{
    QByteArray out;
    out.reserve(bytes + line.size());
    while (out.size() < bytes)
        out += line;
    return out;
}

// Opening as it was before pages had an encoding: every byte one Windows-1252 character, the
// same two passes, no check.
bool readAsBefore(const QString &path, Buffer &buffer)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray raw(1 << 20, Qt::Uninitialized);
    qsizetype utf8Size = 0;
    for (qint64 n; (n = file.read(raw.data(), raw.size())) > 0;)
        utf8Size += cp1252::utf8Length(QByteArrayView(raw.constData(), n));
    file.seek(0);
    return buffer.loadContent(
        [&](QByteArray &utf8) {
            const qint64 n = file.read(raw.data(), raw.size());
            if (n < 0)
                return false;
            cp1252::decodeToUtf8(QByteArrayView(raw.constData(), n), utf8);
            return true;
        },
        utf8Size);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qsizetype megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    const qsizetype size = megabytes * 1000 * 1000;
    QTemporaryDir dir;
    struct Form
    {
        const char *name;
        QByteArray line;
    };
    const std::vector<Form> forms = {
        {"ASCII (Windows-1252)", "<p>Eine Zeile wie die andere, nur ASCII darin.</p>\r\n"},
        {"UTF-8 with umlauts", "<p>F\xC3\xBCr gro\xC3\x9F" "e Seiten mit \xC3\xA4, \xC3\xB6 und \xC3\xBC.</p>\r\n"},
        {"Windows-1252 with umlauts", "<p>F\xFCr gro\xDF" "e Seiten mit \xE4, \xF6 und \xFC.</p>\r\n"},
    };
    std::printf("| page (%lld MB) | open as before | open now | change | UTF-8 check alone |\n|---|---|---|---|---|\n",
                static_cast<long long>(megabytes));
    for (const Form &form : forms) {
        const QByteArray bytes = page(size, form.line);
        const QString path = dir.filePath(QStringLiteral("page.htm"));
        {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                return 1;
        }
        TextArea area;
        ScintillaBuffer buffer(area);
        OpenedPage opened;
        // Taken in turns, so that the load of the machine falls on both alike.
        std::vector<double> beforeMs, nowMs;
        for (int i = 0; i < 7; ++i) {
            beforeMs.push_back(medianMs(1, [&] {
                if (!readAsBefore(path, buffer))
                    std::abort();
                buffer.setText(QString()); // frees the page before the next run
            }));
            nowMs.push_back(medianMs(1, [&] {
                if (!readDocument(path, buffer, &opened))
                    std::abort();
                buffer.setText(QString());
            }));
        }
        std::sort(beforeMs.begin(), beforeMs.end());
        std::sort(nowMs.begin(), nowMs.end());
        const double before = beforeMs[3];
        const double open = nowMs[3];
        const double check = medianMs(5, [&] {
            encoding::Utf8Check c;
            for (qsizetype at = 0; at < bytes.size(); at += qsizetype(1) << 20)
                c.add(QByteArrayView(bytes).sliced(at, std::min<qsizetype>(qsizetype(1) << 20, bytes.size() - at)));
            if (c.valid() && c.hasMultiByte() != isUtf8(opened.encoding))
                std::abort();
        });
        std::printf("| %s, opened as %s | %.0f ms | %.0f ms | %+.1f%% | %.0f ms |\n", form.name,
                    qPrintable(encodingName(opened.encoding)), before, open, 100.0 * (open - before) / before, check);
    }
    return 0;
}
