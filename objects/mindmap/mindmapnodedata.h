#pragma once

#include <QColor>
#include <QFont>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

// The record of one mind-map node: what it says, where it hangs in its tree and how it looks.
// A node and the tree it was built from share the record.
struct MindMapNodeData
{
    QString id; // the node object's id
    QString title;
    QString note;            // kept with the node, drawn nowhere
    QStringList connections; // the children's ids, in the order they were laid out
    double angle = 0;        // degrees, counter-clockwise on the screen, of the node seen from its parent
    QString parentId;        // empty for the root
    QColor penColor;
    QColor fillColor;
    int penSize = 2;
    QColor fontColor;
    QFont font;
};

using MindMapNodeRecord = QSharedPointer<MindMapNodeData>;

// The records of one tree, as the hand-drawn mind map hands them over: the root and every record
// by node id.
struct MindMapTree
{
    MindMapNodeRecord root;
    QMap<QString, MindMapNodeRecord> records;
};
