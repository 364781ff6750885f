#include "IniProfile.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

namespace quorta {

namespace {

QString cut(const QString &value, int bufferSize)
{
    qsizetype length = qMax(0, bufferSize - 1);
    if (value.size() <= length)
        return value;
    // Half a surrogate pair would be written back as a broken character.
    if (length > 0 && value.at(length - 1).isHighSurrogate())
        --length;
    return value.left(length);
}

} // namespace

IniProfile::IniProfile() : IniProfile(defaultPath()) {}

IniProfile::IniProfile(const QString &filePath) : m_filePath(filePath) {}

QString IniProfile::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QLatin1String("/quorta.ini");
}

QString IniProfile::read(const QString &section, const QString &key, const QString &defaultValue,
                         int bufferSize) const
{
    // A fresh QSettings per call: the file is read as it is now, whoever wrote it last.
    const QSettings settings(m_filePath, QSettings::IniFormat);
    const QVariant stored = settings.value(section + QLatin1Char('/') + key);
    QString value = defaultValue;
    if (stored.typeId() == QMetaType::QStringList)
        // An unquoted comma in a hand-edited file splits the value; it was one path.
        value = stored.toStringList().join(QLatin1Char(','));
    else if (stored.typeId() == QMetaType::QString || stored.typeId() == QMetaType::QByteArray)
        value = stored.toString();
    return cut(value, bufferSize);
}

void IniProfile::write(const QString &section, const QString &key, const QString &value)
{
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.setValue(section + QLatin1Char('/') + key, value);
    settings.sync();
}

} // namespace quorta
