#pragma once

#include <QIcon>
#include <QPixmap>

// The program's own pictures, built into the program so that nothing has to be found at run time.
namespace quorta::artwork {

// The program icon, the same SVG the desktop shows for the installed program.
QIcon appIcon();
// The start-up picture, 400 x 200 pixels.
QPixmap splashPicture();

} // namespace quorta::artwork
