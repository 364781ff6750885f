#include "PreviewEngine.h"

#include "PreviewPane.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QOpenGLContext>
#include <QVBoxLayout>

QT_BEGIN_NAMESPACE
// Qt's hook for the context every later one shares with; the web engine's own start-up sets it
// the same way when it is linked.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
QT_END_NAMESPACE

namespace quorta {
namespace {

// Stands in for the preview when the web engine's library cannot be loaded; the editor goes on.
class FailedPane final : public QWidget, public PreviewPane
{
public:
    FailedPane(QWidget *parent, const QString &reason) : QWidget(parent, Qt::Tool)
    {
        setObjectName(QStringLiteral("preview"));
        setWindowTitle(kCaption);
        auto *text = new QLabel(kFailedText.arg(reason), this);
        text->setObjectName(QStringLiteral("failure"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        text->setMargin(24);
        (new QVBoxLayout(this))->addWidget(text);
        resize(480, 240);
    }

    QWidget *widget() override { return this; }
    void setHandlers(Handlers handlers) override { m_handlers = std::move(handlers); }
    void placeBeside(const QWidget *) override {}
    void showPage(const QString &, const QByteArray &, PageEncoding) override {}
    void showElement(const QString &, int) override {}
    void showTop() override {}
    void setNote(const QString &) override {}

protected:
    void closeEvent(QCloseEvent *event) override
    {
        QWidget::closeEvent(event);
        if (m_handlers.closed)
            m_handlers.closed();
    }

private:
    Handlers m_handlers;
};

// The web engine shares its GL textures with the window through one context that all later ones
// share with. Linked, the engine makes it in the QApplication constructor, which costs the start
// the first use of GL (most of 100 ms on software GL); made here it costs the first showing only.
void shareGlContext()
{
    if (qt_gl_global_share_context())
        return;
    auto *context = new QOpenGLContext(qApp);
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace

QStringList PreviewEngine::places()
{
    QStringList places;
    if (const QString chosen = qEnvironmentVariable("QUORTA_PREVIEW_ENGINE"); !chosen.isEmpty())
        places << chosen;
    const QDir program(QCoreApplication::applicationDirPath());
    places << program.filePath(kLibrary)
           << QDir::cleanPath(program.filePath(QStringLiteral(QUORTA_ENGINE_FROM_PROGRAM "/") + kLibrary));
    return places;
}

PreviewPane *PreviewEngine::make(QWidget *mainWindow)
{
    shareGlContext();
    QString reason = QStringLiteral("Die Bibliothek %1 fehlt.").arg(kLibrary);
    for (const QString &place : places()) {
        if (!QFileInfo::exists(place))
            continue;
        // Loaded once for the program's run; it is never unloaded.
        QLibrary library(place);
        using Make = PreviewPane *(*)(QWidget *);
        if (const auto make = reinterpret_cast<Make>(library.resolve("quorta_preview_make")))
            return make(mainWindow);
        reason = library.errorString();
        break;
    }
    return new FailedPane(mainWindow, reason);
}

} // namespace quorta
