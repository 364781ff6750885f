/*
 * Drives an upload from a dialog in two worker jobs with questions in between. connectThen() saves
 * the form, obtains the password and runs a job that either probes the server or builds a plan and
 * compares it with the server; prepared() receives the result on the window's side, deals with an
 * unknown host key by starting over, and passes a usable plan through confirm() to startSending().
 * The CurlRemote made for the first job is used again for the transfer, and cancel() acts on that
 * same object. m_busy is true from the start of a job until its result arrives, and closing the
 * window meanwhile is put off until then.
 */
#include "publish/qt/PublishWindow.h"

#include "platform/Keyring.h"
#include "platform/Quoted.h"
#include "publish/CurlRemote.h"
#include "publish/Faults.h"
#include "publish/KnownHosts.h"
#include "publish/Manifest.h"
#include "schedule/Worker.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace quorta::publish {
namespace {

// Keeps the question boxes from growing past the screen when many files are affected.
constexpr int kShownNames = 15;

// One name per line, cut after kShownNames. With 18 names the first 15 are listed and the last
// line reads "… und 3 weitere"; with exactly 15 no such line is added.
QString nameList(const QStringList &names)
{
    QStringList shown = names.mid(0, kShownNames);
    QString text = shown.join(QLatin1Char('\n'));
    if (names.size() > kShownNames)
        text += QStringLiteral("\n… und %1 weitere").arg(names.size() - kShownNames);
    return text;
}

// Keeps the order of plan.items, so the lists in the questions follow the plan.
QStringList pathsOf(const UploadPlan &plan, PlanItem::Action action)
{
    QStringList out;
    for (const PlanItem &i : plan.items)
        if (i.action == action)
            out << i.path;
    return out;
}

// A question with buttons of our own words; the index of the one pressed, -1 for none.
int ask(QWidget *parent, QMessageBox::Icon icon, const QString &text, const QStringList &buttons, int escape)
{
    QMessageBox box(icon, QStringLiteral("Veröffentlichen"), text, QMessageBox::NoButton, parent);
    // The buttons are collected in caption order, because their position in this list is what the
    // caller gets back.
    QList<QPushButton *> made;
    // The first caption gets the accept role and the others the reject role; the first is also the
    // default, so Enter picks index 0.
    for (const QString &caption : buttons)
        made << box.addButton(caption, made.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
    box.setDefaultButton(made.value(0));
    // Escape and the box's close button count as pressing this one. With three captions and escape
    // 2, Escape returns 2, the same as a click on the third.
    if (escape >= 0)
        box.setEscapeButton(made.value(escape));
    box.exec();
    // indexOf gives -1 when the clicked button is not one of ours, so callers must treat -1 like a
    // refusal.
    return int(made.indexOf(qobject_cast<QPushButton *>(box.clickedButton())));
}

} // namespace

// The profile and the keyring are kept as references and must outlive the window. The widgets have
// to exist before fill() writes to them, and the keyring is looked at after fill() because it may
// have to take back the tick that fill() set.
PublishWindow::PublishWindow(const QString &siteFolder, Profile &profile, Keyring &keyring, QString stateFolder,
                             Hooks hooks, QWidget *parent)
    : QDialog(parent), m_folder(siteFolder), m_profile(profile), m_keyring(keyring),
      m_stateFolder(std::move(stateFolder)), m_hooks(std::move(hooks)), m_knownHosts(knownHosts::defaultPath()),
      m_worker(std::make_unique<Worker>())
{
    setObjectName(QStringLiteral("publishWindow"));
    setWindowTitle(QStringLiteral("Veröffentlichen"));
    build();
    const Site site = loadSite(m_profile, m_folder);
    fill(site);
    QString whyNot;
    m_keyringReady = m_keyring.available(whyNot);
    m_remember->setEnabled(m_keyringReady);
    m_rememberWhy->setText(whyNot);
    m_rememberWhy->setVisible(!m_keyringReady);
    // Without a usable keyring the tick is cleared, so site() does not report a password as
    // remembered that could not be kept.
    if (!m_keyringReady)
        m_remember->setChecked(false);
    else if (site.rememberPassword && site.keyFile.isEmpty())
        m_password->setPlaceholderText(m_keyring.read(site.keyringKey()) ? QStringLiteral("(im Schlüsselbund)")
                                                                         : QString());
    m_ticker = new QTimer(this);
    // Five updates a second; the timer itself is started by startSending() and stopped when the
    // transfer ends.
    m_ticker->setInterval(200);
    connect(m_ticker, &QTimer::timeout, this, &PublishWindow::showProgress);
}

// A job still running holds its own shared pointers to the remote and the progress, so these
// outlive the window; cancelling tells the job to stop early.
PublishWindow::~PublishWindow()
{
    if (m_remote)
        m_remote->cancel();
}

// Creates the widgets and connects them. The signals are live from here on, which is why fill()
// has to mind which of its changes trigger kindChanged() and plainFtpToggled(). The object names
// let the widgets be found with findChild().
void PublishWindow::build()
{
    auto *form = new QFormLayout;
    m_host = new QLineEdit;
    m_host->setObjectName(QStringLiteral("server"));
    form->addRow(QStringLiteral("&Server:"), m_host);
    m_port = new QSpinBox;
    m_port->setObjectName(QStringLiteral("port"));
    m_port->setRange(1, 65535);
    form->addRow(QStringLiteral("&Port:"), m_port);
    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("kind"));
    m_kind->addItem(QStringLiteral("SFTP (SSH)"));
    m_kind->addItem(QStringLiteral("FTPS (FTP mit TLS)"));
    m_plainFtp = new QCheckBox(QStringLiteral("Unverschlüsselt (FTP)"));
    m_plainFtp->setObjectName(QStringLiteral("plainFtp"));
    auto *kindRow = new QHBoxLayout;
    kindRow->addWidget(m_kind, 1);
    kindRow->addWidget(m_plainFtp);
    auto *kindLabel = new QLabel(QStringLiteral("&Art:"));
    kindLabel->setBuddy(m_kind);
    form->addRow(kindLabel, kindRow);
    m_plainWarning = new QLabel(QStringLiteral("Achtung: Passwort und Dateien gehen lesbar über das Netz."));
    m_plainWarning->setObjectName(QStringLiteral("plainWarning"));
    m_plainWarning->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_plainWarning->hide();
    form->addRow(QString(), m_plainWarning);
    m_user = new QLineEdit;
    m_user->setObjectName(QStringLiteral("user"));
    form->addRow(QStringLiteral("&Benutzer:"), m_user);
    m_remoteFolder = new QLineEdit;
    m_remoteFolder->setObjectName(QStringLiteral("remoteFolder"));
    m_remoteFolder->setPlaceholderText(QStringLiteral("leer: der Ordner nach der Anmeldung"));
    form->addRow(QStringLiteral("&Ordner auf dem Server:"), m_remoteFolder);
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Pass&wort:"), m_password);
    m_keyFile = new QLineEdit;
    m_keyFile->setObjectName(QStringLiteral("keyFile"));
    m_keyFile->setPlaceholderText(QStringLiteral("statt des Passworts, nur bei SFTP"));
    m_chooseKey = new QPushButton(QStringLiteral("..."));
    m_chooseKey->setObjectName(QStringLiteral("chooseKey"));
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(m_keyFile, 1);
    keyRow->addWidget(m_chooseKey);
    auto *keyLabel = new QLabel(QStringLiteral("Schlüssel&datei:"));
    keyLabel->setBuddy(m_keyFile);
    form->addRow(keyLabel, keyRow);
    m_remember = new QCheckBox(QStringLiteral("Passwort &merken (im Schlüsselbund)"));
    m_remember->setObjectName(QStringLiteral("remember"));
    form->addRow(QString(), m_remember);
    m_rememberWhy = new QLabel;
    m_rememberWhy->setObjectName(QStringLiteral("rememberWhy"));
    m_rememberWhy->setWordWrap(true);
    form->addRow(QString(), m_rememberWhy);
    m_delete = new QCheckBox(QStringLiteral("Auf dem Server &löschen, was es hier nicht mehr gibt"));
    m_delete->setObjectName(QStringLiteral("deleteOnServer"));
    form->addRow(QString(), m_delete);

    m_summary = new QLabel(QStringLiteral("Ordner: %1").arg(m_folder));
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    m_file = new QLabel;
    m_file->setObjectName(QStringLiteral("currentFile"));
    m_fileBar = new QProgressBar;
    m_fileBar->setObjectName(QStringLiteral("fileProgress"));
    m_allBar = new QProgressBar;
    m_allBar->setObjectName(QStringLiteral("allProgress"));
    m_speed = new QLabel;
    m_speed->setObjectName(QStringLiteral("speed"));
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *progress = new QFormLayout;
    progress->addRow(QStringLiteral("Datei:"), m_fileBar);
    progress->addRow(QStringLiteral("Gesamt:"), m_allBar);

    // "Abbrechen" gets the action role rather than the reject role, since it stops the job and
    // leaves the window open; "Schließen" is the one that closes.
    auto *buttons = new QDialogButtonBox;
    m_test = buttons->addButton(QStringLiteral("Verbindung &testen"), QDialogButtonBox::ActionRole);
    m_test->setObjectName(QStringLiteral("test"));
    m_publish = buttons->addButton(QStringLiteral("&Veröffentlichen"), QDialogButtonBox::AcceptRole);
    m_publish->setObjectName(QStringLiteral("publish"));
    m_cancel = buttons->addButton(QStringLiteral("Abbre&chen"), QDialogButtonBox::ActionRole);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setEnabled(false);
    m_close = buttons->addButton(QStringLiteral("Schl&ießen"), QDialogButtonBox::RejectRole);
    m_close->setObjectName(QStringLiteral("close"));
    m_publish->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_summary);
    layout->addWidget(m_file);
    layout->addLayout(progress);
    layout->addWidget(m_speed);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    resize(560, sizeHint().height());

    connect(m_kind, &QComboBox::currentIndexChanged, this, &PublishWindow::kindChanged);
    connect(m_plainFtp, &QCheckBox::toggled, this, &PublishWindow::plainFtpToggled);
    connect(m_test, &QPushButton::clicked, this, &PublishWindow::testConnection);
    connect(m_publish, &QPushButton::clicked, this, &PublishWindow::publish);
    connect(m_cancel, &QPushButton::clicked, this, &PublishWindow::cancel);
    connect(m_close, &QPushButton::clicked, this, &PublishWindow::close);
    connect(m_chooseKey, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Schlüsseldatei wählen"),
                                                            QDir::homePath() + QStringLiteral("/.ssh"));
        // An empty name means the file dialog was cancelled; the key file entered before then
        // stays.
        if (!chosen.isEmpty())
            m_keyFile->setText(chosen);
    });
}

// Puts a stored site into the form. The order matters: the kind and the FTP box come first,
// because a change of the box runs kindChanged(), which sets the default port; the stored port is
// written afterwards and so wins.
void PublishWindow::fill(const Site &site)
{
    m_host->setText(site.host);
    {
        // Without the blocker, choosing the entry would run kindChanged() in the middle of
        // filling.
        const QSignalBlocker block(m_kind);
        // Plain FTP has no entry of its own: it shows as entry 1 with the box for unencrypted FTP
        // ticked.
        m_kind->setCurrentIndex(site.kind == Kind::Sftp ? 0 : 1);
    }
    m_plainFtp->setChecked(site.kind == Kind::Ftp);
    // Set here as well as in plainFtpToggled(), because setChecked() emits nothing when the box
    // already had that state.
    m_plainWarning->setVisible(site.kind == Kind::Ftp);
    m_port->setValue(site.port);
    m_user->setText(site.user);
    m_remoteFolder->setText(site.remoteFolder);
    m_keyFile->setText(site.keyFile);
    m_remember->setChecked(site.rememberPassword);
    m_delete->setChecked(site.deleteOnServer);
    // The pin has no widget; it is carried in this member so that site() can hand it back when the
    // form is saved.
    m_certificatePin = site.certificatePin;
    const bool sftp = site.kind == Kind::Sftp;
    m_keyFile->setEnabled(sftp);
    m_chooseKey->setEnabled(sftp);
}

// Reads the form as it stands now, so two calls can differ if a field was changed in between. This
// is why a job works on its own copy.
Site PublishWindow::site() const
{
    Site s;
    s.folder = m_folder;
    // The box for unencrypted FTP outranks the list: when it is ticked the kind is Ftp whatever
    // entry the list shows.
    s.kind = m_plainFtp->isChecked() ? Kind::Ftp : m_kind->currentIndex() == 0 ? Kind::Sftp : Kind::Ftps;
    s.host = m_host->text().trimmed();
    s.port = m_port->value();
    s.user = m_user->text().trimmed();
    s.remoteFolder = m_remoteFolder->text().trimmed();
    // A key file counts for SFTP alone and a pin for FTPS alone. For another kind they are left
    // empty in the result, though the field and the member keep their values, so switching back
    // brings them up again.
    s.keyFile = s.kind == Kind::Sftp ? m_keyFile->text().trimmed() : QString();
    s.rememberPassword = m_remember->isChecked();
    s.deleteOnServer = m_delete->isChecked();
    s.certificatePin = s.kind == Kind::Ftps ? m_certificatePin : QString();
    return s;
}

// Runs when the user picks another kind, and from plainFtpToggled(). A port typed by hand is
// replaced by the default of the new kind.
void PublishWindow::kindChanged()
{
    const Kind kind = m_plainFtp->isChecked() ? Kind::Ftp : m_kind->currentIndex() == 0 ? Kind::Sftp : Kind::Ftps;
    m_port->setValue(Site::defaultPort(kind));
    m_keyFile->setEnabled(kind == Kind::Sftp);
    m_chooseKey->setEnabled(kind == Kind::Sftp);
}

// Ticking the box needs a confirmation, but only while the window is visible; when the constructor
// fills in a stored FTP site, nothing is asked.
void PublishWindow::plainFtpToggled(bool on)
{
    if (on && isVisible() &&
        ask(this, QMessageBox::Warning,
            QStringLiteral("Bei FTP ohne Verschlüsselung gehen Ihr Passwort und alle Dateien lesbar über das Netz; "
                           "jeder auf dem Weg kann sie mitlesen. Nur wählen, wenn Ihr Anbieter weder SFTP noch "
                           "FTPS anbietet."),
            {QStringLiteral("Trotzdem unverschlüsselt"), QStringLiteral("Abbrechen")}, 1) != 0) {
        // Taking the tick back must not emit toggled(false), which would enter this method again
        // and reset the port through kindChanged(). Nothing else was changed yet, so returning
        // here leaves the form as it was.
        const QSignalBlocker block(m_plainFtp);
        m_plainFtp->setChecked(false);
        return;
    }
    m_kind->setEnabled(!on);
    m_plainWarning->setVisible(on);
    kindChanged();
}

bool PublishWindow::busy() const
{
    return m_busy;
}

QString PublishWindow::statusText() const
{
    return m_status->text();
}

// Locks the form for the length of a job. "Schließen" is left out on purpose of the list below, as
// closeEvent() can deal with a running job.
void PublishWindow::setBusy(bool busy)
{
    m_busy = busy;
    for (QWidget *w : std::initializer_list<QWidget *>{m_host, m_port, m_kind, m_plainFtp, m_user, m_remoteFolder,
                                                         m_password, m_keyFile, m_chooseKey, m_delete, m_test, m_publish})
        w->setEnabled(!busy);
    // The loop has just enabled everything, including fields that do not fit the chosen kind.
    // These are set again from the form: with plain FTP the list of kinds stays off, and the key
    // file is on for SFTP only.
    if (!busy) {
        const Site s = site();
        m_kind->setEnabled(s.kind != Kind::Ftp);
        m_keyFile->setEnabled(s.kind == Kind::Sftp);
        m_chooseKey->setEnabled(s.kind == Kind::Sftp);
    }
    // Handled apart from the loop because it also depends on the keyring.
    m_remember->setEnabled(!busy && m_keyringReady);
    m_cancel->setEnabled(busy);
}

void PublishWindow::say(const QString &text)
{
    m_status->setText(text);
}

// Looks in the field first, then in the keyring, then accepts a key file without a password, and
// asks last. An empty string is a valid answer; nullopt means that the user cancelled, and the
// caller must then not connect.
std::optional<QString> PublishWindow::password(const Site &site)
{
    if (!m_password->text().isEmpty())
        return m_password->text();
    if (site.rememberPassword && m_keyringReady)
        if (const std::optional<QString> kept = m_keyring.read(site.keyringKey()))
            return kept;
    if (!site.keyFile.isEmpty())
        return QString(); // a key without a passphrase
    bool ok = false;
    const QString typed = QInputDialog::getText(this, QStringLiteral("Veröffentlichen"),
                                                QStringLiteral("Passwort für %1 auf %2:").arg(site.user, site.host),
                                                QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return typed;
}

void PublishWindow::testConnection()
{
    connectThen(false);
}

// The plan reads the files from the folder on disk, so the open page has to be saved before the
// comparison starts. Without a saveFirst hook it goes straight on.
void PublishWindow::publish()
{
    if (m_hooks.saveFirst && !m_hooks.saveFirst())
        return;
    connectThen(true);
}

// Only asks the remote to stop. The job still ends through its usual callback, and that is where
// the window becomes usable again; until then busy() stays true.
void PublishWindow::cancel()
{
    if (m_remote)
        m_remote->cancel();
    say(QStringLiteral("Wird abgebrochen..."));
}

void PublishWindow::connectThen(bool withPlan)
{
    const Site s = site();
    if (s.host.isEmpty() || s.user.isEmpty()) {
        say(QStringLiteral("Bitte Server und Benutzer angeben."));
        (s.host.isEmpty() ? m_host : m_user)->setFocus();
        return;
    }
    // Saved before the login is tried, so the entries survive a failed connection or a cancelled
    // password question.
    saveSite(m_profile, s);
    // Clearing the tick also removes a password stored earlier, and this happens before password()
    // could read it.
    if (!s.rememberPassword && m_keyringReady)
        m_keyring.remove(s.keyringKey());
    const std::optional<QString> secret = password(s);
    if (!secret)
        return;
    // A new remote for each attempt, so an earlier cancel() or an old host key decision does not
    // carry over. startSending() later takes this same object.
    m_remote = std::make_shared<CurlRemote>(s, *secret, m_knownHosts);
    setBusy(true);
    say(withPlan ? QStringLiteral("Dateien werden verglichen...") : QStringLiteral("Verbindung wird aufgebaut..."));
    const QString manifestPath = Manifest::pathFor(m_stateFolder, s);
    // The job gets its own shared pointer, and the site and path as copies; it touches no widget
    // and no member of the window.
    std::shared_ptr<CurlRemote> remote = m_remote;
    m_worker->run(
        [remote, s, manifestPath, withPlan] {
            UploadPlan plan;
            // A connection test returns an empty plan, which prepared() does not look at when
            // withPlan is false.
            if (!withPlan)
                return std::make_pair(remote->probe(), plan);
            Manifest manifest(manifestPath);
            manifest.load();
            // Cancelling is noticed between files here, before anything is sent.
            plan = makePlan(s.folder, siteFiles(s.folder), manifest, [&remote] { return remote->cancelled(); });
            const Outcome outcome = prepare(*remote, plan);
            return std::make_pair(outcome, plan);
        },
        [this, s, secret = *secret, withPlan](std::pair<Outcome, UploadPlan> result) {
            prepared(s, secret, withPlan, result.first, std::move(result.second));
        });
}

// Continues after the first job, whether it was a test or a comparison. An unknown key leads back
// to connectThen(), any other failure ends the run, and a successful comparison goes on to
// confirm().
void PublishWindow::prepared(const Site &s, const QString &secret, bool withPlan, const Outcome &outcome,
                             UploadPlan plan)
{
    // Must come first: when the window was closed during the job, no message and no question may
    // appear any more.
    if (closedMeanwhile())
        return;
    setBusy(false);
    // The question needs a fingerprint to show; without one the outcome is handled below like any
    // other failure.
    if (outcome.fault == Fault::UnknownHost && !outcome.key.fingerprint.isEmpty()) {
        say(faultText(outcome, s));
        if (ask(this, QMessageBox::Question, unknownHostQuestion(s, outcome.key),
                {QStringLiteral("Annehmen"), QStringLiteral("Abbrechen")}, 1) != 0)
            return;
        // An accepted SFTP key goes into the known_hosts file, which the next CurlRemote is given
        // by path. Otherwise the pin goes into m_certificatePin, and from there through site()
        // into the profile and the next attempt.
        if (s.kind == Kind::Sftp) {
            if (!knownHosts::append(m_knownHosts, knownHosts::line(s.host, s.port, outcome.key))) {
                say(QStringLiteral("Der Schlüssel konnte nicht in %1 eingetragen werden.").arg(quoted(m_knownHosts)));
                return;
            }
        } else {
            m_certificatePin = outcome.key.pin;
            saveSite(m_profile, site());
        }
        // The second attempt calls password() again. With the secret in the field it returns at
        // its first check, so a password typed into the question box is not asked for twice.
        if (!m_password->text().isEmpty() || !secret.isEmpty())
            m_password->setText(secret);
        connectThen(withPlan);
        return;
    }
    if (!outcome.ok()) {
        const QString text = faultText(outcome, s);
        say(text);
        QMessageBox::warning(this, QStringLiteral("Veröffentlichen"), text);
        emit finished();
        return;
    }
    // Written only after the login worked, so a mistyped password does not replace a good one. An
    // empty secret, as with a key file, is not stored.
    if (s.rememberPassword && m_keyringReady && !secret.isEmpty())
        m_keyring.write(s.keyringKey(), secret);
    if (!withPlan) {
        say(QStringLiteral("Die Verbindung zu %1 steht, die Anmeldung gelang.").arg(quoted(s.host)));
        emit finished();
        return;
    }
    m_summary->setText(plan.summary());
    SendOptions options;
    if (!confirm(s, plan, options)) {
        emit finished();
        return;
    }
    // Done once the user has agreed, so a test or a refused upload does not mark the folder.
    markSiteFolder(m_folder);
    startSending(s, std::move(plan), options);
}

// Asks the questions one after another and puts the answers into options; false at any point means
// nothing is sent. The order runs from page errors over files changed on the server and deletes to
// the final summary.
bool PublishWindow::confirm(const Site &s, UploadPlan &plan, SendOptions &options)
{
    options.deleteOnServer = s.deleteOnServer;
    if (!plan.unreadable.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Veröffentlichen"),
                             QStringLiteral("Die Datei %1 kann nicht gelesen werden und bleibt hier.")
                                 .arg(quoted(plan.unreadable)));
    const QStringList there = pathsOf(plan, PlanItem::ChangedOnServer);
    const QStringList gone = pathsOf(plan, PlanItem::Delete);
    // Files changed on the server are checked separately, so that their question is still asked
    // even if nothingToDo() holds.
    if (plan.nothingToDo(options.deleteOnServer) && there.isEmpty()) {
        say(QStringLiteral("Auf dem Server ist alles auf dem neuesten Stand."));
        return false;
    }
    if (m_hooks.pageErrors) {
        const int errors = m_hooks.pageErrors(m_folder);
        if (errors > 0 &&
            ask(this, QMessageBox::Warning,
                QStringLiteral("Die Seitenprüfung meldet %1 auf der offenen Seite. Besucher sehen die Seite "
                               "womöglich anders als gedacht.")
                    .arg(errors == 1 ? QStringLiteral("einen Fehler") : QStringLiteral("%1 Fehler").arg(errors)),
                {QStringLiteral("Trotzdem veröffentlichen"), QStringLiteral("Abbrechen")}, 1) != 0)
            return false;
    }
    if (!there.isEmpty()) {
        const int answer = ask(this, QMessageBox::Warning,
                               QStringLiteral("Diese Dateien wurden seit dem letzten Veröffentlichen auf dem Server "
                                              "geändert, von jemand anderem oder einem anderen Programm:\n\n%1\n\n"
                                              "Mit den Dateien von hier überschreiben?")
                                   .arg(nameList(there)),
                               {QStringLiteral("Überschreiben"), QStringLiteral("Nicht überschreiben"),
                                QStringLiteral("Abbrechen")},
                               2);
        // Index 0 overwrites, 1 goes on without overwriting, 2 stops; -1, no button of ours, stops
        // too.
        if (answer < 0 || answer == 2)
            return false;
        options.overwriteChangedOnServer = answer == 0;
    }
    if (options.deleteOnServer && !gone.isEmpty()) {
        const int answer = ask(this, QMessageBox::Warning,
                               QStringLiteral("Auf dem Server werden gelöscht, weil es sie hier nicht mehr gibt:\n\n%1")
                                   .arg(nameList(gone)),
                               {QStringLiteral("Löschen"), QStringLiteral("Nicht löschen"), QStringLiteral("Abbrechen")},
                               2);
        if (answer < 0 || answer == 2)
            return false;
        // "Nicht löschen" holds for this upload alone: the box in the form and the saved site keep
        // their setting.
        options.deleteOnServer = answer == 0;
    }
    // Looking at the file list is not an answer, so index 1 shows it and asks again; 0 starts the
    // upload and anything else ends it.
    for (;;) {
        const int answer = ask(this, QMessageBox::Question, plan.summary(),
                               {QStringLiteral("Veröffentlichen"), QStringLiteral("Dateien zeigen..."),
                                QStringLiteral("Abbrechen")},
                               2);
        if (answer == 1) {
            showFiles(plan);
            continue;
        }
        return answer == 0;
    }
}

void PublishWindow::showFiles(const UploadPlan &plan)
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Dateien der Website"));
    auto *list = new QListWidget;
    list->setObjectName(QStringLiteral("files"));
    for (const PlanItem &i : plan.items) {
        // Indexed by PlanItem::Action, so the words must stay in the order of that enum: Unchanged
        // is 2 and gives "unverändert". A new action needs a new word at the same place.
        static const char *const kWords[] = {"neu", "geändert", "unverändert", "auf dem Server geändert",
                                             "hier nicht mehr vorhanden"};
        list->addItem(QStringLiteral("%1  (%2, %3)")
                          .arg(i.path, QString::fromUtf8(kWords[i.action]), germanSize(i.local.size)));
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.resize(520, 400);
    dialog.exec();
}

// Runs the second job. The plan is moved into the job, so the window keeps no copy of it.
void PublishWindow::startSending(const Site &s, UploadPlan plan, SendOptions options)
{
    // A fresh object for each run, shared by the job that writes it and the timer that reads it
    // through snapshot(); the bars therefore do not start with the numbers of the last upload.
    m_progress = std::make_shared<RunProgress>();
    std::shared_ptr<CurlRemote> remote = m_remote;
    std::shared_ptr<RunProgress> progress = m_progress;
    const QString manifestPath = Manifest::pathFor(m_stateFolder, s);
    setBusy(true);
    say(QStringLiteral("Wird hochgeladen..."));
    // Started before the timer, because showProgress() divides by the elapsed time.
    m_clock.start();
    m_ticker->start();
    m_worker->run(
        [remote, progress, manifestPath, folder = s.folder, plan = std::move(plan), options] {
            // Loaded anew from the same path as for the comparison, since that job's manifest was
            // local to it.
            Manifest manifest(manifestPath);
            manifest.load();
            return send(*remote, folder, plan, manifest, options, *progress);
        },
        [this, s](const SendResult &result) {
            m_ticker->stop();
            if (closedMeanwhile())
                return;
            // The last tick may be up to 200 ms old, so the final state is drawn once more.
            showProgress();
            setBusy(false);
            if (result.outcome.ok()) {
                QString text = result.sent == 1 ? QStringLiteral("Fertig: 1 Datei hochgeladen")
                                                : QStringLiteral("Fertig: %1 Dateien hochgeladen").arg(result.sent);
                if (result.deleted)
                    text += QStringLiteral(", %1 auf dem Server gelöscht").arg(result.deleted);
                say(text + QLatin1Char('.'));
            } else {
                say(faultText(result.outcome, s, result.failedFile));
            }
            // Sent last, when busy() is already false and statusText() holds the result.
            emit finished();
        });
}

void PublishWindow::showProgress()
{
    if (!m_progress)
        return;
    const RunProgress::Snapshot now = m_progress->snapshot();
    m_file->setText(now.file.isEmpty() ? QString()
                                       : QStringLiteral("%1 (%2 von %3)")
                                             .arg(now.file)
                                             .arg(std::min(now.filesDone + 1, now.filesTotal))
                                             .arg(now.filesTotal));
    // Scaled to thousandths because a progress bar takes int and byte counts can exceed it: 512 of
    // 2048 bytes gives 250. A total of 0, such as an empty file, shows a full bar and avoids
    // dividing by zero.
    const auto permille = [](qint64 done, qint64 total) { return total > 0 ? int(done * 1000 / total) : 1000; };
    m_fileBar->setRange(0, 1000);
    m_fileBar->setValue(permille(now.fileDone, now.fileTotal));
    m_allBar->setRange(0, 1000);
    m_allBar->setValue(permille(now.allDone, now.allTotal));
    // At least 1 ms, so that a call right after the start does not divide by zero. The speed is
    // the average since the start: 3000000 bytes after 1500 ms are 2000000 bytes per second.
    const qint64 ms = std::max<qint64>(1, m_clock.elapsed());
    m_speed->setText(germanSize(now.allDone * 1000 / ms) + QStringLiteral("/s"));
}

// Closed during a transfer: the transfer stops and the window goes once it has, so that the
// editor never waits for a server that does not answer.
void PublishWindow::closeEvent(QCloseEvent *event)
{
    if (m_busy) {
        cancel();
        m_closeWhenDone = true;
        hide();
        // Ignoring the event keeps the window object in being, merely hidden, so that the job's
        // callback still finds it.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape reaches a dialog here and not through closeEvent(). While a job runs it is sent on to
// close(), so both ways cancel the job and wait for its end.
void PublishWindow::reject()
{
    if (m_busy) {
        close();
        return;
    }
    QDialog::reject();
}

// Each job's callback has to call this before it touches the form or asks anything, and stop when
// it returns true.
bool PublishWindow::closedMeanwhile()
{
    if (!m_closeWhenDone)
        return false;
    // Must precede close(): with m_busy still set, closeEvent() would cancel and hide again
    // instead of letting the window go.
    setBusy(false);
    m_closeWhenDone = false;
    close();
    return true;
}

} // namespace quorta::publish
