// The window "Veröffentlichen": its fields, and a whole upload through it to the sshd that
// tests/publish/servers.py starts (skipped without it), answering its questions as a user would.
#include "platform/IniProfile.h"
#include "platform/Keyring.h"
#include "publish/Site.h"
#include "publish/qt/PublishWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <map>

using namespace quorta;
using namespace quorta::publish;

namespace {

// Keeps secrets in memory, so the tests neither need nor touch the desktop's keyring. Its fields
// are public for the tests to set and inspect.
class FakeKeyring final : public Keyring
{
public:
    // whyNot is filled only on failure; the window shows this text beside the greyed checkbox.
    bool available(QString &whyNot) override
    {
        if (!there)
            whyNot = QStringLiteral("Kein Schlüsselbund gefunden.");
        return there;
    }
    // No entry gives nullopt, which stays distinct from a stored secret that is empty.
    std::optional<QString> read(const QString &key) override
    {
        const auto it = secrets.find(key);
        return it == secrets.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    bool write(const QString &key, const QString &secret) override
    {
        secrets[key] = secret;
        return true;
    }
    void remove(const QString &key) override { secrets.erase(key); }

    bool there = true;
    std::map<QString, QString> secrets;
};

// Clicks the button of that caption in each message box that comes, in turn; records the texts.
class BoxAnswerer : public QObject
{
public:
    // A message box runs its own event loop while the code that opened it waits, so the test
    // cannot click in it directly. The timer still fires inside that loop. Create the answerer
    // before the action that opens the box.
    explicit BoxAnswerer(std::deque<QString> answers) : m_answers(std::move(answers))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // With no box up yet, the next tick looks again. Once the answers are used up, a
            // further box is left standing, so an unexpected question is not clicked away.
            if (!box || m_answers.empty())
                return;
            texts << box->text();
            const QString want = m_answers.front();
            m_answers.pop_front();
            // Captions are compared exactly, so a reworded button in the window needs the same
            // change in the tests.
            for (QAbstractButton *b : box->buttons())
                if (b->text() == want) {
                    b->click();
                    return;
                }
            // Without such a button the box is closed, so the test does not hang. The answer is
            // used up all the same; the marker in texts tells which caption was wanted.
            texts << QStringLiteral("<kein Knopf %1>").arg(want);
            box->reject();
        });
        m_timer.start(30);
    }
    QStringList texts;
    bool done() const { return m_answers.empty(); }

private:
    std::deque<QString> m_answers;
    QTimer m_timer;
};

// Finds a widget by type and objectName, which makes the window's object names something the tests
// depend on. An unknown name gives a null pointer.
template <class T> T *child(QWidget &w, const char *name)
{
    return w.findChild<T *>(QString::fromLatin1(name));
}

} // namespace

class PublishWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each test function. The keyring is replaced as well, so there =
    // false from one test does not reach the next.
    void init()
    {
        // Under servers.py: the program's own profile and state folder, which it searches for the
        // password afterwards; else folders of the test's own.
        const bool servers = !qEnvironmentVariableIsEmpty("QUORTA_TEST_PASSWORD");
        m_home.reset(new QTemporaryDir(servers ? QDir::homePath() + QStringLiteral("/test-XXXXXX") : QString()));
        // Under the servers the folder has to outlive the test, because the search for the
        // password comes after it.
        m_home->setAutoRemove(!servers);
        m_state = servers ? qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/quorta") : m_home->path();
        m_profile.reset(servers ? new IniProfile : new IniProfile(m_home->filePath(QStringLiteral("quorta.ini"))));
        m_keyring = FakeKeyring();
    }

    void portFollowsTheKindAndPlainFtpWarns()
    {
        PublishWindow window(m_home->path(), *m_profile, m_keyring, m_home->path(), {});
        window.show();
        auto *kind = child<QComboBox>(window, "kind");
        auto *port = child<QSpinBox>(window, "port");
        // A new window starts with SFTP and its port 22. Index 1 brings 21, the port of FTP, and
        // disables the key file field, which belongs to SSH logins.
        QCOMPARE(port->value(), 22);
        kind->setCurrentIndex(1);
        QCOMPARE(port->value(), 21);
        QVERIFY(!child<QLineEdit>(window, "keyFile")->isEnabled());
        kind->setCurrentIndex(0);
        QCOMPARE(port->value(), 22);

        // Plain FTP only after the warning is answered.
        BoxAnswerer no({QStringLiteral("Abbrechen")});
        // click() returns once the box has been answered, so the state can be checked on the next
        // line. Refusing must take the tick back and leave the kind as it was.
        child<QCheckBox>(window, "plainFtp")->click();
        QVERIFY(!child<QCheckBox>(window, "plainFtp")->isChecked());
        QCOMPARE(window.site().kind, Kind::Sftp);
        // The first answerer is still polling, but it has no answers left and leaves this box to
        // the second one.
        BoxAnswerer yes({QStringLiteral("Trotzdem unverschlüsselt")});
        child<QCheckBox>(window, "plainFtp")->click();
        QCOMPARE(window.site().kind, Kind::Ftp);
        QCOMPARE(port->value(), 21);
        QVERIFY(child<QLabel>(window, "plainWarning")->isVisible());
        QVERIFY(yes.texts.value(0).contains(QStringLiteral("lesbar")));
        // Saves a picture of the window when the variable names a file; nothing is checked here.
        if (!qEnvironmentVariableIsEmpty("QUORTA_SHOT"))
            window.grab().save(qEnvironmentVariable("QUORTA_SHOT"));
    }

    void withoutKeyringRememberIsGreyedAndSaysWhy()
    {
        // Set before the window is built, so that it finds no keyring from the start.
        m_keyring.there = false;
        PublishWindow window(m_home->path(), *m_profile, m_keyring, m_home->path(), {});
        window.show();
        QVERIFY(!child<QCheckBox>(window, "remember")->isEnabled());
        QCOMPARE(child<QLabel>(window, "rememberWhy")->text(), QStringLiteral("Kein Schlüsselbund gefunden."));
        QVERIFY(child<QLabel>(window, "rememberWhy")->isVisible());
    }

    void uploadThroughTheWindow()
    {
        if (qEnvironmentVariableIsEmpty("QUORTA_TEST_SSH_PORT"))
            QSKIP("run through tests/publish/servers.py --sshd");
        QTemporaryDir site;
        QDir(site.path()).mkpath(QStringLiteral("Bilder"));
        for (const char *name : {"index.htm", "Über uns.htm", "Bilder/Größe 1.png"}) {
            QFile f(site.filePath(QString::fromUtf8(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The content includes the name, so a file stored under the wrong name would show. In
            // UTF-8 the three files have 20, 24 and 31 bytes, which is the 75 in the summary
            // below.
            f.write(QByteArray("Inhalt von ") + name);
        }
        const QString knownHosts = QDir::homePath() + QStringLiteral("/.ssh/known_hosts");
        const QString password = qEnvironmentVariable("QUORTA_TEST_PASSWORD");
        // Used for the first window only. The second one has to find these settings in the
        // profile, apart from the known_hosts path, which it is given again.
        const auto fill = [&](PublishWindow &window) {
            window.setKnownHostsPath(knownHosts);
            child<QLineEdit>(window, "server")->setText(QStringLiteral("127.0.0.1"));
            child<QSpinBox>(window, "port")->setValue(qEnvironmentVariable("QUORTA_TEST_SSH_PORT").toInt());
            child<QLineEdit>(window, "user")->setText(QStringLiteral("quortatest"));
            child<QLineEdit>(window, "remoteFolder")->setText(QStringLiteral("fenster"));
        };
        {
            PublishWindow window(site.path(), *m_profile, m_keyring, m_state, {});
            window.show();
            fill(window);
            child<QLineEdit>(window, "password")->setText(password);
            child<QCheckBox>(window, "remember")->setChecked(true);
            QSignalSpy finished(&window, &PublishWindow::finished);
            // Two questions in this order: the unknown key, then the summary. The first one comes
            // up only while known_hosts has no entry for this host and port.
            BoxAnswerer answers({QStringLiteral("Annehmen"), QStringLiteral("Veröffentlichen")});
            child<QPushButton>(window, "publish")->click();
            // wait() runs the event loop, and the answerer's timer needs that to fire.
            QVERIFY(finished.wait(20000));
            QVERIFY2(answers.done(), qPrintable(answers.texts.join(QLatin1Char('|'))));
            QCOMPARE(answers.texts.value(0),
                     QStringLiteral("Der Server 127.0.0.1 ist unbekannt. Sein Schlüssel hat den Fingerabdruck %1 "
                                    "Nur annehmen, wenn Ihr Anbieter diesen Fingerabdruck nennt.")
                         .arg(qEnvironmentVariable("QUORTA_TEST_SSH_FINGERPRINT")));
            QCOMPARE(answers.texts.value(1), QStringLiteral("3 Dateien, 3 neu, 0 geändert, 75 Bytes"));
            QCOMPARE(window.statusText(), QStringLiteral("Fertig: 3 Dateien hochgeladen."));
        }
        const QString server = qEnvironmentVariable("QUORTA_TEST_SSH_HOME") + QStringLiteral("/fenster/");
        QFile up(server + QStringLiteral("Bilder/Größe 1.png"));
        QVERIFY(up.open(QIODevice::ReadOnly));
        QCOMPARE(up.readAll(), QByteArray("Inhalt von Bilder/Größe 1.png"));
        // The window leaves this file in the site folder, yet the summaries count 3 files, so it
        // is not treated as part of the site.
        QVERIFY(QFile::exists(site.filePath(QStringLiteral(".quorta-site"))));
        QCOMPARE(m_keyring.secrets.size(), size_t(1));

        // The next start: settings from the profile, the password from the keyring, nothing asked.
        // A page check that reports faults: said before the upload, and nothing goes when the
        // user does not go on.
        {
            // In a block of its own so that the file is closed before the upload reads it. The new
            // content is 12 bytes, as "ä" takes two.
            QFile f(site.filePath(QStringLiteral("index.htm")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<p>geändert");
        }
        PublishWindow::Hooks hooks;
        // Any page check result above zero would do to bring up the extra question; the 2
        // reappears in its text.
        hooks.pageErrors = [](const QString &) { return 2; };
        PublishWindow again(site.path(), *m_profile, m_keyring, m_state, hooks);
        again.setKnownHostsPath(knownHosts);
        again.show();
        QCOMPARE(child<QLineEdit>(again, "server")->text(), QStringLiteral("127.0.0.1"));
        // The field stays empty although a password is stored, so the secret is not put on show.
        QVERIFY(child<QLineEdit>(again, "password")->text().isEmpty());
        QSignalSpy finished(&again, &PublishWindow::finished);
        {
            BoxAnswerer refused({QStringLiteral("Abbrechen")});
            child<QPushButton>(again, "publish")->click();
            // finished comes also when the user declines, so waiting for it works for both
            // answers.
            QVERIFY(finished.wait(20000));
            QVERIFY2(refused.done(), qPrintable(refused.texts.join(QLatin1Char('|'))));
            QVERIFY(refused.texts.value(0).startsWith(QStringLiteral("Die Seitenprüfung meldet 2 Fehler")));
            QFile up(server + QStringLiteral("index.htm"));
            QVERIFY(up.open(QIODevice::ReadOnly));
            QCOMPARE(up.readAll(), QByteArray("Inhalt von index.htm"));
        }
        // The password came from the keyring on this new window: no box asked for it.
        BoxAnswerer anyway({QStringLiteral("Trotzdem veröffentlichen"), QStringLiteral("Veröffentlichen")});
        child<QPushButton>(again, "publish")->click();
        QVERIFY(finished.wait(20000));
        QVERIFY2(anyway.done(), qPrintable(anyway.texts.join(QLatin1Char('|'))));
        // The 3 counts the whole site, the bytes only what is to be sent: 12 for index.htm. The
        // refused attempt must not have marked the change as published, or this would read 0
        // geändert.
        QCOMPARE(anyway.texts.value(1), QStringLiteral("3 Dateien, 0 neu, 1 geändert, 12 Bytes"));
        QCOMPARE(again.statusText(), QStringLiteral("Fertig: 1 Datei hochgeladen."));

        // "Abbrechen" during a large file: the editor's window stays usable, and the file does
        // not appear under its name.
        {
            QFile f(site.filePath(QStringLiteral("film.mp4")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(150 * 1000 * 1000, 'f')); // seconds on loopback, long enough to cancel in
        }
        BoxAnswerer go({QStringLiteral("Trotzdem veröffentlichen"), QStringLiteral("Veröffentlichen")});
        child<QPushButton>(again, "publish")->click();
        // Both answers given and the window busy means the questions are over. Waiting for
        // progress above 0 as well makes sure that bytes are flowing, so the cancel hits a running
        // transfer. film.mp4 is the one file left to send, so the progress is its own.
        QTRY_VERIFY_WITH_TIMEOUT(go.done() && again.busy(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(child<QProgressBar>(again, "fileProgress")->value() > 0, 20000);
        child<QPushButton>(again, "cancel")->click();
        QVERIFY(finished.wait(20000));
        QVERIFY2(again.statusText().startsWith(QStringLiteral("Abgebrochen.")), qPrintable(again.statusText()));
        // Neither the final name nor the temporary one may remain after the cancel.
        QVERIFY(!QFile::exists(server + QStringLiteral("film.mp4")));
        QVERIFY(!QFile::exists(server + QStringLiteral(".film.mp4.quorta-neu")));
    }

private:
    // The windows are locals of the test functions, so none still uses these when init() replaces
    // them.
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_state;
    std::unique_ptr<IniProfile> m_profile;
    FakeKeyring m_keyring;
};

// Creates the QApplication that widgets need and runs the private slots. The .moc file is included
// below because a Q_OBJECT class defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(PublishWindowTest)
#include "publish_window_test.moc"
