// Writing every persistent key to settings.data.
#include "app/settings/settings.h"

#include "app/platform/protectedstorage.h"
#include "app/settings/multicastsettings.h"
#include "app/settings/settingskeys.h"

#include <QBuffer>
#include <QDebug>
#include <QSettings>

namespace {

// Typed writes, one per kind of the key table; each stores the value type settings.data has
// always held for the kind.
class KeyWriter
{
public:
    // Keeps a reference, so the QSettings must outlive the writer.
    explicit KeyWriter(QSettings &file) : m_file(file) {}

    void writeBool(const char *group, const char *key, bool value) { set(group, key, value); }
    void writeInt(const char *group, const char *key, int value) { set(group, key, value); }
    void writeLong(const char *group, const char *key, qint64 value) { set(group, key, value); }
    // Without the cast a quint8 or quint16 would be promoted to int; uint keeps one stored type
    // for the unsigned kinds.
    template <typename T> void writeUnsigned(const char *group, const char *key, T value)
    {
        set(group, key, uint(value));
    }
    // An enum is stored as its number, so renumbering its values changes what existing files mean.
    template <typename T> void writeEnum(const char *group, const char *key, T value)
    {
        set(group, key, int(value));
    }
    void writeDouble(const char *group, const char *key, double value) { set(group, key, value); }
    void writeString(const char *group, const char *key, const QString &value) { set(group, key, value); }
    void writeSecret(const char *group, const char *key, const QString &value)
    {
        set(group, key, Platform::protectSecret(value));
    }
    void writePasswordHash(const char *group, const char *key, const QString &value)
    {
        set(group, key, value);
    }
    void writeStrings(const char *group, const char *key, const QStringList &value)
    {
        set(group, key, value);
    }
    void writeList(const char *group, const char *key, const QVariantList &value) { set(group, key, value); }
    void writeBytes(const char *group, const char *key, const QByteArray &value) { set(group, key, value); }
    void writeColor(const char *group, const char *key, const QColor &value) { set(group, key, value); }
    void writeFont(const char *group, const char *key, const QFont &value) { set(group, key, value); }

    // PNG bytes per picture; a null picture keeps its place as empty bytes.
    void writePixmaps(const char *group, const char *key, const QList<QPixmap> &value)
    {
        QVariantList pixmaps;
        for (const QPixmap &pixmap : value) {
            QByteArray png;
            // The buffer writes straight into png. A null picture skips the save but is still
            // appended, so three pictures with a null second one give three entries.
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!pixmap.isNull())
                pixmap.save(&buffer, "PNG");
            pixmaps.append(png);
        }
        set(group, key, pixmaps);
    }

private:
    void set(const char *group, const char *key, const QVariant &value)
    {
        // General with Language gives the path Language; Lumora with udpPort gives Lumora/udpPort.
        m_file.setValue(SettingKeys::path(group, key), value);
    }

    QSettings &m_file;
};

} // namespace

// Passes the rows of the key table to KeyWriter, adds the pens and the multicast settings, then
// syncs once for the whole set. m_file must be set before the call.
void Settings::writeSettings()
{
    QSettings &file = *m_file;
    KeyWriter out(file);
    using SettingKeys::Storage;
    // False leaves whatever the file holds for that key as it is, neither replaced nor removed. So
    // a proxy given on the command line for one run does not overwrite the stored one.
    const auto writes = [this](Storage storage) {
        if (storage == Storage::Administered || storage == Storage::Installation)
            return false;
        if (storage == Storage::CommandLine)
            return !m_proxyFromCommandLine;
        return true;
    };
// Turns each included row into one guarded call: kind picks the KeyWriter method and name the
// member, so kind Bool with name autoSaveFile gives out.writeBool(..., m_autoSaveFile). A kind
// without a matching write method does not compile.
#define LUMORA_SETTING(group, kind, type, name, key, firstRun, missing, storage, override)                   \
    if (writes(Storage::storage))                                                                            \
        out.write##kind(#group, key, m_##name);
#include "app/settings/settingskeys.inc"
#undef LUMORA_SETTING

    // The pens carry their own complete keys, so they go to the file directly, without a group
    // from SettingKeys::path().
    for (const ToolPenSetting &entry : qAsConst(m_defaultToolPens)) {
        file.setValue(entry.sizeKey, entry.pen.width());
        file.setValue(entry.colorKey, entry.pen.color());
    }
    MulticastSettings::instance()->save(&file);

    // setValue() changes values in memory; sync() writes them out, so the status tells of a failed
    // write only after it. A failure is logged and the caller is not told.
    file.sync();
    if (file.status() != QSettings::NoError)
        qDebug() << "Settings: unable to write the settings file" << m_settingsFilePath;
}
