/*
 * Walks a folder tree depth first on a worker thread and builds one detached item per folder,
 * whose accessible text holds the full path. run() leaves the finished root in m_result, and
 * takeResult() hands it over along with its ownership. No lock guards the result or the folder
 * list, so callers need to read them while no scan is running.
 */
#include "resources/favorites/modelloader.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardItem>

ModelLoader::ModelLoader(QObject *parent) : QThread(parent) {}

ModelLoader::~ModelLoader()
{
    // The thread must end before the members it writes are destroyed; the flag shortens that wait.
    requestStop();
    wait();
    delete m_result;
}

QStandardItem *ModelLoader::takeResult()
{
    QStandardItem *result = m_result;
    m_result = nullptr;
    return result;
}

void ModelLoader::run()
{
    m_stop = false;
    m_foundFolders.clear();
    delete m_result;
    m_result = nullptr;
    const QString text = m_label.isEmpty() ? m_path : m_label;
    m_foundFolders.append(m_path);
    auto *root = new QStandardItem(text);
    root->setToolTip(text);
    root->setAccessibleText(m_path);
    root->setEditable(false);
    fill(root, m_path, 1);
    m_result = root;
}

// Links are not followed: a link to a folder above it made the tree endless.
void ModelLoader::fill(QStandardItem *node, const QString &path, int depth)
{
    // The root's children are listed at depth 1, so the sixteenth level is the last one shown: the
    // call with 17 returns at once.
    if (path.isEmpty() || depth > MaxDepth)
        return;
    const QDir dir(path);
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        if (m_stop || m_foundFolders.size() >= MaxFolders)
            return;
        if (entry.isSymLink() || entry.isHidden())
            continue;
        const QString child = entry.absoluteFilePath();
        auto *item = new QStandardItem(entry.fileName());
        item->setToolTip(child);
        item->setAccessibleText(child);
        item->setEditable(false);
        fill(item, child, depth + 1);
        node->appendRow(item);
        m_foundFolders.append(child);
    }
}
