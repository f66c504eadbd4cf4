#pragma once

#include <QString>

// Creates a complete definitions database (schema, fixed rows of the code tables and the
// version row) in a new file. The file is built beside the target under a temporary name of
// the program's own form, locked meanwhile, on a connection of its own, and moved into place
// only when everything succeeded; what an interrupted creation left in that folder under such a
// name is removed first. An empty file at the target is replaced; a non-empty one is never replaced
// or removed: one that takes the empty file's place while that is moved aside is put back, or
// given a free name beside the target, which the refusal names. A database placed whose name the
// disk did not confirm stays there, and the refusal says that it opens and what to do. On failure
// returns false and, when error is given, the reason for the user.
bool createDatabase(const QString& fileName, const QString& name, const QString& description,
                    QString* error = nullptr);
