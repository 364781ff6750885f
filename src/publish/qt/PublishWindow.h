#pragma once

#include "publish/PublishRun.h"
#include "publish/Site.h"

#include <QDialog>
#include <QElapsedTimer>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;

namespace quorta {
class Keyring;
class Profile;
class Worker;
}

namespace quorta::publish {

class CurlRemote;

// Datei › Veröffentlichen: the site's settings, the test of the connection, the list of what goes
// and the upload with its progress. The plan and the transfers run on a worker; the window only
// asks and shows.
class PublishWindow final : public QDialog
{
    Q_OBJECT

public:
    struct Hooks
    {
        // Saves the open page if it has unsaved changes, asking as Save does; false: stop.
        std::function<bool()> saveFirst;
        // How many "Fehler" the page check reports on the open page, if it goes up.
        std::function<int(const QString &siteFolder)> pageErrors;
    };

    PublishWindow(const QString &siteFolder, Profile &profile, Keyring &keyring, QString stateFolder,
                  Hooks hooks, QWidget *parent = nullptr);
    ~PublishWindow() override;

    Site site() const;
    bool busy() const;
    // For the tests: where known_hosts is read and written.
    void setKnownHostsPath(const QString &path) { m_knownHosts = path; }
    QString statusText() const;

public slots:
    void testConnection();
    void publish();
    void cancel();

signals:
    // The job under way ended (with its message in statusText()).
    void finished();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void build();
    void fill(const Site &site);
    void kindChanged();
    void plainFtpToggled(bool on);
    void setBusy(bool busy);
    void say(const QString &text);
    std::optional<QString> password(const Site &site);
    // Logs in (and with a plan, compares with the server); asks for unknown keys and starts over.
    void connectThen(bool withPlan);
    void prepared(const Site &site, const QString &secret, bool withPlan, const Outcome &outcome, UploadPlan plan);
    bool confirm(const Site &site, UploadPlan &plan, SendOptions &options);
    void startSending(const Site &site, UploadPlan plan, SendOptions options);
    void showProgress();
    void showFiles(const UploadPlan &plan);
    // The window was closed while a job ran: it goes now.
    bool closedMeanwhile();

    QString m_folder;
    Profile &m_profile;
    Keyring &m_keyring;
    QString m_stateFolder;
    Hooks m_hooks;
    QString m_knownHosts;
    bool m_keyringReady = false;

    QLineEdit *m_host = nullptr;
    QSpinBox *m_port = nullptr;
    QComboBox *m_kind = nullptr;
    QCheckBox *m_plainFtp = nullptr;
    QLabel *m_plainWarning = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_remoteFolder = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_keyFile = nullptr;
    QPushButton *m_chooseKey = nullptr;
    QCheckBox *m_remember = nullptr;
    QLabel *m_rememberWhy = nullptr;
    QCheckBox *m_delete = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_file = nullptr;
    QProgressBar *m_fileBar = nullptr;
    QProgressBar *m_allBar = nullptr;
    QLabel *m_speed = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_test = nullptr;
    QPushButton *m_publish = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_close = nullptr;

    QString m_certificatePin;
    std::unique_ptr<Worker> m_worker;
    std::shared_ptr<RunProgress> m_progress;
    std::shared_ptr<CurlRemote> m_remote;
    QTimer *m_ticker = nullptr;
    QElapsedTimer m_clock;
    bool m_busy = false;
    bool m_closeWhenDone = false;
};

} // namespace quorta::publish
