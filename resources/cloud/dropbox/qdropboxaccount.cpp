/*
 * Reads the account answer once, in the constructor: JSON that is no object leaves the defaults,
 * so isValid() stays false.
 */
#include "resources/cloud/dropbox/qdropboxaccount.h"

#include <QJsonDocument>
#include <QJsonObject>

QDropboxAccount::QDropboxAccount(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.trimmed().toUtf8());
    if (!document.isObject())
        return;
    const QJsonObject account = document.object();
    const QJsonObject quota = account.value(QStringLiteral("quota_info")).toObject();
    m_valid = true;
    m_displayName = account.value(QStringLiteral("display_name")).toString();
    m_email = account.value(QStringLiteral("email")).toString();
    // Sizes beyond what any account holds are no sizes.
    const auto bytes = [&quota](const char *key) {
        // A missing or non-numeric entry reads as 0. The limit lies under 2^53, about 9.007e15, up
        // to which a double holds whole numbers exactly.
        const double value = quota.value(QLatin1String(key)).toDouble();
        return value >= 0 && value < 9.0e15 ? qint64(value) : qint64(0);
    };
    m_quota = bytes("quota");
    m_quotaNormal = bytes("normal");
    m_quotaShared = bytes("shared");
}
