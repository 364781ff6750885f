#include "TableWindowHost.h"

#include "TableForm.h"

namespace quorta {

TableWindowHost::TableWindowHost(Buffer &buffer, QWidget *mainWindow,
                                 std::function<void(bool)> setChecked)
    : m_buffer(buffer), m_mainWindow(mainWindow), m_setChecked(std::move(setChecked))
{
}

TableWindowHost::~TableWindowHost()
{
    // The window acts on the buffer, which may go before the main window deletes its children.
    delete m_form.data();
}

void TableWindowHost::toggle(bool checkedNow)
{
    if (checkedNow) {
        // Hidden, not destroyed: the settings, the position and the boxes' texts stay.
        if (m_form)
            m_form->hide();
        m_setChecked(false);
        return;
    }
    if (!m_form) {
        m_form = new TableForm(m_buffer, m_mainWindow);
        m_form->placeBeside(m_mainWindow);
        connect(m_form, &TableForm::closed, this, &TableWindowHost::closed);
    }
    m_form->show();
    m_setChecked(true);
}

void TableWindowHost::closed()
{
    // Deferred: the close arrives from inside the window's own event handling.
    if (m_form) {
        m_form->disconnect(this);
        m_form->deleteLater();
        m_form = nullptr;
    }
    m_setChecked(false);
}

} // namespace quorta
