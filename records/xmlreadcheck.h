#pragma once

#include "records/abstractdetails.h"
#include "records/identifiernames.h"

#include <QDomElement>
#include <QString>

#include <string>

// While it lives, notes what the readings of records below its root element do not take of
// what the file gives: a linked record that does not read, a whole number or a number that its
// reader does not read, a number that must be given and is empty, a parameter given twice, an identifier given
// twice in a list or a record of a list without one, an element of a linked record given empty,
// a linked unit of another kind than its place needs.
// Elements that no reading knows, and other elements without content (which stand for none),
// are not its concern. Readings outside a check note nothing.
class CXmlReadCheck
{
public:
    explicit CXmlReadCheck(const QDomElement& root);
    ~CXmlReadCheck();
    CXmlReadCheck(const CXmlReadCheck&) = delete;
    CXmlReadCheck& operator=(const CXmlReadCheck&) = delete;

    // The first fault noted, naming the element's path below the root and its text; empty for none.
    const QString& fault() const { return m_fault; }

    // The element's text was to be read as a whole number.
    static void noteWholeNumber(const QDomElement& element, bool read);
    // The record read from the element, when the element has content: its number texts, and
    // whether it read valid.
    static void noteRecord(const CAbstractDetails& record, const QDomElement& element, bool valid);
    // The element of a linked record is given without content.
    static void noteEmptyLink(const QDomElement& element);
    // The element has content that its reading dropped, or a record that cannot be taken where
    // the element gives it, for the reason given; nothing for an empty reason.
    static void noteDropped(const QDomElement& element, const QString& reason);
    // The record's element gives the parameter at the path below it more than once.
    static void noteRepeated(const QDomElement& element, const QString& path);
    // The list's element gives two records of those names under one identifier.
    static void noteRepeatedIdentifier(const QDomElement& list, const QString& identifier,
                                       const QString& firstName, const QString& secondName);
    // The path of a parameter's value below its record's element, named by its code and the
    // name that the file's definition gives, else the code table's name:
    // ParamValues/Param[code=4, «A22»], or ParamValues/Param[code=4] without either.
    static QString paramPath(int code, const QString& definedName, const std::string& tableName);

private:
    // True when the element gives a text or child elements.
    static bool hasContent(const QDomElement& element);
    void note(const QString& path, const QString& reason);
    // The path of the element below the root, its tags joined by "/"; empty for the root.
    QString pathOf(const QDomElement& element) const;

    QDomElement m_root;
    QString m_fault;
    CXmlReadCheck* m_outer;
};

// Tells the reading check which record of one list has no identifier, and which identifier the
// list gives twice, however many container elements the file splits the list into.
class CListIdentifiers
{
public:
    explicit CListIdentifiers(IdentifierRefusal withoutIdentifier) : m_withoutIdentifier(withoutIdentifier) {}
    // Reads each child element of that tag below the container that reads valid into the records
    // under its identifier; the last of one identifier stays.
    template <class Map>
    void read(const QDomElement& container, const QString& childTag, Map& records);

private:
    // The record of that identifier and name, read from the child element of the container.
    void add(const QDomElement& container, const QDomElement& child, const QString& identifier, const QString& name);

    IdentifierRefusal m_withoutIdentifier;
    CIdentifierNames m_names;
};

template <class Map>
void CListIdentifiers::read(const QDomElement& container, const QString& childTag, Map& records)
{
    for (QDomElement child = container.firstChildElement(childTag); !child.isNull();
         child = child.nextSiblingElement(childTag)) {
        auto record = std::make_shared<typename Map::mapped_type::element_type>();
        if (!CXmlFields::readLinked(*record, child))
            continue;
        add(container, child, record->identifier, record->name);
        records[record->identifier] = record;
    }
}
