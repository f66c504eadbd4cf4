#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <initializer_list>
#include <set>
#include <string>

class CGeoidList;

// The registry file of the data folder.
inline const QString registryFileName = QStringLiteral("data.xml");
// The names of the grid files in an installation's work folder, one for each of an entry's three.
inline const QStringList gridWorkNames{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
// The work folder's name of the file whose second name is the registry's lock file.
inline const QString registryWorkName = QStringLiteral("registry");
// The file of the work folder that names what the installation places in the data folder.
inline const QString placedListName = QStringLiteral("list");

// The entry's three grid file names, in the registry's order.
template <class Entry>
auto gridFileNames(Entry& entry)
{
    return std::array{&entry.GridDataFileName, &entry.GridCoordSysFileName, &entry.GridMetadataFileName};
}

// The registry's name of a file in the normal form that the data folder's names are compared in.
QString cleanFileName(const std::string& name);

// The registry file and the grid files that the registries name, relative to the data folder.
std::set<QString> registeredFiles(std::initializer_list<const CGeoidList*> registries);

// The registry file of the data folder as it now stands; false with the reason, naming the file,
// when it does not read.
bool readCurrentRegistry(const QString& dataFolder, CGeoidList& current, QString* error);

// What an installation places in the data folder, as its work folder lists it before the first
// grid takes its name: each grid by its name in the work folder and its path in the data folder
// ("grid 0 egm.grd"), and each folder made for one ("folder egm"), paths percent-encoded.
struct CPlacedList {
    struct CGrid {
        QString workName;
        QString relativePath;
    };
    QVector<CGrid> grids;
    QStringList folders;

    QByteArray bytes() const;
    // False for a line that the program does not write: of another form, a grid of another work
    // name or a path that is not of plain names inside the data folder.
    bool read(const QByteArray& text);
};

// Removes from the data folder what the installation of the work folder placed there and the
// registry file as it now stands does not name: its lock file and a grid while each is still
// the very file of its name in the work folder, a folder made for one while it is empty. Run on
// a killed installation's leftover and on a refused installation alike. False, leaving the work
// folder as it is, so that what it proves is found again, when the registry does not read (a
// registry file that is there but does not read, a link to nothing among them, is no empty one),
// the list is not the program's or a removal is refused.
bool releasePlacedFiles(const QString& dataFolder, int folderHandle, int workHandle);
