/*
 * Opens an address while a temporary message handler blanks its query in log output. The handler,
 * the secrets and the previous handler are shared under one lock, and the previous handler is put
 * back once the browser call returns.
 */
#include "app/services/browserlaunch.h"

#include <QDesktopServices>
#include <QMutex>
#include <QStringList>

namespace BrowserLaunch {
namespace {

QMutex s_lock;
QStringList s_secrets;
QtMessageHandler s_previous = nullptr;

void withoutSecrets(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QString text = message;
    QtMessageHandler next = nullptr;
    {
        QMutexLocker locker(&s_lock);
        for (const QString &secret : qAsConst(s_secrets))
            text.replace(secret, QStringLiteral("(withheld)"));
        // Copied under the lock but called after it is released: a handler that logs again would
        // otherwise deadlock on this non-recursive mutex.
        next = s_previous;
    }
    if (next)
        next(type, context, text);
}

} // namespace

bool openWithoutLogging(const QUrl &url)
{
    QStringList secrets;
    // A message may quote the query encoded or decoded, "a%20b" or "a b", so each distinct form is
    // withheld.
    for (QUrl::ComponentFormattingOptions form :
         {QUrl::FullyEncoded, QUrl::FullyDecoded, QUrl::PrettyDecoded}) {
        const QString query = url.query(form);
        if (!query.isEmpty() && !secrets.contains(query))
            secrets << query;
    }
    if (secrets.isEmpty())
        return QDesktopServices::openUrl(url);
    QtMessageHandler previous = nullptr;
    {
        // Held while the handler is swapped: a message of another thread waits for its way on.
        QMutexLocker locker(&s_lock);
        s_secrets = secrets;
        previous = qInstallMessageHandler(withoutSecrets);
        s_previous = previous;
    }
    const bool opened = QDesktopServices::openUrl(url);
    QMutexLocker locker(&s_lock);
    qInstallMessageHandler(previous);
    s_secrets.clear();
    s_previous = nullptr;
    return opened;
}

} // namespace BrowserLaunch
