/*
 * Copies the planned files folder by folder on the worker thread, stopping at the first failure,
 * so a failed run leaves the earlier copies in place.
 */
#include "resources/library/filecopier.h"

#include <QFile>
#include <QFileInfo>

void FileCopier::run()
{
    m_failed = false;
    for (auto it = m_plan.cbegin(); it != m_plan.cend(); ++it) {
        for (const QString &source : it.value()) {
            const QString target = it.key() + QLatin1Char('/') + QFileInfo(source).fileName();
            // QFile::copy() does not overwrite, so an old target goes first. The link test finds a
            // dangling link, for which exists() is false.
            if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
                QFile::remove(target);
            if (!QFile::copy(source, target)) {
                m_failed = true;
                return;
            }
        }
        emit progressUp();
    }
}
