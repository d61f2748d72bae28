#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The layouts of the on-screen keyboard: for each language and each of its 47 character keys
// (named by the code of the key's place on a US keyboard, letters upper case), the character
// it types unshifted, shifted and under caps lock, and what a long press offers. Fixed data.
class KeyMap : public QObject
{
    Q_OBJECT
public:
    enum KeyLang { English = 0, Arabic = 1, Russian = 2, Other = 3 };
    Q_ENUM(KeyLang)

    static KeyMap *instance();

    // The code point the key shows and types; 0 for a language or key without an entry.
    uint character(KeyLang language, uint keyCode, bool shift, bool capsLock) const;
    // The long-press row: the upper-case half when exactly one of shift and caps lock is on.
    QList<uint> alternatives(KeyLang language, uint keyCode, bool shift, bool capsLock) const;
    static QString languageName(KeyLang language);
    static KeyLang languageFromName(const QString &name);
    static QStringList languageNames();
    // The 47 key codes, row by row as the keyboard lays them out.
    static QList<uint> keyCodes();

private:
    KeyMap();
    void buildKeyTables();
    QList<uint> entry(KeyLang language, uint keyCode) const;

    // Per key: normal, shifted, caps lock (0: caps lock leaves it alone), then alternatives,
    // lower-case half first.
    QHash<int, QHash<uint, QList<uint>>> m_tables;
};
