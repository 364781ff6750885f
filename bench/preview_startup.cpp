// What the web engine costs the program's start, and what loading it only at the preview's first
// showing would cost then. A stand-in main window ("Quorta HTML Assistant"), built twice: without
// the web engine and linked with it (PREVIEW_STARTUP_LINKED), as the program is today. With
// QUORTA_BENCH_MODULE=path the first build loads the preview from that module a second after its
// window came, the way a plugin would: first the shared GL context the web engine needs (which Qt
// otherwise makes in the QApplication constructor once the engine is linked), then the module,
// then a page; it prints key=value lines and ends. bench/preview_startup.sh runs it.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLibrary>
#include <QOpenGLContext>
#include <QTimer>

#include <cstdio>

#ifdef PREVIEW_STARTUP_LINKED
#include <QWebEngineProfile>
#endif

QT_BEGIN_NAMESPACE
// Qt's own hook, which the web engine's start-up calls too.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
#ifdef PREVIEW_STARTUP_LINKED
    // Keeps the library among the program's needed ones, as the preview's code does.
    if (argc > 99)
        QWebEngineProfile::defaultProfile();
#endif
    QLabel main(QStringLiteral("Text"));
    main.setWindowTitle(QStringLiteral("Quorta HTML Assistant"));
    main.resize(400, 300);
    main.show();
    const QByteArray module = qgetenv("QUORTA_BENCH_MODULE");
    if (module.isEmpty())
        return app.exec();
    QElapsedTimer clock;
    QTimer::singleShot(1000, &app, [&] {
        clock.start();
        auto *share = new QOpenGLContext;
        share->create();
        qt_gl_set_global_share_context(share);
        std::printf("share_context_ms=%lld\n", clock.elapsed());
        QLibrary library(QString::fromLocal8Bit(module));
        using Make = QWidget *(*)(std::function<void()>);
        const auto make = reinterpret_cast<Make>(library.resolve("quorta_bench_preview_make"));
        std::printf("module_loaded_ms=%lld\n", clock.elapsed());
        if (!make) {
            std::printf("module_error=%s\n", qPrintable(library.errorString()));
            app.exit(1);
            return;
        }
        QWidget *view = make([&] {
            std::printf("first_page_ms=%lld\n", clock.elapsed());
            std::fflush(stdout);
            app.exit(0);
        });
        view->show();
    });
    const int result = app.exec();
    return result;
}
