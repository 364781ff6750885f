// Writes a Windows-1252 HTML page of about the given size: German text with umlauts, ß and €,
// paragraphs, links, tables, images, comments, a style and a script block. "lines" gives CR LF
// lines of 20..130 bytes; "oneline" the same markup minified into a single line.
#include "encoding/Cp1252.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Fixed seed: every run measures the same bytes.
struct Rng
{
    // The state must never be zero: the shifts and XORs in next() would then return zero for good.
    uint64_t s = 0x9E3779B97F4A7C15ull;
    // One xorshift step over the 64-bit state. The result is bits 16 to 47 of the new state, so
    // the lowest bits are left out.
    uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return uint32_t(s >> 16);
    }
    // Gives 0 to n - 1 by remainder, so n must be positive; zero would divide by zero.
    int below(int n) { return int(next() % uint32_t(n)); }
};

// Encodes the words once and in order, so that building a block only appends finished bytes and
// byte counts equal file sizes.
std::vector<QByteArray> encoded(const QStringList &words)
{
    std::vector<QByteArray> out;
    for (const QString &w : words)
        out.push_back(quorta::cp1252::encode(w));
    return out;
}

// Builds the page as head(), any number of block() calls, then tail(). Only block() changes state:
// it advances the generator and the chapter number, so its results depend on how often it was
// called before.
class Page
{
public:
    explicit Page(bool oneLine) : m_eol(oneLine ? QByteArray() : QByteArray("\r\n"))
    {
        m_words = encoded(QString::fromUtf8(
                              "Größe Übersicht für Kunden Maßnahmen Straße Bürozeiten Änderung Öffnungszeiten "
                              "und der die das mit von zu im auf ist nicht eine einen werden Preis Angebot "
                              "Qualität Lieferung Gebühr Ermäßigung schön heißt Fußgängerzone Grüße Hinweis "
                              "Anfahrt Kontakt Impressum Datenschutz Seite weiter zurück oben Bestellung "
                              "Käse Brötchen Äpfel Öl Süßwaren Getränke Zubehör Ersatzteile Prüfung")
                              .split(QLatin1Char(' ')));
        m_prices = encoded(QString::fromUtf8("12,50 €|3,99 €|120 €|0,89 €|1.250,00 €|45 €").split(QLatin1Char('|')));
    }

    QByteArray head() const
    {
        QByteArray h;
        // Appends the bytes as they are, so the text passed here must be plain ASCII; anything
        // else has to go through encode(), as the title does.
        const auto line = [&](const char *s) { h += s + m_eol; };
        line("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
        line("<html>");
        line("<head>");
        h += quorta::cp1252::encode(QString::fromUtf8("<title>Preisliste für Größen – Übersicht</title>")) + m_eol;
        line("<meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1252\">");
        line("<style type=\"text/css\">");
        line("body { font-family: Arial, sans-serif; margin: 0 2em; }");
        line("td.preis { text-align: right; color: #800000; }");
        line("</style>");
        line("<script type=\"text/javascript\">");
        line("function zeige(id) { var e = document.getElementById(id); if (e) e.style.display = 'block'; }");
        line("</script>");
        line("</head>");
        line("<body bgcolor=\"#FFFFFF\">");
        return h;
    }

    QByteArray tail() const { return "</body>" + m_eol + "</html>" + m_eol; }

    // One block of markup, each of its lines ended by m_eol.
    QByteArray block()
    {
        QByteArray b;
        // The case labels are the weights: of ten draws, four give a paragraph, two a table, and
        // one each a heading, an image, a comment and a list.
        switch (m_rng.below(10)) {
        case 0:
            b += "<h2>Kapitel " + QByteArray::number(++m_chapter) + ": " + words(3) + "</h2>" + m_eol;
            break;
        case 1:
        case 2:
        case 3:
        case 4: {
            b += "<p class=\"text\">" + words(6) + m_eol;
            // 0 to 3 further lines of 8 to 15 words each.
            const int more = m_rng.below(4);
            for (int i = 0; i < more; ++i)
                b += words(8 + m_rng.below(8)) + m_eol;
            b += words(3) + " <a href=\"seite" + QByteArray::number(m_rng.below(500)) + ".html\">" + words(2)
                 + "</a>.</p>" + m_eol;
            break;
        }
        case 5:
        case 6: {
            b += "<table border=\"1\" cellpadding=\"2\" width=\"100%\">" + m_eol;
            // 2 to 7 rows.
            const int rows = 2 + m_rng.below(6);
            for (int i = 0; i < rows; ++i)
                b += "<tr><td>" + words(2) + "</td><td class=\"preis\">" + m_prices[m_rng.below(int(m_prices.size()))]
                     + "</td></tr>" + m_eol;
            b += "</table>" + m_eol;
            break;
        }
        case 7:
            b += "<img src=\"bilder/foto" + QByteArray::number(m_rng.below(900)) + ".jpg\" width=\"120\" height=\"80\""
                 " alt=\"" + words(2) + "\"><br>" + m_eol;
            break;
        case 8:
            b += "<!-- " + words(4) + " -->" + m_eol;
            break;
        default:
            b += "<ul>" + m_eol;
            for (int i = 0; i < 3; ++i)
                b += "<li><b>" + words(1) + "</b> " + words(5) + "</li>" + m_eol;
            b += "</ul>" + m_eol;
            break;
        }
        return b;
    }

private:
    QByteArray words(int n)
    {
        QByteArray s;
        for (int i = 0; i < n; ++i) {
            if (i)
                s += ' ';
            s += m_words[m_rng.below(int(m_words.size()))];
        }
        return s;
    }

    QByteArray m_eol;
    std::vector<QByteArray> m_words;
    std::vector<QByteArray> m_prices;
    // Owned by the page, so each new Page starts the same sequence again, whichever line mode it
    // has.
    Rng m_rng;
    int m_chapter = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4 || (QByteArray(argv[1]) != "lines" && QByteArray(argv[1]) != "oneline")) {
        std::fprintf(stderr, "usage: %s lines|oneline BYTES OUT\n", argv[0]);
        return 2;
    }
    const bool oneLine = QByteArray(argv[1]) == "oneline";
    // Text that is no number gives 0, and the file then holds just the head and the tail.
    const qint64 target = std::atoll(argv[2]);
    QFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    Page page(oneLine);
    const QByteArray tail = page.tail();
    QByteArray chunk = page.head();
    qint64 written = 0;
    // What is written, the chunk and the tail together stay within the target, provided head and
    // tail fit at all. With a target of 1000, 900 bytes so far and a tail of 18, a block of 80 is
    // kept (998), while one of 83 ends the page (1001).
    for (;;) {
        const QByteArray b = page.block();
        if (written + chunk.size() + b.size() + tail.size() > target)
            break;
        chunk += b;
        // Passing on each full mebibyte keeps memory small for huge pages. The size must be added
        // to written before the chunk is cleared, or the limit above would lose count.
        if (chunk.size() > (1 << 20)) {
            out.write(chunk);
            written += chunk.size();
            chunk.clear();
        }
    }
    chunk += tail;
    out.write(chunk);
    return out.flush() ? 0 : 1;
}
