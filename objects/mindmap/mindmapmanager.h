#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class BObject;
class MindMap;

// The main board's mind maps by id: one map per id, kept until the next document replaces them.
// The registry owns the maps; the pages own their nodes and lines.
class MindMapManager : public QObject
{
    Q_OBJECT
public:
    explicit MindMapManager(QObject *parent = nullptr);
    ~MindMapManager() override;

    // A second map under an id already taken takes the first one's place: one map per id, so no
    // node is driven by two.
    void addMindMap(MindMap *map);
    MindMap *mindMap(const QString &id) const;
    // The first map, in order of registration, that holds the node (also as a forgotten entry).
    MindMap *mindMapContaining(const BObject *node) const;
    QList<MindMap *> mindMaps() const { return m_maps; }
    // Forgets every map; they go once the event that asked for it has run.
    void clear();

private:
    QList<MindMap *> m_maps;
    QMap<QString, MindMap *> m_mapsById;
};
