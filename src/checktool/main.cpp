// quorta-pruefen: the page check of the editor from the command line, for a site's own scripts
// and for a check before the upload. No window, no display.
#include "checktool/CheckTool.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorta-pruefen"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return quorta::checktool::run(quorta::checktool::parse(arguments), out, err);
}
