// A program that edits a page on the real text area with its recovery keeper, says "ready" once
// everything it did is older than the journal's second and on the disk, and then waits to be
// killed. It writes what a new start has to bring back to WORK/expected.bin and .caret.
//
//   quorta_recovery_child FOLDER CASE WORK
#include "document/DocumentCommands.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"
#include "recovery/RecoveryKeeper.h"
#include "TypeKeys.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QThread>

#include <cstdio>

using namespace quorta;

namespace {

void settle(RecoveryKeeper &keeper)
{
    // The keeper's work after the keys, turn by turn, then the writer's own pace: no hurrying it.
    do {
        QApplication::processEvents();
        QThread::msleep(5);
    } while (!keeper.idle());
}

QByteArray content(const Buffer &buffer)
{
    QByteArray all;
    buffer.writeContent([&all](QByteArrayView piece) { all += piece; return true; });
    return all;
}

// CR LF lines of markup with umlauts, so that byte and character places differ.
QByteArray largePage(qsizetype bytes)
{
    const QByteArray line = QString::fromUtf8("<p>Größe Übersicht für Kunden und Straße</p>\r\n").toUtf8();
    QByteArray page;
    page.reserve(bytes + line.size());
    while (page.size() < bytes)
        page += line;
    return page;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QByteArray which = argv[2];
    const QString work = QString::fromLocal8Bit(argv[3]);

    TextArea area;
    area.resize(800, 600);
    area.show();
    ScintillaBuffer buffer(area);
    testing::FakeFileChooser chooser;
    CommonDialog dialog(chooser);
    testing::FakeMessageBox messages;
    testing::FakeWindow window;
    DocumentCommands doc(buffer, dialog, messages, window);
    RecoveryKeeper keeper(buffer, doc, folder);
    const auto undo = [&area] { area.SendScintilla(QsciScintillaBase::SCI_UNDO); };

    if (which == "opened") {
        chooser.answers.push_back(work + "/seite.htm");
        doc.opendoc();
        buffer.setSelStart(buffer.length());
        testing::typeKeys(&area, QStringLiteral(" und"));
        settle(keeper);
        testing::typeKeys(&area, QStringLiteral(" mehr"));
    } else if (which == "large") {
        QByteArray page = largePage(100 * 1000 * 1000);
        buffer.loadContent([&page](QByteArray &piece) { piece.swap(page); return true; }, page.size());
        buffer.setSelStart(buffer.length());
        testing::typeKeys(&area, QStringLiteral("Ende"));
        // Edits while the snapshot is copied, one turn of the event loop after the other.
        QApplication::processEvents();
        buffer.setSelStart(3);
        testing::typeKeys(&area, QStringLiteral("Anfang"));
        QApplication::processEvents();
        buffer.setSelStart(buffer.length() / 2);
        buffer.setSelLength(5);
        testing::typeKeys(&area, QStringLiteral("ä"));
        QApplication::processEvents();
        buffer.setSelStart(buffer.length());
        testing::typeKeys(&area, QStringLiteral("!"));
    } else {
        doc.newdoc();
        if (which == "new") {
            testing::typeKeys(&area, QStringLiteral("Hallo"));
            settle(keeper);
            testing::typeKeys(&area, QStringLiteral(" Welt"));
        } else if (which == "umlauts") {
            testing::typeKeys(&area, QStringLiteral("äöüß "));
            settle(keeper);
            // What an input method commits: characters outside the BMP arrive whole.
            buffer.setSelText(QStringLiteral("😀𝄞\u20AC"));
            QTest::keyClick(&area, Qt::Key_Return);
            QTest::keyClick(&area, Qt::Key_Backspace);
            testing::typeKeys(&area, QStringLiteral("Ende"));
        } else if (which == "undo") {
            testing::typeKeys(&area, QStringLiteral("eins"));
            settle(keeper);
            testing::typeKeys(&area, QStringLiteral(" zwei"));
            undo();
            testing::typeKeys(&area, QStringLiteral(" drei"));
            buffer.setSelStart(3);
            buffer.setSelLength(2);
        } else if (which == "paste") {
            QString paste;
            while (paste.size() < 3 * 1000 * 1000)
                paste += QStringLiteral("<td>Zelle für Ärger 😀</td>\r\n");
            buffer.setSelStart(10);
            buffer.setSelText(paste);
            testing::typeKeys(&area, QStringLiteral("x"));
        } else {
            return 2;
        }
    }
    settle(keeper);
    QFile expected(work + "/expected.bin");
    QFile caret(work + "/expected.caret");
    if (!expected.open(QIODevice::WriteOnly) || expected.write(content(buffer)) < 0 || !caret.open(QIODevice::WriteOnly))
        return 3;
    caret.write(QByteArray::number(buffer.selStart()) + ' ' + QByteArray::number(buffer.selLength()));
    expected.close();
    caret.close();
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        QApplication::processEvents();
        QThread::msleep(50);
    }
}
