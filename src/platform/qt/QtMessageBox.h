#pragma once

#include "platform/MessageBox.h"

class QWidget;

namespace quorta {

// Message boxes as QMessageBox, modal to the given window.
class QtMessageBox final : public MessageBox
{
public:
    explicit QtMessageBox(QWidget *parent = nullptr) : m_parent(parent) {}
    int show(const QString &text, int style, const QString &title) override;

private:
    QWidget *m_parent;
};

} // namespace quorta
