#pragma once

#include <QHash>
#include <QString>
#include <QVector>

// One element of a presentation MathML formula as read: its local name, its attributes, its text
// (token elements) and its children, with the place it started for messages about it.
struct MathMLNode
{
    QString name;
    QHash<QString, QString> attributes;
    QString text;
    QVector<MathMLNode> children;
    int line = 0;
    int column = 0;

    QString attribute(const QString &key, const QString &fallback = QString()) const
    {
        return attributes.value(key, fallback);
    }
};
