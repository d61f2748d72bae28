// File kinds, dialog filters, format icons, the main window's screen and free space.
#include "app/settings/settings.h"

#include "app/services/diskutils.h"

#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QScreen>

namespace {
// Format names arrive from Qt as Latin-1 bytes. Lower-casing them gives the same spelling as the
// literal suffix lists below, so both kinds can be joined in one list.
QStringList formatsToText(const QList<QByteArray> &formats)
{
    QStringList list;
    for (const QByteArray &format : formats)
        list.append(QString::fromLatin1(format).toLower());
    return list;
}

// An entry counts when it occurs anywhere in the suffix, ignoring case, not only when the two are
// equal: "docm" matches because it contains "doc". The entries must not be empty, since every
// string contains the empty one.
bool containsEntry(const QString &suffix, const QStringList &entries)
{
    for (const QString &entry : entries) {
        if (suffix.contains(entry, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Builds one dialog entry per format. The list "png", "jpg" gives "PNG (*.png);;JPG (*.jpg)".
QString filterList(const QStringList &formats)
{
    QString filter;
    for (int i = 0; i < formats.size(); ++i) {
        filter += formats.at(i).toUpper() + QStringLiteral(" (") + QStringLiteral("*.%1").arg(formats.at(i));
        // Qt's file dialogs split entries at ";;", so the last entry gets only the closing
        // bracket. An empty list never enters the loop and gives an empty filter.
        filter += (i + 1 < formats.size()) ? QStringLiteral(");;") : QStringLiteral(")");
    }
    return filter;
}
} // namespace

// The result depends on the image plugins Qt finds at run time, so it can differ between
// installations. Readable and writable formats are asked for separately because Qt can decode some
// formats that it cannot encode.
QStringList Settings::supportedImageFormats() const
{
    return formatsToText(QImageReader::supportedImageFormats());
}

QStringList Settings::writableImageFormats() const
{
    return formatsToText(QImageWriter::supportedImageFormats());
}

QStringList Settings::audioFormats() const
{
    return {QStringLiteral("wav"), QStringLiteral("mp3"), QStringLiteral("ogg"), QStringLiteral("wma")};
}

QStringList Settings::videoFormats() const
{
    return QStringLiteral("avi mp4 mpeg mpg flv mkv ogm ogv ogg webm mov wmv f4v m4v")
        .split(QLatin1Char(' '));
}

QStringList Settings::flashFormats() const
{
    return {QStringLiteral("swf")};
}

QStringList Settings::webFormats() const
{
    return {QStringLiteral("txt"), QStringLiteral("html"), QStringLiteral("htm")};
}

QStringList Settings::textFormats() const
{
    // The web suffixes are reused here, so a change to webFormats() also changes what
    // isSupportedFile() and resourceFileSuffixes() accept.
    return QStringList{QStringLiteral("doc")} + webFormats();
}

QStringList Settings::officeFormats() const
{
    return QStringLiteral(
               "odt ott sxw stw docx dotx doc dot rtf odf ods ots sxc xlsx xlsm xlst xls xlw xlc xlt "
               "odp otp sxd pptx ppsx ppmx potx pomx ppt pps ppm pot pom pdf mml")
        .split(QLatin1Char(' '));
}

QStringList Settings::documentFormats() const
{
    return QStringLiteral("iwb notebook sorvel flipchart gallery galleryitem").split(QLatin1Char(' '));
}

QStringList Settings::galleryFormats() const
{
    return {QStringLiteral("galleryitem"), QStringLiteral("gallery")};
}

// Lists are joined without removing repeats: "ogg" comes from both video and audio, "doc" from
// both text and office. Flash suffixes are not part of this list, though isSupportedFile() does
// accept them.
QStringList Settings::resourceFileSuffixes() const
{
    return supportedImageFormats() + videoFormats() + audioFormats() + textFormats() + officeFormats() +
           documentFormats() + galleryFormats();
}

bool Settings::isSupportedFile(const QString &path) const
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // Only the text after the last dot is tested, so "a.b.mp4" is judged by "mp4". A path without
    // a dot, or ending in one, leaves the suffix empty and is refused before any list is built.
    const QString suffix = dot < 0 ? QString() : path.mid(dot + 1);
    if (suffix.isEmpty())
        return false;
    return containsEntry(suffix, supportedImageFormats()) || containsEntry(suffix, videoFormats()) ||
           containsEntry(suffix, audioFormats()) || containsEntry(suffix, textFormats()) ||
           containsEntry(suffix, officeFormats()) || containsEntry(suffix, documentFormats()) ||
           containsEntry(suffix, galleryFormats()) || containsEntry(suffix, flashFormats());
}

bool Settings::isSupportedImageSuffix(const QString &suffix) const
{
    return !suffix.isEmpty() && containsEntry(suffix, supportedImageFormats());
}

bool Settings::isPngFile(const QString &nameOrSuffix) const
{
    const QString name = QFileInfo(nameOrSuffix).fileName();
    const int dot = name.indexOf(QLatin1Char('.'));
    // A bare suffix is accepted as well as a file name: without a dot the whole name is taken as
    // the suffix, so "png" and "picture.PNG" both give true.
    const QString suffix = dot < 0 ? name : name.mid(dot + 1);
    return suffix.toUpper() == QLatin1String("PNG");
}

// Opening offers a combined entry first and then one entry per kind of document; saving offers
// just two formats. The patterns sit inside the translated texts, so a translation has to keep the
// bracketed part intact.
QString Settings::documentDialogFilter(bool forOpening) const
{
    QStringList filters;
    if (forOpening) {
        filters << tr("All supported (*.notebook *.iwb *.sorvel *.flipchart *.gallery *.galleryitem)")
                << tr("White Board (*.iwb)") << tr("SMART Notebook (*.notebook *.gallery *.galleryitem)")
                << tr("Interactive White Board (*.sorvel)") << tr("Promethean [experimental] (*.flipchart)");
    } else {
        filters << tr("Interactive White Board (*.sorvel)") << tr("SMART Notebook (*.notebook)");
    }
    return filters.join(QStringLiteral(";;"));
}

// The caption must already end with the opening bracket, as only the closing one is added here.
// "Sound formats (" with the audio suffixes gives "Sound formats (*.wav *.mp3 *.ogg *.wma)".
QString Settings::captionFilter(const QString &caption, const QStringList &suffixes) const
{
    QStringList patterns;
    for (const QString &suffix : suffixes)
        patterns.append(QStringLiteral("*.%1").arg(suffix));
    return caption + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString Settings::officeFileFilter() const
{
    return captionFilter(tr("Office Documents ("), officeFormats());
}

QString Settings::mediaFileFilter(bool video) const
{
    return video ? captionFilter(tr("Video formats ("), videoFormats())
                 : captionFilter(tr("Sound formats ("), audioFormats());
}

QString Settings::imageFormatFilters() const
{
    return filterList(writableImageFormats());
}

QString Settings::imageSaveFilter(const QStringList &extraSuffixes, bool sorted) const
{
    // Extra suffixes are appended as given, neither lower-cased nor checked for repeats. Unless
    // sorting is asked for, they come after the formats Qt can write.
    QStringList formats = writableImageFormats() + extraSuffixes;
    if (sorted)
        formats.sort();
    return filterList(formats);
}

void Settings::initFileFormatIcons()
{
    const QString base = QStringLiteral(":/icons/icons/fileFormats/");
    const QStringList own =
        QStringLiteral("avi mp4 mpeg mpg fla flv mkv ogm ogg ogv mov wmv f4v swf wav mp3 wma "
                       "doc xls ppt html htm pdf odt ods odp iwb notebook galleryitem gallery "
                       "flipchart default")
            .split(QLatin1Char(' '));
    for (const QString &suffix : own)
        m_fileFormatIcons.insert(suffix, base + suffix + QStringLiteral(".png"));
    // These suffixes borrow the picture of another name: "docx" is shown with doc.png. The values
    // are picture names and need not be suffixes themselves, as "text" shows. No key here repeats
    // one from the list above, so nothing is overwritten.
    const QHash<QString, QString> shared{{"webm", "avi"}, {"docx", "doc"}, {"xlsx", "xls"},   {"pptx", "ppt"},
                                         {"txt", "text"}, {"odf", "odt"},  {"sorvel", "oxal"}};
    for (auto it = shared.cbegin(); it != shared.cend(); ++it)
        m_fileFormatIcons.insert(it.key(), base + it.value() + QStringLiteral(".png"));
}

QString Settings::fileFormatIcon(const QString &suffix) const
{
    // Keys are stored in lower case, hence the conversion. An unknown suffix gets the "default"
    // picture; before initFileFormatIcons() has run the table is empty and the result is an empty
    // string.
    return m_fileFormatIcons.value(suffix.toLower(), m_fileFormatIcons.value(QStringLiteral("default")));
}

// Picks the screen in three steps: the one showing the main window, then the configured default,
// then the first in Qt's list. The result is null only when Qt reports no screens, which the two
// geometry methods turn into an empty rectangle.
QScreen *Settings::currentScreen() const
{
    QWidget *window = mainWidget();
    if (!window)
        qDebug() << "Warning: main window not set.";
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return nullptr;
    int index = -1;
    if (window)
        index = screens.indexOf(window->screen());
    if (index >= 0 && index < screens.size())
        return screens.at(index);
    // An index of -1 means there is no window or its screen is not in the list. A default of 0 is
    // not handled here but still ends at the first screen below. The upper bound matters when a
    // monitor has been unplugged since the number was stored.
    if (index == -1 && m_defaultScreen > 0 && m_defaultScreen < screens.size())
        return screens.at(m_defaultScreen);
    qDebug() << "Warning: unable to detect current screen. Returning first.";
    return screens.first();
}

QRect Settings::currentScreenGeometry() const
{
    QScreen *screen = currentScreen();
    return screen ? screen->geometry() : QRect();
}

QRect Settings::currentScreenAvailableGeometry() const
{
    QScreen *screen = currentScreen();
    return screen ? screen->availableGeometry() : QRect();
}

quint64 Settings::freeSpaceMB(const QString &path)
{
    const QString target = path.isEmpty() ? tempPath() : path;
    // Bytes become units of 1024 * 1024, and fractions are dropped: 52,428,799 bytes count as 49,
    // one byte more as 50.
    return DiskUtils::freeSpace(target) / 1024 / 1024;
}

bool Settings::hasEnoughSpace(const QString &path)
{
    // Exactly 50 is enough. An empty path checks the temporary folder, through freeSpaceMB().
    return freeSpaceMB(path) >= 50;
}
