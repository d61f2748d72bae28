/*
 * Checks a base64 decoder from both sides: texts it must accept, with their bytes, and texts it
 * must refuse. Each test slot is fed row by row from the table its _data twin builds. Accepted
 * rows are also compared with Qt's own strict decoder, so the two must agree. Refused rows must
 * leave the output argument as it was.
 */
#include "document/base64text.h"

#include <QtTest>

// Plain base64 is decoded in its characters; anything else is left to the other decoders.
class TstBase64Text : public QObject
{
    Q_OBJECT

private slots:
    void decodesPlainText_data();
    void decodesPlainText();
    void leavesTheRestAlone_data();
    void leavesTheRestAlone();
};

void TstBase64Text::decodesPlainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("whole groups") << QStringLiteral("TWFu") << QByteArray("Man");
    QTest::newRow("one padding") << QStringLiteral("TWE=") << QByteArray("Ma");
    QTest::newRow("two paddings") << QStringLiteral("TQ==") << QByteArray("M");
    // R is 17, binary 010001: the first two bits finish the M and the last four, 0001, belong to
    // no byte. TR== therefore gives the same byte as TQ==.
    QTest::newRow("spare bits are dropped") << QStringLiteral("TR==") << QByteArray("M");
    QTest::newRow("plus and slash") << QStringLiteral("+/+/") << QByteArray("\xfb\xff\xbf");
    // The length is given explicitly because a string literal would end at the first zero byte.
    QTest::newRow("zero bytes") << QStringLiteral("AAAAAA==") << QByteArray(4, '\0');
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    // 256 bytes make 85 whole groups and one byte over, so this row also ends in two paddings.
    QTest::newRow("every byte") << QString::fromLatin1(all.toBase64()) << all;
}

void TstBase64Text::decodesPlainText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QByteArray decoded;
    QVERIFY(Base64Text::decodePlain(text, decoded));
    QCOMPARE(decoded, bytes);
    // what the strict decoder makes of the same text
    const auto strict =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QVERIFY(strict);
    QCOMPARE(decoded, strict.decoded);
}

void TstBase64Text::leavesTheRestAlone_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("a group cut short") << QStringLiteral("TWFuTW");
    QTest::newRow("a padding within the text") << QStringLiteral("TQ==TWFu");
    QTest::newRow("a padding within a group") << QStringLiteral("TW=u");
    QTest::newRow("three paddings") << QStringLiteral("T===");
    QTest::newRow("paddings only") << QStringLiteral("====");
    QTest::newRow("a space") << QStringLiteral("TW u");
    QTest::newRow("a line break") << QStringLiteral("TWFu\nTWFu");
    QTest::newRow("the url alphabet") << QStringLiteral("-_-_");
    // its low byte is 'A': read as a byte it would pass
    QTest::newRow("a letter beyond Latin-1") << QString(QChar(0x0141)) + QStringLiteral("AAA");
    // 0xC1 is 'A' (0x41) with the top bit set, so a lookup that masks to seven bits would accept
    // it.
    QTest::newRow("a letter of Latin-1") << QString(QChar(0xC1)) + QStringLiteral("AAA");
    QTest::newRow("a zero character") << QString(QChar(0)) + QStringLiteral("AAA");
}

void TstBase64Text::leavesTheRestAlone()
{
    QFETCH(QString, text);
    // Starts non-empty so that clearing or partly filling the output before refusing would show.
    QByteArray decoded("untouched");
    QVERIFY(!Base64Text::decodePlain(text, decoded));
    QCOMPARE(decoded, QByteArray("untouched"));
}

QTEST_GUILESS_MAIN(TstBase64Text)
#include "tst_base64text.moc"
