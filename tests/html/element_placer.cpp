// Prints, for each element path read from standard input (one a line), the UTF-16 place of its
// start tag in a UTF-8 page file, or -1: the reading element_path_compare.py holds beside html5lib's.

#include "html/ElementPath.h"

#include <QFile>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PAGE < PATHS\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const QString page = QString::fromUtf8(file.readAll());
    const quorta::html::ElementPlaces places(page);
    std::string line;
    while (std::getline(std::cin, line))
        std::printf("%d\n", places.place(QString::fromStdString(line)).start);
    return 0;
}
