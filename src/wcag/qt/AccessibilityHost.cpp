/*
 * Runs the accessibility check as a chain of callbacks: rendered hands a finished page to axe, and
 * audited has the answer read and placed on a worker, which passes the findings to the list. Two
 * numbers keep late results out: m_run marks an audit that was replaced or called off, and the
 * buffer's revision marks a text edited since. A failed rendering, audit or reading puts its
 * reason in the list instead.
 */
#include "wcag/qt/AccessibilityHost.h"

#include "check/qt/CheckHost.h"
#include "preview/qt/PreviewHost.h"
#include "previewwire/qt/PreviewPane.h"
#include "text/Buffer.h"
#include "wcag/AxeFindings.h"
#include "wcag/AxeRules.h"

#include <QAction>
#include <QTimer>

namespace quorta {

AccessibilityHost::AccessibilityHost(PreviewHost &preview, Buffer &buffer, CheckHost &list, Profile &profile,
                                     QAction *running)
    : m_preview(preview), m_buffer(buffer), m_list(list), m_profile(profile), m_runningEntry(running)
{
    m_running = kRunningSwitch.read(m_profile);
    if (m_runningEntry)
        m_runningEntry->setChecked(m_running);
    m_preview.setRenderedHook([this](bool ok, quint64 revision) { rendered(ok, revision); });
    m_preview.setAuditedHook([this](quint64 run, bool ok, const QByteArray &answer) { audited(run, ok, answer); });
    // The helper starts once the main window is up, not before its first showing.
    if (m_running)
        QTimer::singleShot(kStartDelayMs, this, [this] {
            // The check may have been switched off again during the delay.
            if (m_running)
                m_preview.setRenderHidden(true);
        });
}

AccessibilityHost::~AccessibilityHost()
{
    // Both hooks capture this and must be gone before the host is, or a later rendering would call
    // into a destroyed object.
    m_preview.setRenderedHook(nullptr);
    m_preview.setAuditedHook(nullptr);
}

void AccessibilityHost::checkNow()
{
    // Set before the rendering is asked for, so that rendered lets its result through even with
    // the running check off.
    m_wanted = true;
    m_list.openList();
    m_preview.renderNow();
}

void AccessibilityHost::toggleRunning()
{
    m_running = !m_running;
    kRunningSwitch.write(m_profile, m_running);
    if (m_runningEntry)
        m_runningEntry->setChecked(m_running);
    m_preview.setRenderHidden(m_running);
    if (!m_running) {
        // A new number makes the answer to an audit still under way stale, so it cannot refill the
        // list cleared here.
        ++m_run;
        m_worker.cancel();
        m_list.setAccessibility({}, QString());
    }
}

void AccessibilityHost::rendered(bool ok, quint64 revision)
{
    if (!m_running && !m_wanted)
        return;
    if (!ok) {
        m_wanted = false;
        fail(QStringLiteral("Die Seite ließ sich nicht darstellen."));
        return;
    }
    // The text moved on since it was handed over: its next rendering is checked.
    if (revision != m_buffer.edits().revision())
        return;
    // Cleared only now: a rendering of outdated text returns above and leaves the command's check
    // waiting for the next one.
    m_wanted = false;
    m_revision = revision;
    m_text = m_buffer.text();
    m_worker.cancel();
    m_preview.pane().audit(++m_run, wcag::runOptions());
}

void AccessibilityHost::audited(quint64 run, bool ok, const QByteArray &answer)
{
    if (run != m_run)
        return;
    if (!ok) {
        fail(QString::fromUtf8(answer));
        return;
    }
    // Reading axe's result and placing it on a large page take longer than a key.
    m_worker.run(
        [json = answer, text = std::move(m_text)] {
            // Works on its captured copies only; m_text was moved in, and rendered fills it anew
            // before the next audit.
            const wcag::AxeOutcome outcome = wcag::parseAxeResult(json);
            std::pair<std::vector<CheckMessage>, QString> out;
            if (!outcome.ok) {
                out.second = outcome.reason;
                return out;
            }
            for (const wcag::PlacedFinding &placed : wcag::placeFindings(text, outcome.findings))
                out.first.push_back({placed.line, placed.column, CheckLevel::Accessibility, placed.finding.rule.toUtf8(),
                                     placed.finding.text, placed.start, placed.inSource ? placed.end - placed.start : 0});
            return out;
        },
        [this, revision = m_revision](std::pair<std::vector<CheckMessage>, QString> out) {
            // A failure is shown regardless of edits, but findings carry offsets that no longer
            // fit once the text has changed, so they are dropped then.
            if (!out.second.isEmpty())
                fail(out.second);
            else if (revision == m_buffer.edits().revision())
                m_list.setAccessibility(std::move(out.first), QString());
        });
}

void AccessibilityHost::fail(const QString &reason)
{
    m_list.setAccessibility({}, wcag::failureText(reason));
}

} // namespace quorta
