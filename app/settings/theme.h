#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

// Colours per widget kind and icon paths, read from "theme.xml". Colour values stay text
// here; the widget kit turns them into colours.
class Theme : public QObject
{
    Q_OBJECT

public:
    enum T_TYPE {
        BG_COLOR = 0,
        BG_COLOR_CHECKED = 1,
        BG_COLOR_HOVER = 2,
        BORDER_COLOR = 3,
        FONT_COLOR = 4,
        FONT_COLOR_CALENDAR_NUMBER = 5,
        FONT_COLOR_CALENDAR_NUMBER_OUT = 6,
        REPLACE_ICON_COLOR = 7,
        BG_COLOR_CIRCLED = 8
    };
    Q_ENUM(T_TYPE)

    using ColorMap = QMap<T_TYPE, QString>;

    // The built-in theme is 18 KB: a theme file larger than this is no theme.
    static constexpr qint64 MaxThemeBytes = 1 << 20;

    static Theme *instance();

    // Makes sure the user copy exists and reads the theme; instance() uses this one.
    Theme();

    ColorMap colorsFor(const QString &themeObject) const;
    QString text(const QString &iconKey) const;
    bool hasIcons() const { return m_hasIcons; }

    bool loadThemeFile();
    bool restoreDefaultThemeFile();

    static QString builtInThemePath();
    static QString userThemePath();

signals:
    void themeChanged();

private slots:
    void checkThemeValidation();

private:
    void ensureUserCopy();
    // Why the path cannot be read as a theme (not a plain file, too large); empty when it can.
    static QString refusal(const QString &path);
    // The file's bytes as the raw theme; false, with a message for the user, when it is refused.
    bool readThemeFile(const QString &path);
    void parse();

    QMap<T_TYPE, QString> m_roleNames;
    QByteArray m_raw;
    QMap<QString, ColorMap> m_colors;
    QMap<QString, QString> m_icons;
    bool m_hasIcons = false;
    bool m_starting = false;
};
