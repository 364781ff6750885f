#pragma once

#include "platform/FileChooser.h"

class QWidget;

namespace quorta {

// File dialogs as Qt's own QFileDialog, so they look and read the same (German) everywhere.
class QtFileChooser final : public FileChooser
{
public:
    explicit QtFileChooser(QWidget *parent = nullptr) : m_parent(parent) {}
    std::optional<QString> choose(FileRequest &request) override;

private:
    QWidget *m_parent;
};

} // namespace quorta
