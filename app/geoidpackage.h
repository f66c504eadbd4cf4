#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CGeoidList;
class QSettings;
class QWidget;

// What the installation of a geoid package did.
struct CGeoidInstallation {
    bool installed = false;
    // Why the package was refused, for the user, naming the member at fault; empty when installed.
    QString error;
    // The name under which the geoid was registered.
    QString name;
    // The vertical coordinate systems of the package as they are stored, by name.
    QStringList vertCoordSystems;
    // Why the package's vertical coordinate systems were not added; empty when they were or
    // the package holds none.
    QString vertCoordSysError;
    // What the user should know although the geoid was installed: the disk's error while keeping
    // the registry file's new name; empty when nothing.
    QString warning;
};

// Asked with the geoid's name when the registry holds that name already; true adds the geoid
// under another name.
using CGeoidNameQuestion = std::function<bool(const QString& name)>;

// Installs a geoid package (a zip archive): its grid files go into the data folder (a grid
// named with a sub-folder into that sub-folder there), its geoid into the registry and the
// registry file "data.xml" there, its vertical coordinate systems into the open database. Every
// member is checked by the archive's index before anything is unpacked: a name outside the
// archive's root as the archive stores it (absolute, ".."), a link, or a declared size beyond
// what a grid can need or its compressed bytes can give refuses the package. Before anything is
// installed the geoid is loaded from the package as the recalculation will load it (metadata,
// the grid's coordinate system, every grid value) and every vertical coordinate system is read
// through the reading check of the exchange imports; what does not read refuses the package.
// A refused installation leaves no grid file and no registry change behind, on every disk: each
// grid it placed is held open and removed while its name still names that file. A registry
// file that does not read, is a link, or may not be written refuses the package before anything
// is placed; the vertical coordinate systems are stored all or none. Of the package only what the
// installation reads (its registry fragment, the entry's files and the XML files at its root) is
// unpacked into the installation's work folder in the data folder, where each grid keeps its
// first name until the registry names it. The grids take their names in the data folder only
// once all of them are there: a grid its own name when no entry of that name is there, else the
// first free of its «[n]» names, never replacing a file. The registry is changed under its lock
// file (see CLockFile), so that copies of the program installing at once each end registered or
// refused; once the registry file has its new content the geoid is installed, and a failure of
// the disk to keep its name is told as the warning. The work folders are the program's own,
// marked and locked (see CWorkEntry); an installation first removes those that an interrupted one
// left, and from the data folder exactly the grids of which one still holds the first name and
// that no registry entry names: on a disk without second names, a killed installation's grids
// stay.
CGeoidInstallation installGeoidPackage(const QString& packagePath, const QString& dataFolder, CGeoidList& registry,
                                       const CGeoidNameQuestion& addUnderOtherName);

// The command "Добавить геоид": asks for the package and tells the user the outcome.
void addGeoidFromPackage(QWidget* window, QSettings& settings, const QString& dataFolder, CGeoidList& registry);
