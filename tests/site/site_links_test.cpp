// The page check with the site's rules as the editor runs it: a saved page's missing picture is
// a warning in the label, and the picture copied into the folder takes it away with no key.
#include "check/PageCheck.h"
#include "site/SiteLinks.h"
#include "site/SiteRules.h"
#include "text/MemoryBuffer.h"
#include "text/MemoryMarks.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quorta;

// Qt Test runs each private slot as a test. Both build buffer, marks, check and links as locals in
// this order, since each is constructed from earlier ones; they are destroyed in reverse.
class SiteLinksTest : public QObject
{
    Q_OBJECT

private slots:
    void aPictureCopiedInClearsItsWarningWithoutAKey()
    {
        QTemporaryDir dir;
        // The folder exists from the start, so only the picture is missing and its arrival changes
        // a folder that is already there.
        QDir().mkpath(dir.filePath(QStringLiteral("bilder")));
        MemoryBuffer buffer;
        MemoryMarks marks(buffer);
        PageCheck check(buffer, marks, [] { return PageEncoding::Utf8; });
        QString path = dir.filePath(QStringLiteral("index.htm"));
        // The path is asked for through a callback that refers to the local variable, which
        // therefore has to be declared before links.
        site::SiteLinks links(check, [&] { return path; });
        buffer.setText(QStringLiteral("<!DOCTYPE html><html lang=\"de\"><head><title>t</title></head><body>"
                                      "<img src=\"bilder/logo.png\" alt=\"Logo\"></body></html>"));
        check.checkNow();
        // The macro keeps the event loop running while it compares again and again, for up to ten
        // seconds, as the result need not be there when checkNow() returns.
        QTRY_COMPARE_WITH_TIMEOUT(check.label(), QStringLiteral("Keine Fehler, 1 Warnung"), 10000);
        QCOMPARE(check.messages().back().text, QStringLiteral("Datei nicht gefunden: bilder/logo.png"));
        // The range covers the address alone, without the quotes or the attribute name.
        QCOMPARE(buffer.text().mid(check.messages().back().start, check.messages().back().length),
                 QStringLiteral("bilder/logo.png"));

        QFile picture(dir.filePath(QStringLiteral("bilder/logo.png")));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        // An empty file is enough: its presence counts. The text stays as it is and checkNow() is
        // not called again, so the new label has to come from the folder.
        picture.close();
        QTRY_COMPARE_WITH_TIMEOUT(check.label(), QStringLiteral("Keine Fehler"), 5000);
    }

    void anUnsavedPageSaysWhyItsFilesWait()
    {
        MemoryBuffer buffer;
        MemoryMarks marks(buffer);
        PageCheck check(buffer, marks, [] { return PageEncoding::Utf8; });
        // An empty path stands for a page that has not been saved.
        site::SiteLinks links(check, [] { return QString(); });
        buffer.setText(QStringLiteral("<!DOCTYPE html><html lang=\"de\"><head><title>t</title></head><body>"
                                      "<img src=\"bilder/logo.png\" alt=\"Logo\"></body></html>"));
        check.checkNow();
        QTRY_VERIFY_WITH_TIMEOUT(check.hasResult(), 10000);
        // The label counts neither the picture, which can't be looked up without a folder, nor the
        // hint that is in the messages.
        QCOMPARE(check.label(), QStringLiteral("Keine Fehler"));
        QCOMPARE(check.messages().front().text, site::SiteRules::unsavedText());
        // Lines count from 1; 0 marks a message about the page as a whole.
        QCOMPARE(check.messages().front().line, 0);
    }
};

// A core application supplies the event loop the waiting macros need, without a display.
QTEST_GUILESS_MAIN(SiteLinksTest)
#include "site_links_test.moc"
