#pragma once

#include <QObject>

#include <functional>

// The Office and PDF importer lives in a higher folder than the board; it registers how it is made
// here, so the board can hand it dropped documents without including it. The importer offers the
// signals message(QString), pageFile(QString) (one page picture at a time, removed when the signal
// returns) and pagesWithdrawn() (an import that did not finish), and the invokables
// getDocument(QString) and setWindowParent(QWidget*).
namespace OfficeImportHook {

using Factory = std::function<QObject *(QObject *parent)>;

void setFactory(const Factory &factory);
// A new importer with that parent, or null when none is registered.
QObject *create(QObject *parent);

struct Registration
{
    explicit Registration(const Factory &factory) { setFactory(factory); }
};

} // namespace OfficeImportHook
