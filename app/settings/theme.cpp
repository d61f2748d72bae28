/*
 * Loads a theme XML file into two maps, colours per item and role and icon values per tag, and
 * answers lookups from them. The constructor fills the role names, makes sure a user copy exists
 * and loads the theme. loadThemeFile() chooses the path, readThemeFile() checks the file and keeps
 * its bytes, and parse() rebuilds the maps from those bytes. Settings supplies the theme path and
 * the data folder, so it must be usable first. A new file on disk has no effect until
 * loadThemeFile() runs again.
 */
#include "app/settings/theme.h"

#include "app/services/usermessage.h"
#include "app/settings/settings.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

Theme *Theme::instance()
{
    // Built on the first call. The constructor must not lead back here, because entering a
    // static's initialisation again is undefined.
    static Theme *theme = new Theme; // lives until exit
    return theme;
}

QString Theme::builtInThemePath()
{
    return QStringLiteral(":/theme/theme/theme.xml");
}

QString Theme::userThemePath()
{
    // No separator is added, so settingsPath() has to end with a slash.
    return Settings::instance()->settingsPath() + QStringLiteral("theme.xml");
}

Theme::Theme() : QObject(nullptr)
{
    m_roleNames = {{BG_COLOR, QStringLiteral("bg_color")},
                   {BG_COLOR_CHECKED, QStringLiteral("bg_color_checked")},
                   {BG_COLOR_HOVER, QStringLiteral("bg_color_hover")},
                   {BORDER_COLOR, QStringLiteral("border_color")},
                   {FONT_COLOR, QStringLiteral("font_color")},
                   {FONT_COLOR_CALENDAR_NUMBER, QStringLiteral("font_color_number")},
                   {FONT_COLOR_CALENDAR_NUMBER_OUT, QStringLiteral("font_color_number_out")},
                   {REPLACE_ICON_COLOR, QStringLiteral("replace_icon_color")},
                   {BG_COLOR_CIRCLED, QStringLiteral("bg_color_circled")}};
    // Comes before the load, which takes its path from the setting changed here and falls back to
    // the user copy.
    ensureUserCopy();
    m_starting = true;
    // Nothing can be connected yet, so the themeChanged() of this first load reaches no receiver.
    loadThemeFile();
    m_starting = false;
}

void Theme::ensureUserCopy()
{
    Settings *settings = Settings::instance();
    const QString copy = userThemePath();
    if (!QFile::exists(copy))
        QFile::copy(builtInThemePath(), copy);
    if (QFile::exists(copy)) {
        // Only a setting that still names the built-in theme is moved to the copy; a theme chosen
        // elsewhere stays. If copying failed, the resource path stays and remains readable.
        if (settings->themeXml() == builtInThemePath())
            settings->setThemeXml(copy);
    } else {
        qInfo() << "Info, unable to copy theme file to:" << copy << "using default read only.";
    }
}

Theme::ColorMap Theme::colorsFor(const QString &themeObject) const
{
    // An unknown name gives an empty map, so callers need their own fallback colours.
    return m_colors.value(themeObject);
}

QString Theme::text(const QString &iconKey) const
{
    return m_icons.value(iconKey);
}

QString Theme::refusal(const QString &path)
{
    // A FIFO or a device would be read without end (or never): only a file's bytes are a theme.
    const QFileInfo info(path);
    if (!info.exists())
        return tr("it does not exist");
    if (!info.isFile())
        return tr("it is not a file");
    // A file of exactly 1048576 bytes still passes; the message shows the bound as 1048576 >> 10 =
    // 1024 KB.
    if (info.size() > MaxThemeBytes)
        return tr("it is larger than %1 KB").arg(MaxThemeBytes >> 10);
    return QString();
}

bool Theme::readThemeFile(const QString &path)
{
    QString why = refusal(path);
    QFile file(path);
    if (why.isEmpty() && !file.open(QIODevice::ReadOnly))
        why = file.errorString();
    QByteArray bytes;
    if (why.isEmpty()) {
        // Read no further than the bound, whatever the file has grown to since.
        bytes = file.read(MaxThemeBytes + 1);
        // The one extra byte asked for reveals a file over the bound: 1048577 bytes read means too
        // large, 1048576 is still accepted.
        if (bytes.size() > MaxThemeBytes)
            why = tr("it is larger than %1 KB").arg(MaxThemeBytes >> 10);
    }
    if (!why.isEmpty()) {
        qWarning() << "Theme: the theme file" << path << "is not read:" << why;
        const QString message =
            tr("The theme file %1 cannot be used: %2.").arg(QDir::toNativeSeparators(path), why);
        // At start no window can show it yet: the first one does.
        if (m_starting)
            Settings::instance()->startupMessages().append(message);
        else
            UserMessage::post(message);
        return false;
    }
    // Set only on success, so a refused file leaves the previous theme in place.
    m_raw = bytes;
    return true;
}

bool Theme::loadThemeFile()
{
    const QString named = Settings::instance()->themeXml();
    // When this is already the user copy, a refusal ends the load at once instead of reading the
    // same file and reporting it twice.
    QString path = QFile::exists(named) ? named : userThemePath();
    // A file that cannot be a theme is passed over like a missing one: the user copy is read.
    if (!readThemeFile(path) && (path == userThemePath() || !readThemeFile(userThemePath())))
        return false;
    parse();
    emit themeChanged();
    return true;
}

void Theme::parse()
{
    m_colors.clear();
    m_icons.clear();
    if (m_raw.isEmpty())
        return;

    // A broken document gives what the parser could read, usually nothing.
    QDomDocument document;
    document.setContent(m_raw);

    const QString dataPath = Settings::instance()->settingsPath();
    const QDomNodeList items = document.elementsByTagName(QStringLiteral("item"));
    for (int i = 0; i < items.count(); ++i) {
        const QDomElement item = items.at(i).toElement();
        const QString name = item.attribute(QStringLiteral("name"));
        if (name == QLatin1String("Icons")) {
            m_hasIcons = true;
            for (QDomElement child = item.firstChildElement(); !child.isNull();
                 child = child.nextSiblingElement()) {
                QString value = child.text();
                // Blanks and line breaks go before $DATAPATH/ is replaced, so spaces in the data
                // folder's own name survive. With the folder /home/u/my data/, "$DATAPATH/a.png"
                // becomes /home/u/my data/a.png.
                value.remove(QLatin1Char(' '));
                value.remove(QLatin1Char('\r'));
                value.remove(QLatin1Char('\n'));
                value.replace(QStringLiteral("$DATAPATH/"), dataPath);
                m_icons.insert(child.tagName(), value);
            }
            continue;
        }
        ColorMap roles;
        for (QDomElement child = item.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            // A tag that names no role counts as the background colour.
            const T_TYPE role = m_roleNames.key(child.tagName(), BG_COLOR);
            roles.insert(role, child.text());
        }
        // A later item of the same name replaces the earlier one's whole map; the roles are not
        // merged.
        m_colors.insert(name, roles);
    }
}

void Theme::checkThemeValidation()
{
    if (m_hasIcons)
        return;
    if (restoreDefaultThemeFile())
        UserMessage::post(
            tr("Theme doesn't contain \"Icons\" section.\nTheme was reset to default settings."));
    else
        UserMessage::post(tr("Theme doesn't contain \"Icons\" section.\nPlease load valid theme."));
    // The reset changes the disk and the setting, so the maps have to be read anew.
    loadThemeFile();
}

bool Theme::restoreDefaultThemeFile()
{
    const QString copy = userThemePath();
    QFile old(copy);
    // A copy taken from the resources is read-only.
    old.setPermissions(old.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    // QFile::copy() does not overwrite, so the old copy must be gone first; if it cannot be
    // removed, the copy below fails and false is returned.
    old.remove();

    QFile builtIn(builtInThemePath());
    if (!builtIn.copy(copy)) {
        qWarning() << "Resetting theme failed..." << builtIn.errorString();
        return false;
    }
    // Reached only once the new copy exists, so the setting is not pointed at a file that could
    // not be written.
    Settings::instance()->setThemeXml(copy);
    return true;
}
