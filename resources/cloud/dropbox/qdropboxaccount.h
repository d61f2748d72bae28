/*
 * Holds the account values that the constructor reads from JSON and hands them out through
 * getters; without setters, an object that is not valid keeps its empty names and zero sizes.
 */
#pragma once

#include <QString>

// The account of a Dropbox as the API's account answer gives it.
class QDropboxAccount
{
public:
    QDropboxAccount() = default;
    explicit QDropboxAccount(const QString &json);

    bool isValid() const { return m_valid; }
    QString displayName() const { return m_displayName; }
    QString email() const { return m_email; }
    qint64 quota() const { return m_quota; }
    qint64 quotaNormal() const { return m_quotaNormal; }
    qint64 quotaShared() const { return m_quotaShared; }

private:
    bool m_valid = false;
    QString m_displayName;
    QString m_email;
    qint64 m_quota = 0;
    qint64 m_quotaNormal = 0;
    qint64 m_quotaShared = 0;
};
