#pragma once

#include <QObject>
#include <QSet>
#include <QString>

// Keeps the resources of a page that are still arriving (pictures loaded in the background,
// downloads) and says when the last one is there.
class ResourceController : public QObject
{
    Q_OBJECT
public:
    static ResourceController *instance();

    bool hasPendingResources() const { return !m_pending.isEmpty(); }
    void addPendingResource(const QString &id);
    // Emits allResourcesLoaded when this was the last one.
    void resourceLoaded(const QString &id);
    // Forgets every pending resource and drops every connection of the controller.
    void clearPendingResources();

signals:
    void allResourcesLoaded();

private:
    ResourceController() = default;

    QSet<QString> m_pending;
};
