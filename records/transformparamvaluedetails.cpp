/*
 * Holds one transform parameter value: a parameter code, the value text and an optional unit. Its
 * XML has two shapes. Without a unit, the element's own text is the value and it carries the code
 * attributes. With a unit, it holds a Unit child and a Value child that carries the text and
 * attributes. fromXml tells the shapes apart by whether the element has any child element, and
 * readCodeAndValue reads either the element or its Value child.
 */
#include "records/transformparamvaluedetails.h"

#include "database/tablecatalogue.h"
#include "records/infoconversion.h"
#include "records/unitlabel.h"
#include "values/transforminfo.h"

namespace {

const QString valueLabel = QStringLiteral("Значение");

// Both XML shapes carry the code together with a fixed name attribute; reading uses only the code.
void setCodeAttributes(QDomElement& element, int code)
{
    element.setAttribute(QStringLiteral("code"), QString::number(code));
    element.setAttribute(QStringLiteral("name"), QStringLiteral("Name"));
}

} // namespace

CTransformParamValueDetails::CTransformParamValueDetails()
    : CAbstractDetails(QStringLiteral("transformparamvalue"))
{
}

void CTransformParamValueDetails::clear()
{
    paramCode = 0;
    value.clear();
    // The unit is optional; an empty pointer means the value has no unit.
    unit.reset();
}

bool CTransformParamValueDetails::isValid() const
{
    // Needs a nonzero code and a non-empty value text; the unit does not affect validity.
    return paramCode != 0 && !value.isEmpty();
}

bool CTransformParamValueDetails::operator==(const CTransformParamValueDetails& other) const
{
    // Units match through sameUnit: both absent, or both set and equal.
    return isValid() && other.isValid() && paramCode == other.paramCode && value == other.value
        && sameUnit(unit, other.unit);
}

bool CTransformParamValueDetails::toInfo(CTransformParamValueInfo& info) const
{
    // The unit is converted last, so a unit that does not convert makes the result false after the
    // code and value are filled.
    return fillOrClear(info, [&] {
        if (!isValid())
            return false;
        info.param = paramCode;
        info.value = value.toStdString();
        return convertLink(unit, info.unit);
    });
}

QString CTransformParamValueDetails::valueText() const
{
    return valueWithUnit(value, unit);
}

QDomElement CTransformParamValueDetails::toXml(QDomDocument& document, const QString& tag) const
{
    QDomElement element = document.createElement(tag);
    if (!isValid())
        return element;
    // With no unit, the value is the element's own text and the code attributes sit on that
    // element.
    if (!unit) {
        element.appendChild(document.createTextNode(value));
        setCodeAttributes(element, paramCode);
        return element;
    }
    element.appendChild(unit->toXml(document, QStringLiteral("Unit")));
    QDomElement valueElement = document.createElement(QStringLiteral("Value"));
    valueElement.appendChild(document.createTextNode(value));
    setCodeAttributes(valueElement, paramCode);
    element.appendChild(valueElement);
    return element;
}

void CTransformParamValueDetails::readCodeAndValue(const QDomElement& element)
{
    // A missing code attribute reads as "0", and non-numeric text also gives 0 from toInt, so
    // either leaves the value invalid; code="12" gives 12.
    paramCode = element.attribute(QStringLiteral("code"), QStringLiteral("0")).toInt(nullptr, 10);
    value = element.text();
}

bool CTransformParamValueDetails::fromXml(const QDomNode& node)
{
    clear();
    const QDomElement element = node.toElement();
    if (element.isNull())
        return isValid();
    // No child element means the plain shape. A unit-shaped element without a Value child keeps
    // code 0.
    if (element.firstChildElement().isNull()) {
        readCodeAndValue(element);
        return isValid();
    }
    CXmlFields()
        .element(QStringLiteral("Value"), [this](const QDomElement& child) { readCodeAndValue(child); })
        .unit(QStringLiteral("Unit"), unit, TableUnitLength)
        .read(element);
    return isValid();
}

QString CTransformParamValueDetails::invalidReason(const QDomNode& node, const QString& fault) const
{
    // The code message is given only when no other fault was found; otherwise the base class
    // explains.
    if (fault.isEmpty() && paramCode == 0)
        return QStringLiteral("не задан код параметра (атрибут code)");
    return CAbstractDetails::invalidReason(node, fault);
}

void CTransformParamValueDetails::fillInfoTree(QTreeWidgetItem* parent) const
{
    // valueText joins the value with its unit through valueWithUnit.
    addInfoLine(parent, valueLabel, valueText());
    if (unit)
        unit->fillInfoTree(addInfoLine(parent, QStringLiteral("Единица измерения"), unit->getName()));
}

QString CTransformParamValueDetails::infoText() const
{
    // The text form gives only the value line, without the unit's details.
    return infoLine(valueLabel, valueText());
}
