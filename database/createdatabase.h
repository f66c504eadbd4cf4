#pragma once

#include <QString>

// Creates a complete definitions database (schema, fixed rows of the code tables and the
// version row) in a new file. The file is built beside the target under a temporary name of
// the program's own form, locked meanwhile, on a connection of its own, and moved into place
// only when everything succeeded; what an interrupted creation left in that folder under such a
// name is removed first. An existing non-empty file is never touched. On failure returns false
// and, when error is given, the reason for the user.
bool createDatabase(const QString& fileName, const QString& name, const QString& description,
                    QString* error = nullptr);
