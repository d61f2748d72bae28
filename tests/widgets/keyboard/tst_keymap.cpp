// The keyboard's layouts: what each of the 47 keys types, plain, shifted and under caps lock,
// in English, Arabic and Russian, and what a long press offers.
#include "widgets/keyboard/keymap.h"

#include <QTest>

// The data tables keep their cells as meta-type values, so the enum has to be registered before
// addColumn() and QFETCH can carry it.
Q_DECLARE_METATYPE(KeyMap::KeyLang)

namespace {
// The 47 keys in keyboard order, typed one after the other.
QString typedRow(KeyMap::KeyLang language, bool shift, bool capsLock)
{
    QString text;
    for (uint key : KeyMap::keyCodes()) {
        const uint code = KeyMap::instance()->character(language, key, shift, capsLock);
        text += code ? QString::fromUcs4(&code, 1) : QStringLiteral("?");
    }
    return text;
}

// Turns hex code points separated by spaces into text: "0451 0031" becomes the Russian letter yo
// followed by the digit 1. An entry that is not valid hex reads as 0 and puts U+0000 into the
// text, so a typing slip in a table shows up as a failed comparison.
QString fromHex(const QString &codes)
{
    QString text;
    for (const QString &hex : codes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const uint code = hex.toUInt(nullptr, 16);
        text += QString::fromUcs4(&code, 1);
    }
    return text;
}

// Reads the same notation as fromHex() but keeps the numbers, because alternatives() returns code
// points and not text. The order is kept too, and it matters when the lists are compared.
QList<uint> codes(const QString &hex)
{
    QList<uint> list;
    for (const QString &code : hex.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list.append(code.toUInt(nullptr, 16));
    return list;
}
} // namespace

class TstKeyMap : public QObject
{
    Q_OBJECT
private slots:
    void layouts_data();
    void layouts();
    void character_data();
    void character();
    void alternatives_data();
    void alternatives();
    void languageNames_data();
    void languageNames();
};

void TstKeyMap::layouts_data()
{
    QTest::addColumn<KeyMap::KeyLang>("language");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("capsLock");
    QTest::addColumn<QString>("typed");
    using K = KeyMap;
    // The expected strings follow the order of keyCodes(): 13 keys from ` to =, 13 from Q to the
    // backslash, 11 from A to the apostrophe and 10 from Z to the slash, 47 in all. A key moved in
    // that list shifts the expected text of every layout here.
    QTest::newRow("English") << K::English << false << false
                             << QStringLiteral("`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./");
    QTest::newRow("English shifted") << K::English << true << false
                                     << QStringLiteral("~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>?");
    QTest::newRow("English caps lock raises letters only")
        << K::English << false << true << QStringLiteral("`1234567890-=QWERTYUIOP[]\\ASDFGHJKL;'ZXCVBNM,./");
    // For letters the two latches cancel each other, while the other keys look at shift alone: Q
    // gives q, but 1 still gives !.
    QTest::newRow("English shift under caps lock lowers letters")
        << K::English << true << true << QStringLiteral("~!@#$%^&*()_+qwertyuiop{}|asdfghjkl:\"zxcvbnm<>?");
    // The B key types the lam-alef ligature as the single code point FEFC, not as two letters, so
    // this string has one code point for each of the 47 keys as well.
    const QString arabic = fromHex(
        "06EE 0661 0662 0663 0664 0665 0666 0667 0668 0669 0660 002D 003D 0636 0635 062B 0642 0641 063A "
        "0639 0647 062E 062D 062C 062F 005C 0634 0633 064A 0628 0644 0627 062A 0646 0645 0643 0637 0626 "
        "0621 0624 0631 FEFC 0649 0629 0648 0630 0638");
    const QString arabicShifted = fromHex(
        "0651 0021 0040 0023 0024 0025 005E 0026 002A 0028 0029 005F 002B 064E 064B 064C 064F FEFA 0625 "
        "066C 0647 062E 061B 003E 003C 007C 0650 064D 005B 005D FEF8 0623 0640 060C 002F 003A 0022 007E "
        "0652 007D 007B FEF6 0622 066C 002C 002E 061F");
    const QString russian = fromHex(
        "0451 0031 0032 0033 0034 0035 0036 0037 0038 0039 0030 002D 003D 0439 0446 0443 043A 0435 043D "
        "0433 0448 0449 0437 0445 044A 005C 0444 044B 0432 0430 043F 0440 043E 043B 0434 0436 044D 044F "
        "0447 0441 043C 0438 0442 044C 0431 044E 002E");
    // Shift changes more than the case of letters here: 2 gives a quotation mark, 3 stays 3, the
    // backslash becomes a slash, and the last key turns from a full stop into a comma.
    const QString russianShifted = fromHex(
        "0401 0021 0022 0033 003B 0025 003A 061F 002A 0028 0029 005F 002B 0419 0426 0423 041A 0415 041D "
        "0413 0428 0429 0417 0425 042A 002F 0424 042B 0412 0410 041F 0420 041E 041B 0414 0416 042D 042F "
        "0427 0421 041C 0418 0422 042C 0411 042E 002C");
    QTest::newRow("Arabic") << K::Arabic << false << false << arabic;
    QTest::newRow("Arabic shifted") << K::Arabic << true << false << arabicShifted;
    // The caps lock rows for Arabic and Russian reuse the string expected without it, so a single
    // key that reacted to caps lock would fail them.
    QTest::newRow("Arabic ignores caps lock") << K::Arabic << false << true << arabic;
    QTest::newRow("Arabic shifted ignores caps lock") << K::Arabic << true << true << arabicShifted;
    QTest::newRow("Russian") << K::Russian << false << false << russian;
    QTest::newRow("Russian shifted") << K::Russian << true << false << russianShifted;
    QTest::newRow("Russian ignores caps lock") << K::Russian << false << true << russian;
}

void TstKeyMap::layouts()
{
    QFETCH(KeyMap::KeyLang, language);
    QFETCH(bool, shift);
    QFETCH(bool, capsLock);
    QFETCH(QString, typed);
    // Checked on its own because typedRow() walks the same list: a lost or added key is then
    // reported as a wrong count before it appears as a long text mismatch.
    QCOMPARE(KeyMap::keyCodes().size(), 47);
    QCOMPARE(typedRow(language, shift, capsLock), typed);
}

void TstKeyMap::character_data()
{
    QTest::addColumn<KeyMap::KeyLang>("language");
    QTest::addColumn<uint>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("capsLock");
    // Values streamed into a row must have exactly the column's type, hence the u suffixes and
    // uint('r') below; a plain 'r' or an int would stop the test at run time.
    QTest::addColumn<uint>("expected");
    using K = KeyMap;
    QTest::newRow("R plain") << K::English << 0x52u << false << false << uint('r');
    QTest::newRow("R shifted") << K::English << 0x52u << true << false << uint('R');
    QTest::newRow("R caps lock") << K::English << 0x52u << false << true << uint('R');
    QTest::newRow("R shift and caps lock") << K::English << 0x52u << true << true << uint('r');
    QTest::newRow("1 caps lock has no effect") << K::English << 0x31u << false << true << uint('1');
    QTest::newRow("1 shift and caps lock") << K::English << 0x31u << true << true << uint('!');
    // The key code is the Latin letter's code in every language: 0x51 is Q, and the language only
    // selects what that key types.
    QTest::newRow("Arabic Q is dad") << K::Arabic << 0x51u << false << false << 0x0636u;
    QTest::newRow("Arabic B lam-alef") << K::Arabic << 0x42u << false << false << 0xFEFCu;
    QTest::newRow("Arabic B shifted") << K::Arabic << 0x42u << true << false << 0xFEF6u;
    QTest::newRow("Arabic B caps lock changes nothing") << K::Arabic << 0x42u << false << true << 0xFEFCu;
    QTest::newRow("Arabic I and O shift to themselves") << K::Arabic << 0x4Fu << true << false << 0x062Eu;
    QTest::newRow("Russian Z") << K::Russian << 0x5Au << false << false << 0x044Fu;
    QTest::newRow("Russian Z shifted") << K::Russian << 0x5Au << true << false << 0x042Fu;
    QTest::newRow("Russian 3 shifts to itself") << K::Russian << 0x33u << true << false << uint('3');
    QTest::newRow("Russian 7 shifts to the Arabic question mark")
        << K::Russian << 0x37u << true << false << 0x061Fu;
    // 0 is the answer for "no character", both for a code outside the layouts, such as the space
    // 0x20, and for a language without a table. Callers have to test for it before they make text
    // of the result, as typedRow() does.
    QTest::newRow("a key no layout has") << K::English << 0x20u << false << false << 0u;
    QTest::newRow("a language without a table") << K::Other << 0x51u << false << false << 0u;
}

void TstKeyMap::character()
{
    QFETCH(KeyMap::KeyLang, language);
    QFETCH(uint, key);
    QFETCH(bool, shift);
    QFETCH(bool, capsLock);
    QFETCH(uint, expected);
    QCOMPARE(KeyMap::instance()->character(language, key, shift, capsLock), expected);
}

void TstKeyMap::alternatives_data()
{
    QTest::addColumn<KeyMap::KeyLang>("language");
    QTest::addColumn<uint>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("capsLock");
    QTest::addColumn<QList<uint>>("expected");
    using K = KeyMap;
    // The order is part of the expectation, since a row of letters on screen is built from such a
    // list: its second entry for E is 00E9.
    QTest::newRow("E: nine accented lower-case letters")
        << K::English << 0x45u << false << false << codes("00E8 00E9 00EA 00EB 0113 0115 0117 0119 011B");
    // Shift and caps lock choose the half by the same rule as for plain letters: one of them gives
    // upper case, both or neither lower case. The halves match place by place, as in 00E8 and 00C8
    // or 0113 and 0112.
    QTest::newRow("E shifted: the upper-case half")
        << K::English << 0x45u << true << false << codes("00C8 00C9 00CA 00CB 0112 0114 0116 0118 011A");
    QTest::newRow("R plain") << K::English << 0x52u << false << false << codes("0155 0159");
    QTest::newRow("R caps lock") << K::English << 0x52u << false << true << codes("0154 0158");
    QTest::newRow("R shift and caps lock: lower again")
        << K::English << 0x52u << true << true << codes("0155 0159");
    // 00DF stays first although shift is on, while the letters after it are the upper-case ones.
    QTest::newRow("S keeps sharp s in both halves")
        << K::English << 0x53u << true << false << codes("00DF 015A 015C 015E");
    QTest::newRow("O ends with n tilde")
        << K::English << 0x4Fu << false << false << codes("0153 0151 00F8 00F6 00F5 00F4 00F2 00F1");
    QTest::newRow("F has none") << K::English << 0x46u << false << false << QList<uint>();
    QTest::newRow("Arabic E has none") << K::Arabic << 0x45u << false << false << QList<uint>();
    QTest::newRow("Russian E has none") << K::Russian << 0x45u << false << false << QList<uint>();
}

void TstKeyMap::alternatives()
{
    QFETCH(KeyMap::KeyLang, language);
    QFETCH(uint, key);
    QFETCH(bool, shift);
    QFETCH(bool, capsLock);
    QFETCH(QList<uint>, expected);
    QCOMPARE(KeyMap::instance()->alternatives(language, key, shift, capsLock), expected);
}

void TstKeyMap::languageNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("language");
    // The numbers are the enum's values, and they also serve as indexes into languageNames().
    QTest::newRow("English") << QStringLiteral("English") << 0;
    QTest::newRow("Arabic in its own script") << QString::fromUtf8("العربية") << 1;
    QTest::newRow("Russian in its own script") << QString::fromUtf8("Русский") << 2;
    // The lookup is an exact match. Another case or an empty name gives 3, the value after the
    // three named languages, and not a fallback to English.
    QTest::newRow("case counts") << QStringLiteral("english") << 3;
    QTest::newRow("nothing") << QString() << 3;
}

void TstKeyMap::languageNames()
{
    QFETCH(QString, name);
    QFETCH(int, language);
    QCOMPARE(int(KeyMap::languageFromName(name)), language);
    // The way back is checked for 0 to 2 only. Several names lead to 3, so no single name could be
    // expected for it.
    if (language < 3) {
        QCOMPARE(KeyMap::languageName(KeyMap::KeyLang(language)), name);
        QCOMPARE(KeyMap::languageNames().at(language), name);
    }
}

QTEST_MAIN(TstKeyMap)
#include "tst_keymap.moc"
