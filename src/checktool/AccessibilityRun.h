#pragma once

#include "previewwire/PaneWire.h"
#include "wcag/AxeFindings.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <memory>

namespace quorta::checktool {

// The accessibility check of the command line: the preview helper quorta-vorschau renders each
// page off screen, without a display, and runs axe-core on it as it does for the editor; the
// findings are placed in the page's source. One helper serves all pages of a run.
class AccessibilityRun
{
public:
    // How long the helper may take to render a page, axe's own limit aside.
    static constexpr int kRenderMs = 30000;

    AccessibilityRun();
    ~AccessibilityRun();

    // The page's findings placed in text, or !ok with the German reason. file names the page
    // for its pictures and stylesheets; bytes are the file as read, encoding its number on the
    // wire ("0": as the page says).
    struct Result
    {
        bool ok = false;
        QString reason;
        std::vector<wcag::PlacedFinding> findings;
    };
    Result check(const QString &file, const QByteArray &bytes, const QString &text);

    // Where the helper is looked for: QUORTA_PREVIEW_PROGRAM, beside this program, where the
    // package installs it.
    static QString helper();

private:
    bool start(QString &reason);
    // Waits for the helper's answer of that kind (and, when run is given, that run); false with
    // the reason when the helper ended or took longer than ms.
    bool await(int kind, const QByteArray &run, int ms, QList<QByteArray> &fields, QString &reason);

    std::unique_ptr<QProcess> m_process;
    PaneReader m_reader;
    quint64 m_run = 0;
};

} // namespace quorta::checktool
