#pragma once

#include "text/Buffer.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace quorta {

class TableForm;

// Shows and hides the table assistant for the Insert menu and the toolbar, creates it afresh
// after the user has closed it, and keeps the menu entry's check mark in step with it.
class TableWindowHost final : public QObject
{
    Q_OBJECT

public:
    // mainWindow is the tool window's parent, so the tool window stays above it; setChecked
    // sets the check mark of the menu entry.
    TableWindowHost(Buffer &buffer, QWidget *mainWindow, std::function<void(bool)> setChecked);
    ~TableWindowHost() override;

    // The menu entry's or toolbar button's click; checkedNow is the entry's mark before it.
    void toggle(bool checkedNow);

    // The tool window while it exists, nullptr after the user has closed it.
    TableForm *window() const { return m_form; }

private:
    void closed();

    Buffer &m_buffer;
    QWidget *m_mainWindow;
    std::function<void(bool)> m_setChecked;
    QPointer<TableForm> m_form;
};

} // namespace quorta
