/*
 * Opens links through the desktop and holds back those that would start a program. A link is
 * parsed and tested first; an ordinary one goes to the desktop at once. A program link is kept in
 * _pending while the user is asked, and the answer arrives later through the slot, which either
 * opens the link or drops it. For such a link open returns true before anything has been opened.
 */
#include "board/hyperlinkopener.h"

#include "app/services/usermessage.h"

#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace {

// Suffixes the desktops of the program's systems run rather than show.
const QStringList programSuffixes{
    QStringLiteral("exe"), QStringLiteral("com"),  QStringLiteral("bat"),     QStringLiteral("cmd"),
    QStringLiteral("msi"), QStringLiteral("scr"),  QStringLiteral("pif"),     QStringLiteral("cpl"),
    QStringLiteral("vbs"), QStringLiteral("vbe"),  QStringLiteral("js"),      QStringLiteral("jse"),
    QStringLiteral("wsf"), QStringLiteral("ps1"),  QStringLiteral("hta"),     QStringLiteral("lnk"),
    QStringLiteral("sh"),  QStringLiteral("bash"), QStringLiteral("desktop"), QStringLiteral("appimage"),
    QStringLiteral("jar"), QStringLiteral("run"),  QStringLiteral("command"), QStringLiteral("app")};

QUrl urlOf(const QString &link)
{
    return QUrl(link, QUrl::TolerantMode);
}

} // namespace

HyperlinkOpener::HyperlinkOpener(QObject *parent) : QObject(parent) {}

bool HyperlinkOpener::isProgramFile(const QString &link)
{
    const QUrl url = urlOf(link);
    if (!url.isLocalFile())
        return false;
    const QFileInfo info(url.toLocalFile());
    // The suffix alone decides, in any case of letters and even if the file does not exist:
    // "Setup.EXE" counts as exe.
    if (programSuffixes.contains(info.suffix().toLower()))
        return true;
    // Folders usually carry the executable permission on Unix, so isFile keeps them from counting
    // as programs.
    return info.isFile() && info.isExecutable();
}

bool HyperlinkOpener::open(const QString &link)
{
    if (!isProgramFile(link))
        return openNow(link);
    _pending = link;
    UserMessage::ask(
        tr("This link starts a program:\n%1\nDo you want to run it?").arg(urlOf(link).toLocalFile()), this,
        SLOT(continueOpenProgram(bool)));
    return true;
}

void HyperlinkOpener::continueOpenProgram(bool accepted)
{
    const QString link = _pending;
    // Cleared before anything else, so a repeated answer finds no link and does nothing.
    _pending.clear();
    if (link.isEmpty())
        return;
    if (!accepted) {
        qDebug() << "HyperlinkOpener: program link not run:" << link;
        return;
    }
    openNow(link);
}

bool HyperlinkOpener::openNow(const QString &link)
{
    if (QDesktopServices::openUrl(urlOf(link)))
        return true;
    qWarning() << "Hyperlink error, unable to invoke open file:" << link;
    return false;
}
