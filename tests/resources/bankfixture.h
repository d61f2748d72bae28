#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

class CustomWidget;
class ResourceBankDialog;

namespace BankFixture {
// A small PNG of the colour, the same bytes for the same colour.
QByteArray picture(const QColor &colour, int width = 40, int height = 30);
// Writes the files (their names), each a small picture of its own colour.
QStringList writePictures(const QString &folder, const QStringList &names, const QSize &size = QSize(40, 30));
// Clicks a kit widget as a user does.
void click(CustomWidget *widget);
// Waits until the bank has listed its folder and shows the page of tiles.
bool waitForListing(ResourceBankDialog *bank, int timeoutMs = 20000);
// The names of the tiles shown, in grid order.
QStringList tileNames(ResourceBankDialog *bank);
} // namespace BankFixture
