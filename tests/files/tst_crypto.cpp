/*
 * Checks the crypto class with AES-256-CBC: padding, work in pieces, agreement with the openssl
 * command line tool, key derivation and the answer to an unknown cipher name. The two helpers run
 * one whole encryption or decryption on a fresh object, so no cipher state passes from one check
 * to the next. An object is first initialised for one direction and then takes its data in order,
 * in one or more pieces. The last piece carries true, so that the padding is written or removed.
 */
#include "files/crypto.h"
#include "isolatedfolders.h"
#include "ziptesttools.h"

#include <QtTest>

using namespace ZipTest;

namespace {

// The salt the derivation reads: the first 8 characters of the built-in salt text, as hex.
const QString opensslSalt = QStringLiteral("3566306539326334");

// Even empty input encrypts to one block of 16 bytes, so an empty result here means failure and
// not empty input.
QByteArray encrypted(const QByteArray &plain, const QString &password)
{
    crypto cipher;
    if (!cipher.initEnc(QStringLiteral("aes-256-cbc"), password))
        return QByteArray();
    return cipher.encrypt(plain, true);
}

QByteArray decrypted(const QByteArray &data, const QString &password)
{
    crypto cipher;
    if (!cipher.initDec(QStringLiteral("aes-256-cbc"), password))
        return QByteArray();
    return cipher.decrypt(data, true);
}

// Mirrors the derivation of the class on the command line. The digest is named because the tool's
// default is not the same in every release, and the salt is given because the tool would otherwise
// draw a random one and no two outputs would match.
QStringList opensslArguments(bool decrypt, const QString &pass)
{
    QStringList args{QStringLiteral("enc")};
    if (decrypt)
        args << QStringLiteral("-d");
    return args << QStringLiteral("-aes-256-cbc") << QStringLiteral("-md") << QStringLiteral("md5")
                << QStringLiteral("-S") << opensslSalt << QStringLiteral("-pass")
                << QStringLiteral("pass:") + pass;
}

} // namespace

class TstCrypto : public QObject
{
    Q_OBJECT
private slots:
    void ciphertextIsPaddedToWholeBlocks_data();
    void ciphertextIsPaddedToWholeBlocks();
    void streamedPiecesEqualOneCall();
    void interoperatesWithOpenssl_data();
    void interoperatesWithOpenssl();
    void onlyFirstHalfOfAsciiPasswordCounts();
    void checkPhraseTellsPasswordsApart_data();
    void checkPhraseTellsPasswordsApart();
    void unavailableCipherIsAnErrorNotAWrongPassword();
};

void TstCrypto::ciphertextIsPaddedToWholeBlocks_data()
{
    QTest::addColumn<int>("plainSize");
    QTest::addColumn<int>("cipherSize");
    QTest::newRow("nothing gives one block") << 0 << 16;
    QTest::newRow("15 bytes give 16") << 15 << 16;
    // Padding adds 1 to 16 bytes and never none: 15 + 1 = 16, but 16 is already whole and gains a
    // full block, 16 + 16 = 32. The next row is 781250 whole blocks and grows by 16 in the same
    // way.
    QTest::newRow("16 bytes give 32") << 16 << 32;
    QTest::newRow("two and a half copy chunks") << 12500000 << 12500016;
}

void TstCrypto::ciphertextIsPaddedToWholeBlocks()
{
    QFETCH(int, plainSize);
    QFETCH(int, cipherSize);
    const QByteArray plain = randomBytes(plainSize, 11);
    const QByteArray cipher = encrypted(plain, QStringLiteral("tafel"));
    QCOMPARE(cipher.size(), cipherSize);
    QCOMPARE(decrypted(cipher, QStringLiteral("tafel")), plain);
}

void TstCrypto::streamedPiecesEqualOneCall()
{
    const int chunk = 5000000;
    // The total is 11234567 bytes, 7 more than a multiple of 16, so the two full chunks end on a
    // block boundary and the last piece ends inside a block.
    const QByteArray plain = randomBytes(chunk * 2 + 1234567, 11);
    crypto cipher;
    QVERIFY(cipher.initEnc(QStringLiteral("aes-256-cbc"), QStringLiteral("password")));
    QByteArray streamed = cipher.encrypt(plain.left(chunk), false);
    streamed += cipher.encrypt(plain.mid(chunk, chunk), false);
    streamed += cipher.encrypt(plain.mid(2 * chunk), true);
    QCOMPARE(streamed, encrypted(plain, QStringLiteral("password")));

    crypto decipher;
    QVERIFY(decipher.initDec(QStringLiteral("aes-256-cbc"), QStringLiteral("password")));
    // 777 bytes are 48 blocks and 9 bytes, so the object has to hold the broken block until the
    // second call brings the rest of it.
    QByteArray back = decipher.decrypt(streamed.left(777), false);
    back += decipher.decrypt(streamed.mid(777), true);
    QCOMPARE(back, plain);
}

void TstCrypto::interoperatesWithOpenssl_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("opensslPass");
    // The key comes from the first n bytes of the UTF-16LE text (n code units), so an ASCII password
    // of one character is that character, and each of these CJK characters gives two ASCII bytes.
    QTest::newRow("one ascii character") << QStringLiteral("k") << QStringLiteral("k");
    // Four code units give four key bytes: hex 41 42 from the first character and 43 44 from the
    // second, which is ABCD. The last two characters count only through the length.
    QTest::newRow("characters whose first bytes are ascii")
        << QString::fromUtf16(u"\u4241\u4443\u5e73\u6c34") << QStringLiteral("ABCD");
}

void TstCrypto::interoperatesWithOpenssl()
{
    QFETCH(QString, password);
    QFETCH(QString, opensslPass);
    const QByteArray plain = randomBytes(100000, 11) + crypto::checkPhrase();

    const ToolResult decrypt =
        runTool(QStringLiteral("openssl"), opensslArguments(true, opensslPass), encrypted(plain, password));
    QVERIFY2(decrypt.exitCode == 0, decrypt.err.constData());
    QCOMPARE(decrypt.out, plain);

    const ToolResult encrypt =
        runTool(QStringLiteral("openssl"), opensslArguments(false, opensslPass), plain);
    QVERIFY2(encrypt.exitCode == 0, encrypt.err.constData());
    // With a fixed salt the encryption is repeatable, so both outputs must agree byte for byte,
    // with no header in front of the tool's ciphertext.
    QCOMPARE(encrypt.out, encrypted(plain, password));
    QCOMPARE(decrypted(encrypt.out, password), plain);
}

void TstCrypto::onlyFirstHalfOfAsciiPasswordCounts()
{
    // Stored files depend on this derivation, weak as it is.
    const QByteArray plain("pages.xml");
    // Eight ASCII letters are eight code units, so eight bytes are read: a, 0, b, 0, c, 0, d, 0.
    // Letters five to eight are not reached, while the X in the next check is the fourth letter
    // and changes the key.
    QCOMPARE(encrypted(plain, QStringLiteral("abcdefgh")), encrypted(plain, QStringLiteral("abcdWXYZ")));
    QVERIFY(encrypted(plain, QStringLiteral("abcdefgh")) != encrypted(plain, QStringLiteral("abcXefgh")));
}

void TstCrypto::checkPhraseTellsPasswordsApart_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("result");
    QTest::newRow("right password") << "Klasse 7b"
                                    << "Klasse 7b" << int(crypto::PasswordMatches);
    QTest::newRow("wrong password") << "Klasse 7b"
                                    << "Physik 7b" << int(crypto::PasswordWrong);
    QTest::newRow("empty password typed") << "Klasse 7b"
                                          << "" << int(crypto::PasswordWrong);
    QTest::newRow("non-latin password")
        << QString::fromUtf16(u"пароль") << QString::fromUtf16(u"пароль") << int(crypto::PasswordMatches);
}

void TstCrypto::checkPhraseTellsPasswordsApart()
{
    QFETCH(QString, written);
    QFETCH(QString, typed);
    QFETCH(int, result);
    QCOMPARE(crypto::checkPhrase(), QByteArray("LumoraSorvel001"));
    const QByteArray block = crypto::checkBlock(written);
    // The phrase has 15 bytes, so one byte of padding fills exactly one block.
    QCOMPARE(block.size(), 16);
    QCOMPARE(int(crypto::verifyCheckBlock(block, typed)), result);
}

void TstCrypto::unavailableCipherIsAnErrorNotAWrongPassword()
{
    const QByteArray original("package bytes");
    QByteArray data = original;
    // ignoreMessage has to come before the call that warns, and the test fails if the announced
    // warning does not appear.
    QTest::ignoreMessage(QtWarningMsg, "crypto object was not initialized for decryption");
    QVERIFY(!crypto::decryptData(data, QStringLiteral("pw"), QStringLiteral("no-such-cipher")));
    QCOMPARE(data, original);
    QTest::ignoreMessage(QtWarningMsg, "crypto object was not initialized for encryption");
    QVERIFY(!crypto::encryptData(data, QStringLiteral("pw"), QStringLiteral("no-such-cipher")));
    QCOMPARE(data, original);

    // Made with the default cipher and the same password, so the unknown cipher name alone decides
    // the result below.
    const QByteArray block = crypto::checkBlock(QStringLiteral("pw"));
    QTest::ignoreMessage(QtWarningMsg, "crypto object was not initialized for decryption");
    QCOMPARE(crypto::verifyCheckBlock(block, QStringLiteral("pw"), QStringLiteral("no-such-cipher")),
             crypto::CipherUnavailable);

    crypto cipher;
    QVERIFY(!cipher.initEnc(QStringLiteral("no-such-cipher"), QStringLiteral("pw")));
    QCOMPARE(cipher.encrypt(original, true), QByteArray());
}

QTEST_MAIN(TstCrypto)
#include "tst_crypto.moc"
