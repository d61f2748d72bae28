#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// A key pair made for one test: its public key in a PEM file, and detached signatures made with
// its private key in the form "openssl dgst -sha256 -sign" writes.
class SigningKey
{
public:
    enum Kind { Rsa, Ec };

    explicit SigningKey(const QString &publicKeyPath, Kind kind = Ec);
    ~SigningKey();

    bool isValid() const;
    QString publicKeyPath() const { return m_path; }
    QByteArray sign(const QByteArray &data) const;

private:
    struct Key;
    std::unique_ptr<Key> m_key;
    QString m_path;
};
