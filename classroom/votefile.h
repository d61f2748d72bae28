#pragma once

#include <QString>

class Vote;

// A ".vote" file: the UTF-8 text of the vote XML, no byte-order mark.
namespace VoteFile {

QString filter();
// Written whole or not at all; the message says why not.
bool save(const QString &path, const Vote &vote, bool includeAnswers, QString *message = nullptr);
bool load(const QString &path, Vote &vote, QString *message = nullptr);

} // namespace VoteFile
