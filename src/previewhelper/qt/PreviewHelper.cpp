// quorta-vorschau: the preview window with the web engine, in a process of its own. The program
// starts it at the preview's first showing and speaks with it over its standard input and output
// (PaneWire); it ends when the program closes its input. It runs without network (NetworkFence):
// "quorta-vorschau --pruefe-netz" raises the fence, says which it got and whether anything over
// IP is still reached (exit code 0 when nothing is).
#include "PaneServer.h"
#include "previewhelper/NetworkFence.h"
#include "previewhelper/RenderWatch.h"
#include "platform/IniProfile.h"
#include "PreviewProfile.h"
#include "PreviewWindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTranslator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

void writeAll(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        // The program is gone; the end of its input follows.
        if (written <= 0)
            return;
        at += written;
        left -= written;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // First of all, while this is the only thread: a namespace cannot be entered by a process
    // with threads, and the engine's processes are started from this one.
    // QUORTA_VORSCHAU_FILTER=1 takes the filter where a namespace would do (both keep it off).
    const quorta::NetworkFence::Kind fence =
        quorta::NetworkFence::raise(qgetenv("QUORTA_VORSCHAU_FILTER") != "1");
    if (argc == 2 && std::strcmp(argv[1], "--pruefe-netz") == 0) {
        const bool reached = quorta::NetworkFence::reachesNetwork();
        std::printf("%s\n%s\n", quorta::NetworkFence::name(fence).toUtf8().constData(),
                    reached ? "Netz erreichbar" : "kein Netz");
        return reached ? 1 : 0;
    }
    if (fence == quorta::NetworkFence::Kind::None)
        std::fputs("quorta-vorschau: kein Schutz vor dem Netz (weder Namensraum noch Seccomp-Filter)\n", stderr);
    // The messages go out on what was standard output; whatever the libraries print goes to
    // standard error instead, so that it never lands in the middle of a message.
    const int out = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    ::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);

    quorta::PreviewProfile::registerScheme();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorta-vorschau"));
    // As in the program: the engine takes its language from here (a date field, a page's
    // hyphenation), and a script's message box speaks German. Without the files only Qt's own
    // texts stay English.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const char *name : {"qtbase_de", "qtwebengine_de"}) {
        auto *translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(name), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(translator);
    }
    // Closing the window only hides it; the program decides when the helper ends.
    QApplication::setQuitOnLastWindowClosed(false);
    quorta::PreviewWindow::chooseGraphics();

    quorta::PreviewWindow window;
    window.setTimeLimit(quorta::RenderWatch::limitSeconds(quorta::IniProfile()));
    quorta::PaneServer server(window, [out](const QByteArray &bytes) { writeAll(out, bytes); });
    QObject::connect(&server, &quorta::PaneServer::broken, &app, [] { QCoreApplication::exit(2); });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char chunk[256 * 1024];
        for (;;) {
            const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (got > 0) {
                server.feed(QByteArray(chunk, qsizetype(got)));
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got == 0) {
                input.setEnabled(false);
                QCoreApplication::quit();
            }
            return;
        }
    });
    return app.exec();
}
