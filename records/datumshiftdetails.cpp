/*
 * Holds one datum shift: names, an identifier and role for pairwise use, a numeric type and an
 * optional type record, ten parameter texts with their length, angle and scale units, and an EPSG
 * code. The parameterFields table ties each parameter text to its XML tag and to the unit that
 * reads it; clear, operator==, toXml and fromXml all walk it, so a parameter added there is
 * handled by all four. parameterLines picks which parameters a type code uses and in what order;
 * the checks and numberTexts pass the numeric type, while the tree and text output pass the type
 * record's code. Parameters stay texts and are read as numbers only for comparison and checks.
 */
#include "records/datumshiftdetails.h"

#include "database/codetablesaxes.h"
#include "database/codetablestypes.h"
#include "database/names.h"
#include "database/novalue.h"
#include "database/numbers.h"
#include "database/tablecatalogue.h"
#include "database/xmlwriters.h"
#include "records/infoconversion.h"
#include "records/unitlabel.h"
#include "values/datumshiftinfo.h"

#include <QTreeWidgetItem>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

// Tolerance for comparing parameters, used both for values read by units and for plain numbers.
const double parameterTolerance = 1e-6;

using TextField = QString CDatumShiftDetails::*;
using UnitField = std::shared_ptr<CUnitDetails> CDatumShiftDetails::*;

// Member pointers let one table serve any CDatumShiftDetails, applied as this->*field.text and
// this->*field.unit.
struct ParameterField {
    const char* tag;
    TextField text;
    // The unit that reads it.
    UnitField unit;
};

// The ten parameters with their element names, in XML order.
const std::array<ParameterField, 10> parameterFields{{
    {"TranslationX", &CDatumShiftDetails::translationX, &CDatumShiftDetails::lengthUnit},
    {"TranslationY", &CDatumShiftDetails::translationY, &CDatumShiftDetails::lengthUnit},
    {"TranslationZ", &CDatumShiftDetails::translationZ, &CDatumShiftDetails::lengthUnit},
    {"RotationX", &CDatumShiftDetails::rotationX, &CDatumShiftDetails::angleUnit},
    {"RotationY", &CDatumShiftDetails::rotationY, &CDatumShiftDetails::angleUnit},
    {"RotationZ", &CDatumShiftDetails::rotationZ, &CDatumShiftDetails::angleUnit},
    {"ScaleChange", &CDatumShiftDetails::scaleChange, &CDatumShiftDetails::scaleUnit},
    {"PivotPointX", &CDatumShiftDetails::pivotPointX, &CDatumShiftDetails::lengthUnit},
    {"PivotPointY", &CDatumShiftDetails::pivotPointY, &CDatumShiftDetails::lengthUnit},
    {"PivotPointZ", &CDatumShiftDetails::pivotPointZ, &CDatumShiftDetails::lengthUnit},
}};

// No unit means no reading, which makes sameParameter fall back to comparing plain numbers.
std::optional<double> readInOwnUnit(const QString& text, const std::shared_ptr<CUnitDetails>& unit)
{
    return unit ? unit->readInUnit(text) : std::nullopt;
}

// Where both texts read in their units, the values that the units read (degrees of an angle in
// degrees, minutes and seconds) are compared; otherwise the texts as plain numbers.
bool sameParameter(const CDatumShiftDetails& one, const CDatumShiftDetails& other, const ParameterField& field)
{
    const QString& a = one.*field.text;
    const QString& b = other.*field.text;
    const std::optional<double> x = readInOwnUnit(a, one.*field.unit);
    const std::optional<double> y = readInOwnUnit(b, other.*field.unit);
    // Both sides must read in their units; a shift with a unit against one without compares as
    // plain numbers.
    if (x && y)
        return valuesClose(*x, *y, parameterTolerance);
    return numbersEqual(a, b, parameterTolerance);
}

// Label and value added when showsExact holds, in both tree and text; roleLabel heads the pairwise
// role line.
const QString exactLabel = QStringLiteral("Формулы пересчета");
const QString exactValue = QStringLiteral("нелинеаризованные");
const QString roleLabel = QStringLiteral("Применение попарного преобразования");

} // namespace

CDatumShiftDetails::CDatumShiftDetails()
    : CAbstractDetails(QStringLiteral("datumshift"))
{
}

void CDatumShiftDetails::clear()
{
    // Type 0 with an empty name leaves the cleared record invalid.
    name.clear();
    description.clear();
    identifier.clear();
    pairwiseRole = 0;
    type = 0;
    for (const auto& field : parameterFields)
        (this->*field.text).clear();
    conventionCode = 0;
    exact = false;
    lengthUnit.reset();
    angleUnit.reset();
    scaleUnit.reset();
    epsgCode = 0;
    datumShiftType.clear();
}

bool CDatumShiftDetails::isValid() const
{
    // Both a nonzero type and a name are required.
    return type != 0 && !name.isEmpty();
}

bool CDatumShiftDetails::operator==(const CDatumShiftDetails& other) const
{
    // Scalar fields are checked before any unit reads the parameters.
    if (!isValid() || !other.isValid() || !sameBaseName(name, other.name)
        || description != other.description || identifier != other.identifier
        || pairwiseRole != other.pairwiseRole || type != other.type)
        return false;
    // Each of the ten parameters is compared through sameParameter, each side read with its own
    // unit.
    for (const auto& field : parameterFields) {
        if (!sameParameter(*this, other, field))
            return false;
    }
    // The type record is compared by its effective code only, not by its texts, and units through
    // sameUnit.
    return conventionCode == other.conventionCode && exact == other.exact
        && epsgCode == other.epsgCode && typeRecordCode() == other.typeRecordCode()
        && sameUnit(lengthUnit, other.lengthUnit) && sameUnit(angleUnit, other.angleUnit)
        && sameUnit(scaleUnit, other.scaleUnit);
}

int CDatumShiftDetails::typeRecordCode() const
{
    // The record's code when it has one, otherwise the numeric type: with no record loaded (code
    // 0) and type 5 this gives 5, so such a shift equals one carrying a record of code 5.
    return datumShiftType.code != 0 ? datumShiftType.code : type;
}

bool CDatumShiftDetails::toInfo(CDatumShiftInfo& info) const
{
    return fillOrClear(info, [&] { return fillInfo(info); });
}

bool CDatumShiftDetails::fillInfo(CDatumShiftInfo& info) const
{
    if (!isValid())
        return false;
    info.name = name.toStdString();
    info.description = description.toStdString();
    info.identifier = identifier.toStdString();
    info.pairwise_role = pairwiseRole;
    info.type = type;
    // Parameters are copied as texts, not read as numbers, so values their units cannot read still
    // convert.
    info.tx = translationX.toStdString();
    info.ty = translationY.toStdString();
    info.tz = translationZ.toStdString();
    info.rx = rotationX.toStdString();
    info.ry = rotationY.toStdString();
    info.rz = rotationZ.toStdString();
    info.dm = scaleChange.toStdString();
    info.px = pivotPointX.toStdString();
    info.py = pivotPointY.toStdString();
    info.pz = pivotPointZ.toStdString();
    info.convention = conventionCode;
    info.exact = exact;
    info.epsg = epsgCode;
    // A failing unit conversion returns false with the texts already in info.
    if (!convertLink(lengthUnit, info.length_unit) || !convertLink(angleUnit, info.angle_unit)
        || !convertLink(scaleUnit, info.scale_unit))
        return false;
    // The type record is added only when valid; otherwise type_info is left as it was.
    if (datumShiftType.isValid())
        datumShiftType.toInfo(info.type_info);
    return true;
}

QDomElement CDatumShiftDetails::toXml(QDomDocument& document, const QString& tag) const
{
    QDomElement element = document.createElement(tag);
    // An invalid shift yields an empty element.
    if (!isValid())
        return element;
    appendTextElement(document, element, QStringLiteral("Name"), name, true);
    appendTextElement(document, element, QStringLiteral("Description"), description, true);
    appendTextElement(document, element, QStringLiteral("Identifier"), identifier, true);
    appendNumberElementIfSet(document, element, QStringLiteral("PairwiseRole"), pairwiseRole, 0);
    // Parameters are written in table order, after the identifier and role and before the
    // convention code.
    for (const auto& field : parameterFields)
        appendTextElement(document, element, QLatin1String(field.tag), this->*field.text, true);
    appendNumberElementIfSet(document, element, QStringLiteral("ConventionCode"), conventionCode, 0);
    appendBoolElement(document, element, QStringLiteral("Exact"), exact, true);
    // Type is written unconditionally; validity already makes it nonzero.
    appendNumberElement(document, element, QStringLiteral("Type"), type);
    if (datumShiftType.isValid())
        element.appendChild(datumShiftType.toXml(document, QStringLiteral("DatumShiftType")));
    // Units are written only when present, each by its own toXml.
    if (lengthUnit)
        element.appendChild(lengthUnit->toXml(document, QStringLiteral("LengthUnit")));
    if (angleUnit)
        element.appendChild(angleUnit->toXml(document, QStringLiteral("AngleUnit")));
    if (scaleUnit)
        element.appendChild(scaleUnit->toXml(document, QStringLiteral("ScaleUnit")));
    appendNumberElementIfSet(document, element, QStringLiteral("EpsgCode"), epsgCode, 0);
    return element;
}

bool CDatumShiftDetails::fromXml(const QDomNode& node)
{
    // Cleared first, so elements absent from the node leave unset values.
    clear();
    CXmlFields fields;
    // Parameter texts are bound through the table, so reading uses the same tags as toXml.
    for (const auto& field : parameterFields)
        fields.text(QLatin1String(field.tag), this->*field.text);
    fields.text(QStringLiteral("Name"), name)
        .text(QStringLiteral("Description"), description)
        .identifier(QStringLiteral("Identifier"), identifier)
        .number(QStringLiteral("PairwiseRole"), pairwiseRole)
        .number(QStringLiteral("Type"), type)
        .number(QStringLiteral("ConventionCode"), conventionCode)
        .flag(QStringLiteral("Exact"), exact)
        .element(QStringLiteral("DatumShiftType"),
                 [this](const QDomElement& element) {
                     // Read into a temporary so a DatumShiftType element that fails to read leaves
                     // the cleared record instead of a partly read one.
                     CDatumShiftTypeDetails read;
                     if (CXmlFields::readRecord(read, element))
                         datumShiftType = read;
                 })
        .unit(QStringLiteral("LengthUnit"), lengthUnit, TableUnitLength)
        .unit(QStringLiteral("AngleUnit"), angleUnit, TableUnitAngle)
        .unit(QStringLiteral("ScaleUnit"), scaleUnit, TableUnitScale)
        .number(QStringLiteral("EpsgCode"), epsgCode)
        .read(node);
    // The result reflects only the type and the name.
    return isValid();
}

QVector<CDatumShiftDetails::ParamLine> CDatumShiftDetails::parameterLines(int code) const
{
    // Codes outside the Molodensky to Molodensky-Badekas-Helmert range use no parameters.
    if (code < DatumShiftMolodensky || code > DatumShiftMolodenskyBadekasHelmert)
        return {};
    // The element and the unit of a parameter are those of its field.
    const auto line = [this](const QString& label, TextField text, bool scale = false) {
        // Every member passed below must appear in parameterFields, since the result of find_if is
        // dereferenced directly.
        const ParameterField& field = *std::find_if(parameterFields.cbegin(), parameterFields.cend(),
                                                    [text](const ParameterField& each) { return each.text == text; });
        return ParamLine{label, this->*text, this->*field.unit, scale, QLatin1String(field.tag)};
    };
    QVector<ParamLine> lines{
        line(QStringLiteral("Сдвиг по X"), &CDatumShiftDetails::translationX),
        line(QStringLiteral("Сдвиг по Y"), &CDatumShiftDetails::translationY),
        line(QStringLiteral("Сдвиг по Z"), &CDatumShiftDetails::translationZ),
    };
    // Molodensky uses the three translations only.
    if (code == DatumShiftMolodensky)
        return lines;
    // The two Molodensky-Badekas types add the pivot point before the rotations.
    if (code == DatumShiftMolodenskyBadekasRss || code == DatumShiftMolodenskyBadekasHelmert) {
        lines += {
            line(QStringLiteral("X начальной точки"), &CDatumShiftDetails::pivotPointX),
            line(QStringLiteral("Y начальной точки"), &CDatumShiftDetails::pivotPointY),
            line(QStringLiteral("Z начальной точки"), &CDatumShiftDetails::pivotPointZ),
        };
    }
    // Every other code in range adds three rotations and the scale change, the only line marked as
    // scale: 3 lines for Molodensky, 10 for the two Badekas types, 7 for the rest.
    lines += {
        line(QStringLiteral("Поворот вокруг оси X"), &CDatumShiftDetails::rotationX),
        line(QStringLiteral("Поворот вокруг оси Y"), &CDatumShiftDetails::rotationY),
        line(QStringLiteral("Поворот вокруг оси Z"), &CDatumShiftDetails::rotationZ),
        line(QStringLiteral("Поправка масштаба"), &CDatumShiftDetails::scaleChange, true),
    };
    return lines;
}

QString CDatumShiftDetails::unreadableParameter() const
{
    // The recalculation takes the parameters that the type uses (not the type record's code).
    for (const ParamLine& line : parameterLines(type)) {
        // Blank parameters are skipped, so only values given are checked against their units.
        if (line.value.trimmed().isEmpty())
            continue;
        // A non-empty result of unreadInUnit describes the failure; the first such parameter is
        // reported with its label and the shift's name.
        const QString misfit = unreadInUnit(line.value, line.unit);
        if (!misfit.isEmpty())
            return QStringLiteral("Параметр «%1» преобразования датума «%2»: %3").arg(line.label, name, misfit);
    }
    return QString();
}

QVector<CNumberText> CDatumShiftDetails::numberTexts() const
{
    QVector<CNumberText> numbers;
    // One entry per parameter of the numeric type, with its tag, text and unit; empty for a type
    // that uses none.
    for (const ParamLine& line : parameterLines(type))
        numbers.append({line.tag, line.value, line.unit, true});
    return numbers;
}

bool CDatumShiftDetails::showsExact() const
{
    // Exact is shown only when set and the type record's code lies from RotationShiftScale to
    // Molodensky-Badekas-Helmert.
    return exact && datumShiftType.code >= DatumShiftRotationShiftScale
        && datumShiftType.code <= DatumShiftMolodenskyBadekasHelmert;
}

QString CDatumShiftDetails::roleName() const
{
    // The role stays 0 unless setPairwiseRole sets it, and 0 gives an empty name.
    int role = 0;
    setPairwiseRole(role, pairwiseRole);
    return role == 0 ? QString() : QString::fromStdString(pairwiseRoleName(role));
}

void CDatumShiftDetails::fillInfoTree(QTreeWidgetItem* parent) const
{
    addNameItems(parent, name, description);
    // The pairwise node appears only for a shift with an identifier, shown both as its value and
    // as a child line; the role line is added under it only when named.
    if (!identifier.isEmpty()) {
        QTreeWidgetItem* pairwise =
            addInfoLine(parent, QStringLiteral("Попарное преобразование"), identifier);
        addInfoLine(pairwise, QStringLiteral("Идентификатор"), identifier);
        if (!roleName().isEmpty())
            addInfoLine(pairwise, roleLabel, roleName());
    }
    if (datumShiftType.isValid())
        datumShiftType.fillInfoTree(
            addInfoLine(parent, QStringLiteral("Тип преобразования"), datumShiftType.name));
    // The parameter node is added even when the type record's code selects no lines.
    QTreeWidgetItem* params = addInfoItem(parent, QStringLiteral("Параметры преобразования"));
    for (const ParamLine& line : parameterLines(datumShiftType.code)) {
        // The scale line goes through valueWithUnit; other lines join value and unit label with a
        // space.
        const QString value = line.scale
            ? valueWithUnit(line.value, line.unit)
            : QStringLiteral("%1 %2").arg(line.value, unitLabel(line.unit));
        addInfoLine(params, line.label, value);
    }
    if (showsExact())
        addInfoLine(parent, exactLabel, exactValue);
    // The units node hangs under the parameters node; the length unit is shown for every code in
    // the parameter range.
    QTreeWidgetItem* units = addInfoItem(params, QStringLiteral("Единицы измерения параметров"));
    const int code = datumShiftType.code;
    if (code >= DatumShiftMolodensky && code <= DatumShiftMolodenskyBadekasHelmert && lengthUnit)
        lengthUnit->fillInfoTree(
            addInfoLine(units, QStringLiteral("Единица измерения длин"), lengthUnit->getName()));
    // Angle and scale units are shown only from RotationShiftScale upward, so lower codes list the
    // length unit alone.
    if (code >= DatumShiftRotationShiftScale && code <= DatumShiftMolodenskyBadekasHelmert) {
        if (angleUnit)
            angleUnit->fillInfoTree(
                addInfoLine(units, QStringLiteral("Единица измерения углов"), angleUnit->getName()));
        if (scaleUnit)
            scaleUnit->fillInfoTree(addInfoLine(
                units, QStringLiteral("Единица измерения масштаба"), scaleUnit->getName()));
    }
    // A shift has no MapInfo code, so NoValue is passed.
    addExportItems(parent, epsgCode, NoValue);
}

QString CDatumShiftDetails::infoText() const
{
    QString text = nameInfoText(name, description);
    if (!identifier.isEmpty())
        text += infoLine(QStringLiteral("Идентификатор"), identifier);
    if (!roleName().isEmpty())
        text += infoLine(roleLabel, roleName());
    // Type and parameter heading lines are written even for a shift without a type record.
    text += infoLine(QStringLiteral("Тип"), datumShiftType.name);
    text += infoLine(QStringLiteral("Параметры"), QString());
    // Unlike the tree, every line, the scale included, goes through valueWithUnit.
    for (const ParamLine& line : parameterLines(datumShiftType.code))
        text += QStringLiteral("    ") + infoLine(line.label, valueWithUnit(line.value, line.unit));
    if (showsExact())
        text += infoLine(exactLabel, exactValue);
    return text + exportInfoText(epsgCode, NoValue);
}
