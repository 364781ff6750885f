#pragma once

#include <QIcon>
#include <QPixmap>

// The program's own pictures, drawn in code so that nothing has to be found at run time.
namespace quorta::artwork {

QIcon appIcon();
// The start-up picture, 400 x 200 pixels.
QPixmap splashPicture();

} // namespace quorta::artwork
