// Times the tag helps on the real text area: 200 keys typed with all helps on against the same
// keys without them, on a 1 MB page, at the end of a 100 MB page and in the middle of a 2 MB page
// of one line and at the end of a style element of 1 MB; '</' with the innermost open element 50 MB back; and how long the completion lists
// take to show (elements, references, and the attributes on the blank after "<img").
//
//   QT_QPA_PLATFORM=offscreen quorta_bench_tags [MEGABYTES]
//
// Each "on" key includes the tag pair search that runs after the key, as if its pause were over,
// and the CSS colours and swatches of the lines on screen, which follow each key.
#include "tags/qt/TagAssist.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/ScintillaMarks.h"
#include "text/qt/TextArea.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace quorta;

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

QString page(qint64 bytes, bool openFarBack, bool oneLine = false)
{
    // A minified page: the same rows without their line ends.
    const QString row = oneLine ? QStringLiteral("<p class=\"a\">Text mit <b>fett</b> &amp; <i>kursiv</i>.</p>")
                                : QStringLiteral("<p class=\"a\">Text mit <b>fett</b> &amp; <i>kursiv</i>.</p>\r\n");
    QString text = openFarBack ? QStringLiteral("<div>") : QStringLiteral("<html><body>");
    text.reserve(bytes + row.size());
    while (text.size() < bytes)
        text += row;
    return text;
}

// A page whose head holds a style element of about bytes; its content ends the text as typed.
QString stylePage(qint64 bytes)
{
    const QString rule = QStringLiteral(".c { margin: 0 auto; color: #336699 !important; } /* x */\r\n");
    QString text = QStringLiteral("<html><head><style>\r\n");
    text.reserve(bytes + rule.size());
    while (text.size() < bytes)
        text += rule;
    return text;
}

struct Figures
{
    double median = 0;
    double max = 0;
};

Figures typeKeys(TextArea &area, TagAssist *tags)
{
    // Letters and blanks, as text is written; the lists are timed apart.
    const QString keys = QStringLiteral("ab cde fg ");
    std::vector<double> times;
    for (int k = 0; k < 200; ++k) {
        const QChar c = keys[k % keys.size()];
        const auto start = Clock::now();
        QTest::keyClick(&area, c.toLatin1());
        if (tags) {
            tags->markNow();
            tags->refreshCss();
        }
        times.push_back(ms(start));
        if (area.SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE))
            QTest::keyClick(&area, Qt::Key_Escape);
        // Wrapping and painting run as they would between two keys, untimed.
        QCoreApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int bigMb = argc > 1 ? std::atoi(argv[1]) : 100;
    // 0: the 2 MB page of one line, typed into in its middle; -1: the 1 MB style element.
    for (const int mb : {1, bigMb, 0, -1}) {
        for (const bool on : {false, true}) {
            TextArea area;
            area.setGeometry(0, 0, 600, 400);
            area.show();
            ScintillaBuffer buffer(area);
            ScintillaMarks marks(area);
            const bool oneLine = mb == 0;
            const bool style = mb < 0;
            const QString text = oneLine ? page(2000000, false, true)
                                 : style ? stylePage(1 << 20)
                                         : page(qint64(mb) << 20, false);
            area.setLargeDocumentMode(TextArea::needsLargeDocumentMode(qsizetype(text.size())));
            buffer.setText(text);
            // In the middle of the line: between two tags, where a writer of a minified page types.
            buffer.setSelStart(oneLine ? int(text.indexOf(u'<', text.size() / 2)) : buffer.length());
            area.setFocus();
            std::unique_ptr<TagAssist> tags;
            if (on)
                tags = std::make_unique<TagAssist>(area, buffer, marks, [](const QString &) {});
            const Figures f = typeKeys(area, tags.get());
            std::printf("keys page=%s helps=%s median_ms=%.3f max_ms=%.3f\n",
                        oneLine ? "2MB-one-line-middle"
                        : style ? "1MB-style-end"
                                : qPrintable(QString::number(mb) + QStringLiteral("MB-end")),
                        on ? "on" : "off", f.median, f.max);
            if (!on || oneLine || style)
                continue;
            // The references' list opens at the name's first letter; Ctrl+Space after '&' shows all.
            for (const QString trigger :
                 {QStringLiteral("<"), QStringLiteral("&a"), QStringLiteral("&"), QStringLiteral("<img ")}) {
                QTest::keyClick(&area, Qt::Key_Space);
                if (trigger == u"<img ")
                    QTest::keyClicks(&area, QStringLiteral("<img"));
                else if (trigger.size() > 1)
                    QTest::keyClick(&area, '&');
                QCoreApplication::processEvents();
                const auto start = Clock::now();
                if (trigger == u"<") {
                    QTest::keyClick(&area, '<');
                } else if (trigger == u"<img ") {
                    // The element list is still open: the blank gives way to the attributes'.
                    QTest::keyClick(&area, ' ');
                } else if (trigger == u"&a") {
                    QTest::keyClick(&area, 'a');
                } else {
                    QTest::keyClick(&area, '&');
                    QTest::keyClick(&area, Qt::Key_Space, Qt::ControlModifier);
                }
                const bool shown = area.SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE);
                std::printf("list page_mb=%d after='%s' entries=%lld shown=%d ms=%.3f\n", mb, qPrintable(trigger),
                            qlonglong(tags->shownEntries().size()), int(shown), ms(start));
                QTest::keyClick(&area, Qt::Key_Escape);
            }
        }
    }
    {
        TextArea area;
        area.setGeometry(0, 0, 600, 400);
        area.show();
        ScintillaBuffer buffer(area);
        ScintillaMarks marks(area);
        const QString text = page(qint64(bigMb) << 19, true) + page(qint64(bigMb) << 19, false).mid(12);
        area.setLargeDocumentMode(true);
        buffer.setText(text);
        buffer.setSelStart(buffer.length());
        area.setFocus();
        TagAssist tags(area, buffer, marks, [](const QString &) {});
        QTest::keyClick(&area, '<');
        QTest::keyClick(&area, Qt::Key_Escape);
        QCoreApplication::processEvents();
        const int before = buffer.length();
        const auto start = Clock::now();
        QTest::keyClick(&area, '/');
        std::printf("close page_mb=%d open_back_mb=%d inserted=%d ms=%.3f\n", bigMb, bigMb / 2,
                    buffer.length() - before, ms(start));
    }
    return 0;
}
