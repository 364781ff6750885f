/*
 * Turns a page's opening text into dictionary files in three steps: read the tag, map it to a
 * name, look for that name's files. An empty or unrecognised language is no error on the way; it
 * ends at kFallback. Only find() looks at the disk, so the other steps can name a dictionary that
 * is not installed.
 */
#include "spelling/DictionaryChoice.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace quorta {

QString DictionaryChoice::pageLanguage(QStringView pageStart)
{
    static const QRegularExpression html(QStringLiteral("<html(?=[\\s>/])[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    // The character required before lang lets xml:lang through but keeps hreflang out.
    static const QRegularExpression lang(QStringLiteral("(?:^|[\\s:])lang\\s*=\\s*[\"']?([A-Za-z0-9_-]{1,35})"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch tag = html.match(pageStart);
    if (!tag.hasMatch())
        return {};
    const QRegularExpressionMatch value = lang.match(tag.capturedView(0));
    return value.hasMatch() ? value.captured(1) : QString();
}

QString DictionaryChoice::nameFor(const QString &language)
{
    // Lower case and hyphens make de_AT and de-at the same tag for the comparisons below.
    const QString tag = language.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    if (tag.startsWith(QLatin1String("de-at")))
        return QStringLiteral("de_AT");
    if (tag.startsWith(QLatin1String("de-ch")))
        return QStringLiteral("de_CH");
    if (tag.startsWith(QLatin1String("en-gb")))
        return QStringLiteral("en_GB");
    // The hyphen matters: a bare "en" prefix would also catch other languages' tags, such as enm.
    if (tag == QLatin1String("en") || tag.startsWith(QLatin1String("en-")))
        return QStringLiteral("en_US");
    return kFallback;
}

QString DictionaryChoice::folder()
{
    const QString set = qEnvironmentVariable("QUORTA_HUNSPELL_DIR");
    // A variable that is set but empty counts as unset.
    return set.isEmpty() ? QStringLiteral("/usr/share/hunspell") : set;
}

std::optional<DictionaryFiles> DictionaryChoice::find(const QString &language, const QString &folder)
{
    const auto files = [&](const QString &name) -> std::optional<DictionaryFiles> {
        DictionaryFiles f{name, folder + QLatin1Char('/') + name + QStringLiteral(".aff"),
                          folder + QLatin1Char('/') + name + QStringLiteral(".dic")};
        // Both files must exist; one alone counts as not installed.
        if (QFileInfo(f.aff).isFile() && QFileInfo(f.dic).isFile())
            return f;
        return std::nullopt;
    };
    QString name = nameFor(language);
    // British pages take the American dictionary rather than the German one.
    if (name == QLatin1String("en_GB") && !files(name))
        name = QStringLiteral("en_US");
    if (auto own = files(name))
        return own;
    return files(kFallback);
}

} // namespace quorta
