/*
 * Shows one name list in an editable combo box and drives NameList from its two buttons. Each
 * press copies the box's items into a list and lets NameList check it and run the statement. On
 * success the box is rebuilt from the changed list, and every outcome ends in a 提示 message. The
 * box is first filled from the table through FillComboFromTable, or through FillUnitList for the
 * unit list.
 */
#include "reference/NameListWindow.h"

#include "widgets/FillComboFromTable.h"
#include "common/Dialogs.h"
#include "common/LogCategories.h"
#include "reference/UnitList.h"
#include "storage/NameListStore.h"
#include "storage/Connection.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

void tell(QWidget* parent, const QString& text)
{
    showMessage(parent, text, DialogIcon::Information, QStringLiteral("提示"));
}

} // namespace

NameListWindow::NameListWindow(NameListKind kind, Connection& db, QWidget* parent)
    : QDialog(parent), m_list(kind, db)
{
    // The reference points into m_list, which the initializer list has already built.
    const NameListDescription& description = m_list.description();
    setObjectName(description.window);
    setWindowTitle(description.window);
    setModal(true);

    m_box = new QComboBox(this);
    m_box->setObjectName(QStringLiteral("组合框1"));
    m_box->setEditable(true);
    // Entries are added by 保存 only, never by pressing Enter in the box.
    m_box->setInsertPolicy(QComboBox::NoInsert);
    auto* saveButton = new QPushButton(QStringLiteral("保存"), this);
    saveButton->setObjectName(QStringLiteral("按钮1"));
    auto* deleteButton = new QPushButton(QStringLiteral("删除"), this);
    deleteButton->setObjectName(QStringLiteral("按钮2"));
    connect(saveButton, &QPushButton::clicked, this, &NameListWindow::save);
    connect(deleteButton, &QPushButton::clicked, this, &NameListWindow::remove);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(saveButton);
    buttons->addWidget(deleteButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_box);
    layout->addLayout(buttons);

    // The three lists with a blank first entry get the table's names through FillComboFromTable;
    // the unit list has its own filler.
    if (description.blankFirstEntry)
        FillComboFromTable(m_box, NameListStore(db).ReadNames(kind));
    else
        FillUnitList(m_box, db);
    // Nothing chosen, like its siblings: 删除 pressed at once must delete nothing.
    m_box->setCurrentIndex(-1);
}

void NameListWindow::save()
{
    // The text is read before anything changes, because showEntries rebuilds the box and puts this
    // text back.
    const QString text = m_box->currentText();
    // A copy of the box's items; Save appends to it only on success, so after a refusal or failure
    // it is dropped and the box stays as it was.
    QStringList names = entries();
    switch (m_list.Save(text, names)) {
    case SaveOutcome::NothingEntered:
        tell(this, QStringLiteral("请填入要添加的内容"));
        break;
    case SaveOutcome::AlreadyThere:
        tell(this, QStringLiteral("该项已存在"));
        break;
    case SaveOutcome::Saved:
        // On success the box is rebuilt from the list with the saved name appended, so the new
        // name ends up as the last item and becomes the selection.
        showEntries(names, text);
        tell(this, QStringLiteral("保存完成"));
        break;
    case SaveOutcome::Failed:
        // A failed insert is reported so the operator never takes it for saved.
        qCWarning(lcReference) << "name not saved:" << text;
        tell(this, QStringLiteral("保存失败"));
        break;
    }
}

void NameListWindow::remove()
{
    QStringList names = entries();
    // Delete looks the text up in the copied items, so a name typed but not listed is refused
    // without touching the table.
    switch (m_list.Delete(m_box->currentText(), names)) {
    case DeleteOutcome::NothingChosen:
        tell(this, QStringLiteral("请填入或选择要删除的内容"));
        break;
    case DeleteOutcome::Deleted:
        showEntries(names, QString());
        tell(this, QStringLiteral("删除完成"));
        break;
    case DeleteOutcome::Failed:
        // The box was not rebuilt on failure, so currentText still gives the name that was
        // refused.
        qCWarning(lcReference) << "name not deleted:" << m_box->currentText();
        tell(this, QStringLiteral("删除失败"));
        break;
    }
}

// Every item is copied, so the list NameList checks is exactly what the box shows.
QStringList NameListWindow::entries() const
{
    QStringList names;
    for (int i = 0; i < m_box->count(); ++i)
        names.append(m_box->itemText(i));
    return names;
}

void NameListWindow::showEntries(const QStringList& names, const QString& text)
{
    // The box emits no signals while it is cleared and refilled, so listeners never see its
    // intermediate states; they are allowed again when the blocker leaves scope.
    const QSignalBlocker blocker(m_box);
    m_box->clear();
    m_box->addItems(names);
    // indexOf gives -1 for a text not in the list, which leaves nothing selected; setEditText then
    // puts the text back into the edit field.
    m_box->setCurrentIndex(names.indexOf(text));
    m_box->setEditText(text);
}

void OpenNameListWindow(NameListKind kind, Connection& db, QWidget* parent)
{
    // exec blocks until the window closes; the window lives on the stack and is destroyed on
    // return.
    NameListWindow window(kind, db, parent);
    window.exec();
}
