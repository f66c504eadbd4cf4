/*
 * Runs a dialog inside a database savepoint named from the class and operation, e.g. "Item_Edit_".
 * Changes stay only when the dialog is accepted and the release succeeds; otherwise false is
 * returned. The dialog is made only once the savepoint is active, and it is still alive when kept
 * is called.
 */
#include "dialogsavepoint.h"

#include "prompt.h"

#include "database/savepoint.h"

namespace DialogSavepoint {

bool exec(const QString& className, const QString& operation, const std::function<QDialog*()>& make,
          const std::function<void(QDialog&)>& kept)
{
    CSavepoint savepoint(QString("%1_%2_").arg(className, operation));
    if (!savepoint.isActive())
        return false;
    const std::unique_ptr<QDialog> dialog(make());
    if (dialog->exec() != QDialog::Accepted) {
        savepoint.rollback();
        return false;
    }
    if (!savepoint.release()) {
        prompt().warning(nullptr, QStringLiteral("Предупреждение"),
                         QStringLiteral("Ошибка записи в базу данных: %1; изменения отменены")
                             .arg(savepoint.errorText()));
        return false;
    }
    if (kept)
        kept(*dialog);
    return true;
}

} // namespace DialogSavepoint
