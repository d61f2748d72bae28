#pragma once

#include <QString>

// The folders of the resource bank and the two collections the program brings with it: pictures
// and the SQL script that builds each collection's database.
namespace StarterCollections {

// The user bank when missing; the collections folder, only when it is missing itself, with its
// two collections and their starter content.
void createBankFolders(const QString &resourcePath);
// Writes the starter content of the named collection into the folder; false when something could
// not be written.
bool install(const QString &name, const QString &folder);
// The text as an SQL string literal's content: each single quote doubled.
QString sqlText(QString text);

} // namespace StarterCollections
