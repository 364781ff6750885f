// Prints the tokens of a UTF-8 page file as tests/html/token_dump.h writes them, one a line, with
// line ends and backslashes escaped: the reading html5lib_compare.py holds beside html5lib's.

#include "token_dump.h"

#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PAGE\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const QString page = QString::fromUtf8(file.readAll());
    for (QString line : quorta::html::dumpTokens(page)) {
        line.replace(u'\\', QStringLiteral("\\\\")).replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
        std::fputs(line.toUtf8().constData(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}
