#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

// The set of pictures still loading in the background: a loaded document is reported once it is
// empty. The resource controller of the resource bank is this set as well; it registers itself
// here, so the document model and the document manager reach it without including it.
class ResourceLoadingSet : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<ResourceLoadingSet *()>;

    // The process-wide set: the registered one, or a plain set when none is registered.
    static ResourceLoadingSet *instance();
    static void setFactory(const Factory &factory);

    bool isLoadingSetEmpty() const { return m_loading.isEmpty(); }
    // Empties the loading set and drops every connection to the set's signals.
    void clearPendingResources();

public slots:
    void resourceLoadingStarted(const QString &resource);
    // Emits allResourcesLoaded whenever the set is empty afterwards.
    void resourceLoadingFinished(const QString &resource);

signals:
    void allResourcesLoaded();

protected:
    ResourceLoadingSet() = default;

private:
    QSet<QString> m_loading;
};
