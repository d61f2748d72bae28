/*
 * Looks up what a key types in tables that run from language to key code to a list of code points.
 * Both character and alternatives read through entry, which gives an empty list for an unknown
 * language or key, so a failed lookup shows up as a list that is too short. The tables are filled
 * once, by the constructor that the first call to instance runs.
 */
#include "widgets/keyboard/keymap.h"

namespace {
// Row by row, left to right: ` 1 2 3 4 5 6 7 8 9 0 - =, Q..\, A..', Z../
const uint kKeyCodes[] = {0x60, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x30, 0x2D,
                          0x3D, 0x51, 0x57, 0x45, 0x52, 0x54, 0x59, 0x55, 0x49, 0x4F, 0x50, 0x5B,
                          0x5D, 0x5C, 0x41, 0x53, 0x44, 0x46, 0x47, 0x48, 0x4A, 0x4B, 0x4C, 0x3B,
                          0x27, 0x5A, 0x58, 0x43, 0x56, 0x42, 0x4E, 0x4D, 0x2C, 0x2E, 0x2F};
} // namespace

KeyMap *KeyMap::instance()
{
    static KeyMap *map = new KeyMap;
    return map;
}

KeyMap::KeyMap() : QObject(nullptr)
{
    buildKeyTables();
}

QList<uint> KeyMap::keyCodes()
{
    return QList<uint>(std::begin(kKeyCodes), std::end(kKeyCodes));
}

QList<uint> KeyMap::entry(KeyLang language, uint keyCode) const
{
    return m_tables.value(language).value(keyCode);
}

uint KeyMap::character(KeyLang language, uint keyCode, bool shift, bool capsLock) const
{
    const QList<uint> list = entry(language, keyCode);
    if (list.size() < 3)
        return 0;
    // Place 2 doubles as a flag: with 0 there, caps lock is ignored and shift alone decides. An
    // entry a, A, A gives A under caps lock and a with shift added; an entry 1, !, 0 gives 1 and !
    // in the same two cases.
    const bool capsApplies = list.at(2) != 0;
    if (!shift && !capsLock)
        return list.at(0);
    if (shift && !capsLock)
        return list.at(1);
    if (!shift)
        return capsApplies ? list.at(2) : list.at(0);
    return capsApplies ? list.at(0) : list.at(1);
}

QList<uint> KeyMap::alternatives(KeyLang language, uint keyCode, bool shift, bool capsLock) const
{
    const QList<uint> list = entry(language, keyCode);
    if (list.size() <= 3)
        return {};
    const QList<uint> rest = list.mid(3);
    // An odd count puts the middle character in both halves: of five, the lower-case row gets
    // places 0 to 2 and the upper-case row places 2 to 4.
    const int half = rest.size() / 2;
    if (shift != capsLock)
        return rest.mid(half);
    return rest.mid(0, rest.size() - half);
}

QString KeyMap::languageName(KeyLang language)
{
    switch (language) {
    case English:
        return QStringLiteral("English");
    case Arabic:
        return QString::fromUtf8("العربية");
    case Russian:
        return QString::fromUtf8("Русский");
    default:
        return QString();
    }
}

KeyMap::KeyLang KeyMap::languageFromName(const QString &name)
{
    for (KeyLang language : {English, Arabic, Russian}) {
        if (name == languageName(language))
            return language;
    }
    return Other;
}

QStringList KeyMap::languageNames()
{
    return {languageName(English), languageName(Arabic), languageName(Russian)};
}
