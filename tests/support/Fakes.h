#pragma once

#include "document/DocumentWindow.h"
#include "platform/FileChooser.h"
#include "platform/MessageBox.h"

#include <QHash>
#include <QList>
#include <QString>
#include <deque>
#include <optional>

namespace quorta::testing {

// Answers message boxes from a queue and records what was shown.
class FakeMessageBox final : public MessageBox
{
public:
    struct Shown
    {
        QString text;
        int style;
        QString title;
    };

    int show(const QString &text, int style, const QString &title) override
    {
        shown.push_back({text, style, title});
        if (answers.empty())
            return (style & 0x0F) == YesNoCancel ? Cancel : Ok;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<int> answers;
    QList<Shown> shown;
};

// Answers file dialogs from a queue (nullopt = the user cancels) and records the requests.
class FakeFileChooser final : public FileChooser
{
public:
    std::optional<QString> choose(FileRequest &request) override
    {
        requests.push_back(request);
        if (answers.empty())
            return std::nullopt;
        const std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<std::optional<QString>> answers;
    QList<FileRequest> requests;
};

// The main window as the document commands see it, starting in its designed state.
class FakeWindow final : public DocumentWindow
{
public:
    FakeWindow()
    {
        for (const char *name : {"words", "effects", "prefs", "new", "open", "print", "printsel",
                                 "printall", "printersetup", "quit", "help"})
            enabled.insert(QString::fromLatin1(name), true);
        for (const char *name : {"shut", "save", "saveas"})
            enabled.insert(QString::fromLatin1(name), false);
        // What the window's own start-up does before any command runs.
        for (const char *name : {"words", "effects", "prefs"})
            enabled.insert(QString::fromLatin1(name), false);
    }

    void setEntryEnabled(const QString &name, bool on) override { enabled.insert(name, on); }
    void setCaption(const QString &text) override { caption = text; }
    void layoutTextArea() override { ++layouts; }
    void endProgram() override { ended = true; }
    void showStatus(const QString &text) override { status = text; }
    void showEncoding(const QString &name) override { encoding = name; }

    QHash<QString, bool> enabled;
    QString caption = QStringLiteral("Quorta HTML Assistant");
    QString status;
    QString encoding;
    int layouts = 0;
    bool ended = false;
};

} // namespace quorta::testing
