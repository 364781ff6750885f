/*
 * Builds the handler that opens the publishing window for the site of the current page. Each call
 * first makes sure that a page is open and has a path, derives the site's folder from that path,
 * and then raises the window already open for that folder or makes a new one. The new window gets
 * hooks that call back into the main window to save the page and to count its errors. The handler
 * keeps references to the window and the profile, so both must outlive it.
 */
#include "PublishCommand.h"

#include "MainWindow.h"
#include "check/qt/CheckHost.h"
#include "platform/qt/QtKeyring.h"
#include "publish/Site.h"
#include "publish/qt/PublishWindow.h"
#include "recovery/JournalFolder.h"

#include <QAction>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace quorta {
namespace {

// True at once for a page with a path and no changes; otherwise it asks, and a cancelled question
// or a failed savedoc() gives false.
bool savedFirst(MainWindow &window)
{
    DocumentCommands &document = window.document();
    if (!document.docpath().isEmpty() && !document.changed())
        return true;
    const QString text = document.docpath().isEmpty()
                             ? QStringLiteral("Die Seite ist noch nicht gespeichert. Sie wird zuerst gespeichert; "
                                              "ihr Ordner ist die Website.")
                             : QStringLiteral("Die Seite hat ungespeicherte Änderungen. Vor dem Veröffentlichen "
                                              "speichern?");
    const auto answer = QMessageBox::question(&window, QStringLiteral("Veröffentlichen"), text,
                                              QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Yes);
    return answer == QMessageBox::Yes && document.savedoc();
}

} // namespace

std::function<void()> publishCommand(MainWindow &window, Profile &profile)
{
    auto keyring = std::make_shared<QtKeyring>();
    // The QPointer turns null when the dialog deletes itself on close; sharing it lets copies of
    // the handler see the same window.
    auto open = std::make_shared<QPointer<publish::PublishWindow>>();
    return [&window, &profile, keyring, open] {
        if (!window.entry(QStringLiteral("save"))->isEnabled()) {
            QMessageBox::information(&window, QStringLiteral("Veröffentlichen"),
                                     QStringLiteral("Bitte zuerst eine Seite der Website öffnen."));
            return;
        }
        // Only a page without a path is saved here, because the folder comes from the path; other
        // unsaved changes wait for the saveFirst hook.
        if (window.document().docpath().isEmpty() && !savedFirst(window))
            return;
        const QString folder = publish::siteFolderFor(window.document().docpath());
        if (*open && (*open)->site().folder == folder) {
            (*open)->raise();
            (*open)->activateWindow();
            return;
        }
        if (*open && !(*open)->busy())
            (*open)->close();
        publish::PublishWindow::Hooks hooks;
        hooks.saveFirst = [&window] { return savedFirst(window); };
        hooks.pageErrors = [&window](const QString &) {
            const CheckHost *check = window.pageCheck();
            if (!check)
                return 0;
            const auto &messages = const_cast<CheckHost *>(check)->check().messages();
            return int(std::count_if(messages.begin(), messages.end(),
                                     [](const CheckMessage &m) { return m.level == CheckLevel::Error; }));
        };
        auto *dialog = new publish::PublishWindow(folder, profile, *keyring, journalFolder::defaultPath(),
                                                  std::move(hooks), &window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        *open = dialog;
        dialog->show();
    };
}

} // namespace quorta
