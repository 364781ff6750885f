/*
 * Runs accessibility checks through a separate helper process, started by the first check and kept
 * for later ones. For a page, check sends its text, waits for it to be rendered, asks for an audit
 * and waits for that answer, then has the findings placed in the text. start and await share
 * m_process and m_reader, which belong together: a new process needs a fresh reader. A helper that
 * misses an answer is discarded, and the next check starts another.
 */
#include "checktool/AccessibilityRun.h"

#include "previewwire/PaneWire.h"
#include "wcag/AxeRules.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

#ifndef QUORTA_HELPER_FROM_PROGRAM
// Relative to the program's own directory, and a build may define another path. A program in
// /usr/bin leads to /usr/lib/quorta.
#define QUORTA_HELPER_FROM_PROGRAM "../lib/quorta"
#endif

namespace quorta::checktool {
namespace {

const QString kProgram = QStringLiteral("quorta-vorschau");

} // namespace

AccessibilityRun::AccessibilityRun() = default;

AccessibilityRun::~AccessibilityRun()
{
    // The destructor can block for about six seconds: five for the helper to end by itself and one
    // after it is killed.
    if (m_process) {
        // The helper ends when its input does.
        m_process->closeWriteChannel();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(1000);
        }
    }
}

QString AccessibilityRun::helper()
{
    // A program named in the environment wins and is returned without a look at the disk; a wrong
    // path shows up only when start fails.
    if (const QString chosen = qEnvironmentVariable("QUORTA_PREVIEW_PROGRAM"); !chosen.isEmpty())
        return chosen;
    const QDir program(QCoreApplication::applicationDirPath());
    for (const QString &place :
         {program.filePath(kProgram), QDir::cleanPath(program.filePath(QStringLiteral(QUORTA_HELPER_FROM_PROGRAM "/") + kProgram))}) {
        if (QFileInfo(place).isExecutable())
            return place;
    }
    return QString();
}

bool AccessibilityRun::start(QString &reason)
{
    // A helper that has ended since the last page falls through here and is replaced.
    if (m_process && m_process->state() == QProcess::Running)
        return true;
    const QString program = helper();
    if (program.isEmpty()) {
        reason = QStringLiteral("Das Vorschauprogramm %1 ist nicht installiert.").arg(kProgram);
        return false;
    }
    m_process = std::make_unique<QProcess>();
    // Bytes of an unfinished message from an earlier helper would otherwise be read as the
    // beginning of this one's output.
    m_reader = PaneReader();
    // No display needed: the page is laid out off screen, as for a hidden preview.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process->setProcessEnvironment(environment);
    // What the engine prints is no finding of ours.
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start(program, {});
    if (!m_process->waitForStarted(10000)) {
        reason = QStringLiteral("Das Vorschauprogramm %1 ließ sich nicht starten.").arg(kProgram);
        // Leaves no process behind that never ran, so the next check begins from nothing.
        m_process.reset();
        return false;
    }
    return true;
}

// Needs a process set by start. Messages of another kind or run are taken from the reader and
// dropped, so answers must be awaited in the order they are asked for.
bool AccessibilityRun::await(int kind, const QByteArray &run, int ms, QList<QByteArray> &fields, QString &reason)
{
    PaneReader &reader = m_reader;
    const QDeadlineTimer deadline(ms);
    for (;;) {
        // Messages already received are examined before the process state and the deadline, so an
        // answer that arrived just ahead of either still counts.
        while (const auto message = reader.next()) {
            if (message->kind == kind && (run.isEmpty() || message->fields.value(0) == run)) {
                fields = message->fields;
                return true;
            }
        }
        if (reader.broken()) {
            reason = QStringLiteral("Das Vorschauprogramm antwortete unverständlich.");
            return false;
        }
        if (m_process->state() != QProcess::Running) {
            reason = QStringLiteral("Das Vorschauprogramm wurde unerwartet beendet.");
            return false;
        }
        if (deadline.hasExpired()) {
            reason = QStringLiteral("Die Seite wurde nicht rechtzeitig dargestellt.");
            return false;
        }
        // Waits at most a second at a time, so that the loop looks at the process state and the
        // deadline again even if nothing arrives.
        if (m_process->waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 1000))))
            reader.feed(m_process->readAllStandardOutput());
    }
}

AccessibilityRun::Result AccessibilityRun::check(const QString &file, const QByteArray &utf8, const QString &text)
{
    Result result;
    if (!start(result.reason))
        return result;
    // write only queues the bytes; with no event loop running here, they go out while await waits
    // on the process.
    const auto send = [this](const PaneMessage &message) { m_process->write(PaneWire::encode(message)); };
    // The page as UTF-8: the helper reads it so whatever the file's own encoding was.
    send({PaneMessage::Page, {QFileInfo(file).absoluteFilePath().toUtf8(), utf8, "0"}});
    QList<QByteArray> fields;
    if (!await(PaneMessage::Rendered, {}, kRenderMs, fields, result.reason)) {
        // A helper kept after a timeout could still send its Rendered message later. That wait
        // compares no run number, so the next page would take the late answer for its own.
        m_process->kill();
        m_process->waitForFinished(1000);
        m_process.reset();
        return result;
    }
    // Numbered across helpers, beginning with 1, so the audit's answer can be matched to this
    // request.
    const QByteArray run = QByteArray::number(++m_run);
    send({PaneMessage::Audit, {run, wcag::runOptions()}});
    // The helper gives up by itself after its own limit and says why; this is for a helper stuck.
    if (!await(PaneMessage::Audited, run, kRenderMs, fields, result.reason)) {
        m_process->kill();
        m_process->waitForFinished(1000);
        m_process.reset();
        return result;
    }
    // Field 0 is the run, field 1 is "1" on success, and field 2 holds the audit's result or else
    // the reason. A refused audit is still a proper answer, so the helper stays for the next page.
    if (fields.value(1) != "1") {
        result.reason = QString::fromUtf8(fields.value(2));
        return result;
    }
    const wcag::AxeOutcome outcome = wcag::parseAxeResult(fields.value(2));
    if (!outcome.ok) {
        result.reason = outcome.reason;
        return result;
    }
    result.ok = true;
    // The findings are placed in the caller's text, so it must be the same text as was sent in
    // utf8.
    result.findings = wcag::placeFindings(text, outcome.findings);
    return result;
}

} // namespace quorta::checktool
