// The preview's stand-in as a module loaded at run time (see preview_startup.cpp): a web view
// with one page; done runs when the page has loaded.
#include <QWebEngineView>

#include <functional>

extern "C" Q_DECL_EXPORT QWidget *quorta_bench_preview_make(std::function<void()> done)
{
    auto *view = new QWebEngineView;
    view->resize(600, 400);
    QObject::connect(view, &QWebEngineView::loadFinished, view, [done](bool) { done(); });
    view->setHtml(QStringLiteral("<h1 style=\"color: red\">Vorschau aus dem Modul</h1>"));
    return view;
}
