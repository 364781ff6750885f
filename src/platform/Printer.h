#pragma once

#include <QString>

namespace quorta {

// The printer as the print commands use it: text runs on the current line, and the first printed
// text begins the document. Line ends in a text (CR LF, lone CR, lone LF) each end a line, so a
// text that ends in a line end leaves one more, empty line after it.
class Printer
{
public:
    virtual ~Printer() = default;

    // Apply to the text printed from now on.
    virtual void setFontSize(int points) = 0;
    virtual void setBold(bool on) = 0;

    // Prints text and stays on its last line.
    void print(const QString &text)
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                continue;
            writeText(text.mid(start, i - start));
            endLine();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
        writeText(text.mid(start));
    }
    void printLine(const QString &text)
    {
        print(text);
        endLine();
    }
    // Ends the current line; on a fresh line that leaves it empty.
    void emptyLine() { endLine(); }

    // Sends the document; false when printing failed or was called off. Without anything printed
    // there is no document and nothing is sent.
    virtual bool endDocument() = 0;

protected:
    // A piece of one line (possibly empty) to go after what the line already holds.
    virtual void writeText(const QString &piece) = 0;
    virtual void endLine() = 0;
};

} // namespace quorta
