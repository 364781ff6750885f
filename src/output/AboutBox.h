#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;

namespace quorta {

// The about box "Info". Made once and then only hidden and shown, so that it comes back where the
// user left it; the caller keeps the instance.
class AboutBox final : public QDialog
{
    Q_OBJECT

public:
    // Lays the box out and puts it in the middle of the screen (the parent's screen if any).
    explicit AboutBox(QWidget *parent = nullptr);

    // Shows the box modally; returns when "Ok" has hidden it.
    void showModal();

    // Twips to pixels at this box's logical dpi.
    int twipsX(int twips) const;
    int twipsY(int twips) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *addLabel(const char *name, const QString &text, int left, int top, int width, int height,
                     int pointSize, Qt::Alignment alignment);
};

namespace artwork {
// A white letter i on a dark blue disc, edge pixels square.
QPixmap informationIcon(int edge);
} // namespace artwork

} // namespace quorta
