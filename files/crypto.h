#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

struct evp_cipher_ctx_st;

// AES-256-CBC of password-protected documents through OpenSSL's EVP interface. Key and iv come
// from EVP_BytesToKey with MD5, one iteration and a built-in salt, as stored files expect.
class crypto : public QObject
{
    Q_OBJECT
public:
    explicit crypto(QObject *parent = nullptr);
    ~crypto() override;

    bool initEnc(const QString &cipherName, const QString &password);
    bool initDec(const QString &cipherName, const QString &password);
    // With final set the stream ends and a new init is needed. An empty result is a failure
    // (a wrong key usually shows at the final block).
    QByteArray encrypt(const QByteArray &data, bool final);
    QByteArray decrypt(const QByteArray &data, bool final);

    // One-shot use on a whole buffer. Both return false only when the cipher could not be
    // prepared, leaving data unchanged; a decryption that fails (wrong password) empties data.
    static bool encryptData(QByteArray &data, const QString &password,
                            const QString &cipherName = QStringLiteral("aes-256-cbc"));
    static bool decryptData(QByteArray &data, const QString &password,
                            const QString &cipherName = QStringLiteral("aes-256-cbc"));

    // The native format stores this phrase, encrypted, ahead of the package; it never changes.
    static QByteArray checkPhrase();
    enum PasswordCheck { PasswordMatches, PasswordWrong, CipherUnavailable };
    // The encrypted check phrase for a password, empty when the cipher cannot run.
    static QByteArray checkBlock(const QString &password,
                                 const QString &cipherName = QStringLiteral("aes-256-cbc"));
    // Tells a wrong password from a cipher that cannot run, so that callers never ask again
    // for a password that no cipher could test.
    static PasswordCheck verifyCheckBlock(const QByteArray &block, const QString &password,
                                          const QString &cipherName = QStringLiteral("aes-256-cbc"));

private:
    bool init(bool encrypting, const QString &cipherName, const QString &password);
    QByteArray run(bool encrypting, const QByteArray &data, bool final);

    evp_cipher_ctx_st *m_encContext = nullptr;
    evp_cipher_ctx_st *m_decContext = nullptr;
    QByteArray m_key;
    QByteArray m_iv;
    QByteArray m_salt;
};
