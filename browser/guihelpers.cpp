/*
 * Small widget helpers for message texts, splitter halving, line-edit widths for number inputs,
 * and validator handling. The width helpers build on lineEditWidth, which asks the edit's style
 * for the size of a frame around the given text width.
 */
#include "guihelpers.h"

#include "prompt.h"

#include "database/databaseerror.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

QString withReason(const QString& text, const QString& reason)
{
    return reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
}

void sqlWarning(const QSqlQuery& query, const QString& message, QWidget* parent)
{
    QString text = message;
    if (query.lastError().isValid())
        text += QStringLiteral(":\n") + databaseErrorText(query);
    prompt().warning(parent, QStringLiteral("Предупреждение"), text);
}

void equalizeSplitter(QSplitter* splitter)
{
    if (!splitter)
        return;
    // Sized to its contents first, so the halves come from the current length: 301 pixels gives
    // 150 and 150.
    splitter->adjustSize();
    const int length = splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
    const int half = length / 2;
    splitter->setSizes({half, half});
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
}

int lineEditWidth(const QLineEdit* edit, int textWidth)
{
    // The text margins of QLineEdit: 2 pixels on each side inside the frame.
    const int lineEditMargins = 2 * 2;
    const QMargins text = edit->textMargins();
    // The content width is the text plus the fixed margins and the edit's own text margins; the
    // style then adds its frame.
    const int contents = textWidth + lineEditMargins + text.left() + text.right();
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.state |= QStyle::State_Sunken;
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(contents, edit->height()), edit).width();
}

int numberInputWidth(const QLineEdit* edit)
{
    // Example: 12 zeros at 7 pixels each give 84, plus 4 for the margins and any text margins set
    // on the edit.
    return lineEditWidth(edit, edit->fontMetrics().horizontalAdvance(QString(kNumberInputChars, QLatin1Char('0'))));
}

void fitNumberInputs(const QList<QLineEdit*>& edits)
{
    for (QLineEdit* edit : edits)
        edit->setMinimumWidth(numberInputWidth(edit));
}

// The text is taken by value because validate may change it; a null validator accepts nothing.
bool validatorAccepts(const QValidator* validator, QString text)
{
    int position = 0;
    return validator && validator->validate(text, position) == QValidator::Acceptable;
}

void setValidatorKeepingText(QLineEdit* edit, const QValidator* validator)
{
    const QString text = edit->text();
    edit->setValidator(validator);
    // Setting the text anew has the edit judge it by the new validator; otherwise the edit takes
    // it as fitting and undoes every key press that leaves it not fitting.
    const QSignalBlocker blocker(edit);
    // The blocker keeps clear and setText from emitting textChanged, so listeners never see the
    // brief empty text.
    edit->clear();
    edit->setText(text);
}
