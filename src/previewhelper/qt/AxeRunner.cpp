#include "AxeRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLocale>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#ifndef QUORTA_AXE_INSTALLED
#define QUORTA_AXE_INSTALLED "../../share/quorta/axe"
#endif

namespace quorta {
namespace {

// The DOM's name of an element as html::ElementPath reads it: tag names and places among
// namesakes from the root. The result keeps what the editor reads of each node.
const char *kRunScript = R"JS((function (options, run) {
  const path = (e) => {
    const steps = [];
    for (; e && e.nodeType === 1; e = e.parentElement) {
      let i = 1;
      for (let s = e.previousElementSibling; s; s = s.previousElementSibling)
        if (s.localName === e.localName) i++;
      steps.unshift(e.localName.toLowerCase() + '[' + i + ']');
    }
    return '/' + steps.join('/');
  };
  const checks = (list) => (list || []).map((c) => ({ id: c.id, message: c.message, data: c.data }));
  const rules = (list) => (list || []).map((r) => ({
    id: r.id, help: r.help, impact: r.impact,
    nodes: r.nodes.map((n) => ({ path: path(n.element), any: checks(n.any), all: checks(n.all), none: checks(n.none) })),
  }));
  const began = performance.now();
  window.__quortaAxe = { run: run, done: false };
  window.__quortaAxeStop = false;
  axe.run(document, options).then((result) => {
    let json;
    try {
      const out = { violations: rules(result.violations), incomplete: rules(result.incomplete) };
      // What the time went on, when asked for (the benchmark).
      if (options.performanceTimer)
        out.timing = performance.getEntriesByType('measure').map((m) => [m.name, m.duration]).concat([
          ['quorta: axe loaded', (window.__quortaLoaded || [0, 0])[1] - (window.__quortaLoaded || [0, 0])[0]],
          ['quorta: from load to run', began - (window.__quortaLoaded || [0, 0])[1]],
          ['quorta: run', performance.now() - began]]);
      json = JSON.stringify(out);
    } catch (e) {
      window.__quortaAxe = { run: run, done: true, ok: false, reason: 'json' };
      return;
    }
    window.__quortaAxe = { run: run, done: true, ok: true, json: json };
  }, (e) => {
    window.__quortaAxe = { run: run, done: true, ok: false, reason: 'axe' };
  });
  return true;
}))JS";

QString findAxe()
{
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString &folder : {here + QStringLiteral("/axe"), QDir(here).filePath(QStringLiteral(QUORTA_AXE_INSTALLED))}) {
        if (QFile::exists(folder + QStringLiteral("/axe.min.js")) && QFile::exists(folder + QStringLiteral("/de.json")))
            return QDir::cleanPath(folder);
    }
    return QString();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

AxeRunner::AxeRunner(QWebEnginePage &page) : m_page(page)
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(kTimeoutMs);
    connect(&m_timeout, &QTimer::timeout, this,
            [this] {
                finish(false, QStringLiteral("Die Prüfung dauerte länger als %1 Sekunden.")
                                  .arg(QLocale(QLocale::German).toString(m_timeout.interval() / 1000.0))
                                  .toUtf8());
            });
}

QString AxeRunner::axeFolder()
{
    static const QString folder = findAxe();
    return folder;
}

bool AxeRunner::load()
{
    if (!m_axe.isEmpty())
        return true;
    const QString folder = axeFolder();
    const QByteArray engine = folder.isEmpty() ? QByteArray() : readAll(folder + QStringLiteral("/axe.min.js"));
    const QByteArray german = folder.isEmpty() ? QByteArray() : readAll(folder + QStringLiteral("/de.json"));
    if (engine.isEmpty() || german.isEmpty()) {
        m_missing = QStringLiteral("axe-core ist nicht installiert.");
        return false;
    }
    // With the page's JavaScript off the frame runs no timers, in our world neither; messages it
    // does deliver. axe's pauses between its steps become messages to ourselves, so that it runs
    // through and still lets the renderer do other work between them (our questions whether it
    // is done, the next page), and stops at the next pause once told to. Only our world's timers
    // are replaced; the page's are its own.
    const QByteArray timers = R"JS(window.__quortaLoaded = [performance.now(), 0];
(function () {
  let last = 0;
  const cancelled = new Set();
  const waiting = new Map();
  const channel = new MessageChannel();
  channel.port1.onmessage = (event) => {
    const job = waiting.get(event.data);
    waiting.delete(event.data);
    if (job && !cancelled.delete(event.data) && !window.__quortaAxeStop)
      job();
  };
  window.setTimeout = function (fn, ms, ...args) {
    const id = ++last;
    if (typeof fn === 'function') {
      waiting.set(id, () => fn(...args));
      channel.port2.postMessage(id);
    }
    return id;
  };
  window.clearTimeout = function (id) { if (id) cancelled.add(id); };
})();
)JS";
    // axe's own test whether a paragraph stands where a heading should looks at all the
    // paragraphs after it among its siblings, for each paragraph: on a long page of paragraphs
    // side by side that alone took most of a second. The same test, stopping at the first.
    const QByteArray paragraphs = R"JS(
axe.configure({ rules: [{ id: 'p-as-heading', matches: function (node, virtualNode) {
  if (virtualNode && axe.commons.aria.getRole(virtualNode) === 'heading')
    return false;
  const text = node.textContent.trim();
  if (text.length === 0 || (text.match(/[.!?:;](?![.!?:;])/g) || []).length >= 2)
    return false;
  for (let s = node.nextSibling; s; s = s.nextSibling)
    if (s.nodeName.toUpperCase() === 'P' && s.textContent.trim() !== '')
      return true;
  return false;
} }] });
)JS";
    // axe defines itself on the world's window; the locale is the package's own German one.
    m_axe = timers + engine + "\n;axe.configure({ locale: " + german + " });\n" + paragraphs + "window.__quortaLoaded[1] = performance.now();\ntrue;";
    return true;
}

void AxeRunner::cancel(const QString &reason)
{
    if (m_done)
        finish(false, reason.toUtf8());
}

void AxeRunner::run(const QByteArray &given, Done done)
{
    cancel(QStringLiteral("Eine neuere Prüfung hat diese abgelöst."));
    // The options go into a script: only what reads as a JSON object, written anew.
    const QJsonDocument parsed = QJsonDocument::fromJson(given);
    if (!parsed.isObject()) {
        done(false, QByteArrayLiteral("Die Einstellungen der Prüfung sind unlesbar."));
        return;
    }
    const QByteArray options = parsed.toJson(QJsonDocument::Compact);
    if (!load()) {
        done(false, m_missing.toUtf8());
        return;
    }
    m_done = std::move(done);
    m_holding = true;
    const quint64 run = ++m_run;
    m_timeout.start();
    prepare(options, run);
}

void AxeRunner::prepare(const QByteArray &options, quint64 run)
{
    QPointer<AxeRunner> self(this);
    // Colours and what covers what need the page laid out in a window of its size: a window just
    // put off screen gets its size a moment later. axe is given to each page once: the world's
    // globals begin anew with each rendering.
    m_page.runJavaScript(QStringLiteral("window.innerWidth > 0 ? (typeof axe !== 'undefined' ? 2 : 1) : 0"),
                         QWebEngineScript::ApplicationWorld, [self, options, run](const QVariant &state) {
                             if (!self || run != self->m_run)
                                 return;
                             if (state.toInt() == 0) {
                                 QTimer::singleShot(kPollMs, self, [self, options, run] {
                                     if (self && run == self->m_run)
                                         self->prepare(options, run);
                                 });
                                 return;
                             }
                             if (state.toInt() == 2) {
                                 self->start(options, run);
                                 return;
                             }
                             self->m_page.runJavaScript(QString::fromUtf8(self->m_axe), QWebEngineScript::ApplicationWorld,
                                                        [self, options, run](const QVariant &ok) {
                                                            if (!self || run != self->m_run)
                                                                return;
                                                            if (!ok.toBool())
                                                                self->finish(false, "axe-core ließ sich nicht laden.");
                                                            else
                                                                self->start(options, run);
                                                        });
                         });
}

void AxeRunner::start(const QByteArray &options, quint64 run)
{
    QPointer<AxeRunner> self(this);
    const QString script = QString::fromUtf8(kRunScript) + QStringLiteral("(%1, %2)").arg(QString::fromUtf8(options)).arg(run);
    m_page.runJavaScript(script, QWebEngineScript::ApplicationWorld, [self, run](const QVariant &started) {
        if (!self || run != self->m_run)
            return;
        if (!started.toBool())
            self->finish(false, "axe-core ließ sich nicht starten.");
        else
            self->poll(run);
    });
}

void AxeRunner::poll(quint64 run)
{
    QPointer<AxeRunner> self(this);
    m_page.runJavaScript(QStringLiteral("window.__quortaAxe && window.__quortaAxe.run === %1 && window.__quortaAxe.done"
                                        " ? window.__quortaAxe : null")
                             .arg(run),
                         QWebEngineScript::ApplicationWorld, [self, run](const QVariant &state) {
                             if (!self || run != self->m_run || !self->m_done)
                                 return;
                             const QVariantMap answer = state.toMap();
                             if (answer.isEmpty()) {
                                 QTimer::singleShot(kPollMs, self, [self, run] {
                                     if (self && run == self->m_run && self->m_done)
                                         self->poll(run);
                                 });
                                 return;
                             }
                             if (answer.value(QStringLiteral("ok")).toBool())
                                 self->finish(true, answer.value(QStringLiteral("json")).toString().toUtf8());
                             else if (answer.value(QStringLiteral("reason")) == QStringLiteral("json"))
                                 self->finish(false, "Das Ergebnis von axe-core ließ sich nicht übertragen.");
                             else
                                 self->finish(false, "axe-core hat die Prüfung abgebrochen.");
                         });
}

void AxeRunner::finish(bool ok, const QByteArray &resultOrReason)
{
    m_timeout.stop();
    // A run given up stops at its next pause instead of keeping the renderer busy.
    // The renderer answers that once it is free again.
    if (!ok && m_done) {
        QPointer<AxeRunner> self(this);
        const quint64 given = m_run + 1;
        m_page.runJavaScript(QStringLiteral("window.__quortaAxeStop = true;"), QWebEngineScript::ApplicationWorld,
                             [self, given](const QVariant &) {
                                 if (self && self->m_run == given && !self->m_done)
                                     self->m_holding = false;
                             });
    } else {
        m_holding = false;
    }
    ++m_run; // what the page still answers for this run goes nowhere
    if (Done done = std::exchange(m_done, nullptr))
        done(ok, resultOrReason);
}

} // namespace quorta
