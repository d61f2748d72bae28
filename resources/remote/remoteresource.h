#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

// One item of a remote resource source: what it is fetched from when used, its icon and its title.
struct RemoteResource
{
    // Handed unchanged to the downloadFile of the source it came from.
    QString url;
    // Where the icon is fetched from; empty when the source fills iconPath itself.
    QString iconUrl;
    // The local icon file, empty until fetched.
    QString iconPath;
    // The icon's file name; empty: the last path segment of iconUrl.
    QString iconName;
    QString title;
};

using RemoteResourcesVector = QVector<RemoteResource>;

Q_DECLARE_METATYPE(RemoteResource)
Q_DECLARE_METATYPE(RemoteResourcesVector)
