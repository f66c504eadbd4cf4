/*
 * Holds a unit of measure: scope, names, the two factor texts (one unit equals factorB / factorC
 * base units), an optional angle format and export codes. toInfo builds a CUnitInfo and computes
 * its factors. readInBase and readInUnit read numbers through that info, and unreadInUnit, used by
 * other records, does too. Validity needs a scope, both factors positive, and a name. toXml and
 * fromXml mirror the same fields, and kindTitle and tableFault tie the scope to its unit table.
 */
#include "records/unitdetails.h"

#include "database/names.h"
#include "database/novalue.h"
#include "database/numbers.h"
#include "database/tablecatalogue.h"
#include "database/xmlwriters.h"
#include "values/valuecompare.h"
#include "values/numbertext.h"
#include "values/unitinfo.h"

#include <QTreeWidgetItem>

#include <cmath>
#include <exception>

namespace {

// Relative tolerance for comparing factors.
const double factorTolerance = 1e-6;

bool factorsClose(const QString& mine, const QString& other)
{
    const double a = mine.toDouble();
    // The difference is relative to this unit's factor: "1" and "1.0000005" differ by 5e-7 and
    // match, while "1" and "1.00001" do not. operator== calls this only after isValid, so this
    // factor is positive.
    return std::fabs(a - other.toDouble()) / a < factorTolerance;
}

} // namespace

CUnitDetails::CUnitDetails()
    : CAbstractDetails(QStringLiteral("unit"))
{
}

void CUnitDetails::clear()
{
    scope = 0;
    name.clear();
    description.clear();
    shortName.clear();
    factorB.clear();
    factorC.clear();
    angleFormat.reset();
    epsgCode = 0;
    // The unset values are 0 for epsgCode and NoValue for mapinfoCode; toXml skips each at these
    // values.
    mapinfoCode = NoValue;
}

bool CUnitDetails::isValid() const
{
    // textToDouble falls back to 0.0, so an empty factor, "abc" or "0" all make the unit invalid.
    return scope != 0 && textToDouble(factorB, 0.0) > 0.0 && textToDouble(factorC, 0.0) > 0.0
        && !name.isEmpty();
}

bool CUnitDetails::operator==(const CUnitDetails& other) const
{
    // Different scopes are unequal before any name or factor is compared.
    if (!isValid() || !other.isValid() || scope != other.scope)
        return false;
    return sameBaseName(name, other.name) && description == other.description
        && shortName == other.shortName && factorsClose(factorB, other.factorB)
        && factorsClose(factorC, other.factorC) && isSameLink(angleFormat, other.angleFormat)
        && epsgCode == other.epsgCode && mapinfoCode == other.mapinfoCode;
}

bool CUnitDetails::toInfo(CUnitInfo& info) const
{
    info.clear();
    if (!isValid())
        return false;
    info.scope = scope;
    info.name = name.toStdString();
    info.description = description.toStdString();
    info.short_name = shortName.toStdString();
    info.factor_b = factorB.toStdString();
    info.factor_c = factorC.toStdString();
    info.epsg = epsgCode;
    info.mapinfo = mapinfoCode;
    // Set false when the angle format does not convert or computeFactors throws; either way info
    // is then cleared.
    bool formatConverted = true;
    if (angleFormat) {
        info.format = std::make_shared<CAngleFormatInfo>();
        formatConverted = angleFormat->toInfo(*info.format);
    }
    try {
        // A thrown exception counts as a failed conversion, so factor texts that CUnitInfo cannot
        // use give false with an empty info.
        info.computeFactors();
    } catch (const std::exception&) {
        formatConverted = false;
    }
    if (!formatConverted)
        info.clear();
    return formatConverted;
}

QString CUnitDetails::baseUnitSymbol() const
{
    switch (scope) {
    case UnitScopeLength: return QStringLiteral("м");
    case UnitScopeAngle: return QStringLiteral("рад");
    // Any other scope, such as scale, gives an empty symbol, and conversionLine then ends without
    // one.
    default: return QString();
    }
}

QDomElement CUnitDetails::toXml(QDomDocument& document, const QString& tag) const
{
    QDomElement element = document.createElement(tag);
    if (!isValid())
        return element;
    appendNumberElement(document, element, QStringLiteral("Scope"), scope);
    appendTextElement(document, element, QStringLiteral("Name"), name, true);
    appendTextElement(document, element, QStringLiteral("Description"), description, true);
    appendTextElement(document, element, QStringLiteral("ShortName"), shortName, true);
    appendTextElement(document, element, QStringLiteral("FactorB"), factorB, true);
    appendTextElement(document, element, QStringLiteral("FactorC"), factorC, true);
    if (angleFormat)
        element.appendChild(angleFormat->toXml(document, QStringLiteral("Format")));
    // Both codes are written only when they differ from their unset values, 0 and NoValue.
    appendNumberElementIfSet(document, element, QStringLiteral("EpsgCode"), epsgCode, 0);
    appendNumberElementIfSet(document, element, QStringLiteral("MapinfoCode"), mapinfoCode, NoValue);
    return element;
}

std::optional<double> CUnitDetails::readInBase(const QString& text) const
{
    return readText(text, true);
}

std::optional<double> CUnitDetails::readInUnit(const QString& text) const
{
    return readText(text, false);
}

std::optional<double> CUnitDetails::readText(const QString& text, bool inBase) const
{
    CUnitInfo info;
    // A unit that does not convert reads nothing, before the text is even parsed.
    if (!toInfo(info))
        return std::nullopt;
    try {
        const std::string value = text.toStdString();
        // inBase picks base units or the unit's own value; any exception thrown while reading
        // gives an empty result.
        return inBase ? info.toBaseDouble(value) : info.toDouble(value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool CUnitDetails::fromXml(const QDomNode& node)
{
    clear();
    CXmlFields()
        .number(QStringLiteral("Scope"), scope, [](int value) { return unitScopeFromInt(value, 0); })
        .text(QStringLiteral("Name"), name)
        .text(QStringLiteral("Description"), description)
        .text(QStringLiteral("ShortName"), shortName)
        .text(QStringLiteral("FactorB"), factorB)
        .text(QStringLiteral("FactorC"), factorC)
        .link(QStringLiteral("Format"), angleFormat)
        .number(QStringLiteral("EpsgCode"), epsgCode)
        .number(QStringLiteral("MapinfoCode"), mapinfoCode)
        .read(node);
    return isValid();
}

QVector<CNumberText> CUnitDetails::numberTexts() const
{
    // Both factors are marked as required and have no unit, so incompleteText checks them with
    // unreadInUnit as plain finite numbers.
    return {{QStringLiteral("FactorB"), factorB, nullptr, true},
            {QStringLiteral("FactorC"), factorC, nullptr, true}};
}

QString CUnitDetails::kindTitle() const
{
    // A scope with no unit table (0 from unitTableOfScope) gets the general title.
    const int table = unitTableOfScope(scope);
    return table == 0 ? QStringLiteral("Единицы измерения") : tableTitle(table);
}

QString CUnitDetails::tableFault(int tableId) const
{
    // The unit fits only when its scope's table is the one asked for.
    if (unitTableOfScope(scope) == tableId)
        return QString();
    return QStringLiteral("Единица измерения «%1» не из таблицы «%2»").arg(name, tableTitle(tableId));
}

QString CUnitDetails::conversionLine() const
{
    const QString symbol = shortName.isEmpty() ? name : shortName;
    // For example, factorC "1", short name "км", factorB "1000" in length scope give "1 км = 1000
    // м"; without a short name the full name is used.
    return QStringLiteral("%1 %2 = %3 %4").arg(factorC, symbol, factorB, baseUnitSymbol());
}

void CUnitDetails::fillInfoTree(QTreeWidgetItem* parent) const
{
    addNameItems(parent, name, description, shortName);
    addInfoItem(parent, conversionLine());
    if (angleFormat)
        angleFormat->fillInfoTree(addInfoItem(parent, QStringLiteral("Формат")));
    addExportItems(parent, epsgCode, mapinfoCode);
}

QString CUnitDetails::infoText() const
{
    // The conversion line gets its own newline because, unlike the other parts, it has no line
    // helper.
    return nameInfoText(name, description, shortName) + conversionLine() + QLatin1Char('\n')
        + exportInfoText(epsgCode, mapinfoCode);
}

bool sameUnit(const std::shared_ptr<CUnitDetails>& a, const std::shared_ptr<CUnitDetails>& b)
{
    return isSameLink(a, b);
}

QString unreadInUnit(const QString& text, const std::shared_ptr<CUnitDetails>& unit)
{
    const QString misfit = QStringLiteral("«%1» не является числом").arg(text);
    CUnitInfo info;
    // When the unit converts, the text is read in base units, and a failure names the unit.
    // Otherwise the text must be one plain finite number.
    if (unit && unit->toInfo(info))
        return unit->readInBase(text) ? QString() : misfit + QStringLiteral(" в единице «%1»").arg(unit->name);
    try {
        // textToFiniteDouble throws for text that is not one finite number, and the catch turns
        // that into the misfit text.
        textToFiniteDouble(text.toStdString(), "unreadInUnit");
        return QString();
    } catch (const std::exception&) {
        return misfit;
    }
}
