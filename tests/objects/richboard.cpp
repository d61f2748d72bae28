/*
 * Makes a table through the controller, with its size set in the shared tool selection first, and
 * returns the last table on the page.
 */
#include "richboard.h"

#include "board/viewcontroller.h"
#include "document/toolselection.h"
#include "objects/table/table.h"

namespace RichBoard {

Table *newTable(ViewController *controller, int rows, int columns)
{
    ToolSelection::instance()->setTableSize(rows, columns);
    controller->createTable();
    if (!controller->page())
        return nullptr;
    const QList<Table *> tables = objectsOf<Table>(controller->page());
    return tables.isEmpty() ? nullptr : tables.last();
}

} // namespace RichBoard
