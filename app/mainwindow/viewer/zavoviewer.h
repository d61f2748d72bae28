#pragma once

#include <QObject>

class ZavoNetwork;

// The viewer remote control of the program: made by the main window at its first show, it
// starts the listeners that the viewer app drives.
class ZavoViewer : public QObject
{
    Q_OBJECT

public:
    static ZavoViewer *instance(QObject *parent = nullptr);
    void start();
    ZavoNetwork *network() const { return m_network; }

private:
    explicit ZavoViewer(QObject *parent);

    ZavoNetwork *m_network = nullptr;
};
