// Reading settings.data once at construction.
#include "app/settings/settings.h"

#include "app/platform/protectedstorage.h"
#include "app/services/passwordhash.h"
#include "app/settings/multicastsettings.h"
#include "app/settings/settingskeys.h"

#include <QBuffer>
#include <QDataStream>
#include <QDebug>
#include <QImageReader>
#include <QMetaEnum>
#include <QPixmap>
#include <QSettings>

#include <cmath>

namespace {

// The custom tool pictures are read within the bounds of a document's pictures.
constexpr int MaxToolPictureSide = 16384;
constexpr qint64 MaxToolPicturePixels = 256000000;

// Typed reads of one INI file, one per kind of the key table. A key that is missing gives
// the row's "missing" value; a value that cannot be converted to the key's type gives it
// too, with a log line, so that a damaged file never yields nonsense values.
class KeyReader
{
public:
    explicit KeyReader(QSettings &file) : m_file(file) {}

    bool readBool(const char *group, const char *key, bool missing) const
    {
        if (!has(group, key))
            return missing;
        const QVariant value = raw(group, key);
        if (value.userType() == QMetaType::Bool)
            return value.toBool();
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("0"))
            return false;
        complain(key);
        return missing;
    }

    qint64 readInteger(const char *group, const char *key, qint64 missing) const
    {
        if (!has(group, key))
            return missing;
        bool ok = false;
        const QVariant stored = raw(group, key);
        qint64 value = stored.toLongLong(&ok);
        if (!ok)
            value = stored.toString().trimmed().toLongLong(&ok);
        if (!ok) {
            complain(key);
            return missing;
        }
        return value;
    }

    int readInt(const char *group, const char *key, int missing) const
    {
        return int(readInteger(group, key, missing));
    }

    qint64 readLong(const char *group, const char *key, qint64 missing) const
    {
        return readInteger(group, key, missing);
    }

    // Unsigned values keep their low bits, as the file format always has.
    template <typename T> T readUnsigned(const char *group, const char *key, T missing) const
    {
        return T(readInteger(group, key, missing));
    }

    // A number that names no value of the enumeration gives the missing value.
    template <typename T> T readEnum(const char *group, const char *key, T missing) const
    {
        const int value = readInt(group, key, int(missing));
        return QMetaEnum::fromType<T>().valueToKey(value) ? T(value) : missing;
    }

    double readDouble(const char *group, const char *key, double missing) const
    {
        if (!has(group, key))
            return missing;
        bool ok = false;
        const QVariant stored = raw(group, key);
        double value = stored.toDouble(&ok);
        if (!ok)
            value = stored.toString().trimmed().toDouble(&ok);
        if (!ok) {
            complain(key);
            return missing;
        }
        return value;
    }

    QString readString(const char *group, const char *key, const QString &missing) const
    {
        if (!has(group, key))
            return missing;
        const QVariant value = raw(group, key);
        // An unquoted text with commas comes back as a list.
        if (value.userType() == QMetaType::QStringList)
            return value.toStringList().join(QStringLiteral(", "));
        return value.toString();
    }

    QString readSecret(const char *group, const char *key, const QString &missing) const
    {
        return Platform::unprotectSecret(readString(group, key, missing));
    }

    // The stored hash of a password. A password of an older file (clear, or in the protected
    // form) is taken once: its hash replaces it in the file at once.
    QString readPasswordHash(const char *group, const char *key, const QString &missing) const
    {
        const QString stored = readString(group, key, missing);
        if (stored.isEmpty() || PasswordHash::isHash(stored))
            return stored;
        const QString hashed = PasswordHash::hash(Platform::unprotectSecret(stored));
        m_file.setValue(SettingKeys::path(group, key), hashed);
        m_file.sync();
        qDebug() << "Settings: the password of" << QString::fromLatin1(key) << "is now kept as its hash";
        return hashed;
    }

    // A one-element list is stored as a plain value; a plain non-empty text reads as one element.
    QStringList readStrings(const char *group, const char *key, const QStringList &missing) const
    {
        if (!has(group, key))
            return missing;
        const QVariant value = raw(group, key);
        if (value.userType() == QMetaType::QStringList || value.userType() == QMetaType::QVariantList)
            return value.toStringList();
        const QString text = value.toString();
        return text.isEmpty() ? QStringList() : QStringList{text};
    }

    QVariantList readList(const char *group, const char *key, const QVariantList &missing) const
    {
        if (!has(group, key))
            return missing;
        const QVariant value = raw(group, key);
        if (value.userType() == QMetaType::QVariantList || value.userType() == QMetaType::QStringList)
            return value.toList();
        if (value.toString().isEmpty() && value.toByteArray().isEmpty())
            return QVariantList();
        return QVariantList{value};
    }

    // The custom tool pictures, PNG bytes each; an entry that is no picture is dropped.
    QList<QPixmap> readPixmaps(const char *group, const char *key, const QList<QPixmap> &missing) const
    {
        if (!has(group, key))
            return missing;
        QList<QPixmap> pixmaps;
        for (const QVariant &entry : readList(group, key, QVariantList())) {
            QByteArray bytes = entry.toByteArray();
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            // a tool's picture is a small one: its header is read before it is decoded
            const QSize size = reader.size();
            if (!size.isValid() || size.width() > MaxToolPictureSide || size.height() > MaxToolPictureSide ||
                qint64(size.width()) * size.height() > MaxToolPicturePixels) {
                qWarning() << "Settings: a tool picture of" << size << "in" << key << "left out";
                continue;
            }
            const QImage image = reader.read();
            if (!image.isNull())
                pixmaps.append(QPixmap::fromImage(image));
        }
        return pixmaps;
    }

    QByteArray readBytes(const char *group, const char *key, const QByteArray &missing) const
    {
        return has(group, key) ? raw(group, key).toByteArray() : missing;
    }

    QColor readColor(const char *group, const char *key, const QColor &missing) const
    {
        if (!has(group, key))
            return missing;
        const QVariant value = raw(group, key);
        if (value.userType() == QMetaType::QColor)
            return storedColor(value, key, missing);
        return QColor(value.toString());
    }

    QFont readFont(const char *group, const char *key, const QFont &missing) const
    {
        if (!has(group, key))
            return missing;
        const QVariant value = raw(group, key);
        if (value.userType() == QMetaType::QFont)
            return value.value<QFont>();
        QFont font;
        if (!font.fromString(value.toString()))
            return QFont();
        return font;
    }

private:
    // A colour in Qt's stored form may name any number as its colour model, and copying such a
    // colour is undefined: its model is read from Qt's own stream of it (a byte, first) and only a
    // colour of a model Qt knows is taken.
    QColor storedColor(const QVariant &value, const char *key, const QColor &missing) const
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << *static_cast<const QColor *>(value.constData());
        const int model = bytes.isEmpty() ? -1 : int(qint8(bytes.at(0)));
        if (model < QColor::Invalid || model > QColor::ExtendedRgb) {
            complain(key);
            return missing;
        }
        QDataStream in(bytes);
        QColor color;
        in >> color;
        return color;
    }

    bool has(const char *group, const char *key) const
    {
        return m_file.contains(SettingKeys::path(group, key));
    }

    QVariant raw(const char *group, const char *key) const
    {
        return m_file.value(SettingKeys::path(group, key));
    }

    void complain(const char *key) const
    {
        qDebug() << "Settings: stored value of" << QString::fromLatin1(key)
                 << "is not usable, default taken.";
    }

    QSettings &m_file;
};

} // namespace

// The keys that guard the installation, from the administrator's file: an absent key keeps the
// program's own value.
void Settings::readInstallationSettings(QSettings &global)
{
    const KeyReader in(global);
    using SettingKeys::Storage;
#define LUMORA_SETTING(group, kind, type, name, key, firstRun, missing, storage, override)                   \
    if (Storage::storage == Storage::Installation && global.contains(SettingKeys::path(#group, key)))        \
        m_##name = in.read##kind(#group, key, m_##name);
#include "app/settings/settingskeys.inc"
#undef LUMORA_SETTING
}

void Settings::readSettings()
{
    const KeyReader in(*m_file);
    using SettingKeys::Storage;
    const auto reads = [this](Storage storage) {
        if (storage == Storage::Remembered)
            return !m_ignoreLastSavePathOnRestart;
        if (storage == Storage::Background)
            return m_hasDefaultBg;
        // Never from the user's own file.
        return storage != Storage::Installation;
    };
#define LUMORA_SETTING(group, kind, type, name, key, firstRun, missing, storage, override)                   \
    if (reads(Storage::storage))                                                                             \
        m_##name = in.read##kind(#group, key, type(missing));
#include "app/settings/settingskeys.inc"
#undef LUMORA_SETTING

    // Every size of the interface is multiplied by the scale: the file may hold only what the
    // settings page's slider offers.
    if (!std::isfinite(m_uiScale) || m_uiScale <= 0.0) {
        qDebug() << "Settings: stored value of \"uiScale\" is not usable, default taken.";
        m_uiScale = 1.0;
    } else if (m_uiScale < MinUiScale || m_uiScale > MaxUiScale) {
        qDebug() << "Settings: stored value of \"uiScale\"" << m_uiScale << "is outside" << MinUiScale << "to"
                 << MaxUiScale << ", the nearest taken.";
        m_uiScale = qBound(MinUiScale, m_uiScale, MaxUiScale);
    }
    for (ToolPenSetting &entry : m_defaultToolPens) {
        QColor color = in.readColor("General", qPrintable(entry.colorKey), entry.pen.color());
        entry.pen.setColor(color);
        entry.pen.setWidth(in.readInt("General", qPrintable(entry.sizeKey), entry.pen.width()));
    }
    m_currentToolPens = m_defaultToolPens;
    // The multicast keys belong to the classroom's own store.
    MulticastSettings::instance()->load(m_file);

    computeUiMetrics();
    m_scaleRatio = m_uiScale;
    m_audioIconSize = QSize(int(48 * m_uiScale), int(48 * m_uiScale));
    applyProxySettings();
}
