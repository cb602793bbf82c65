#include "widgets/QtDialogs.h"

#include "widgets/TypeAhead.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// "PNG图片|*.png" -> "PNG图片 (*.png)"
QString qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries << parts[i] + QStringLiteral(" (") + parts[i + 1] + u')';
    return entries.join(QStringLiteral(";;"));
}

// A raised panel with the title, centred in the parent's window, that holds
// the prompt. The prompt lives inside that window rather than in one of its
// own: the window system then never moves the keyboard between windows, and
// keys typed however fast after the one that opened the prompt, or after the
// one that closed it, all arrive, in order.
QFrame* promptPanel(QWidget* parent, QDialog* prompt, const QString& title)
{
    QWidget* window = parent->window();
    auto* panel = new QFrame(window);
    panel->setObjectName(QStringLiteral("提示框"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(panel);
    auto* caption = new QLabel(title, panel);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);
    prompt->setParent(panel, Qt::Widget);
    layout->addWidget(prompt);
    panel->adjustSize();
    panel->move((window->width() - panel->width()) / 2, (window->height() - panel->height()) / 2);
    panel->raise();
    panel->show();
    return panel;
}

void dress(QMessageBox& box, const QString& title, const QString& text, DialogIcon icon)
{
    box.setWindowTitle(title);
    // Names and notes from the database are shown as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (icon) {
    case DialogIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case DialogIcon::Information: box.setIcon(QMessageBox::Information); break;
    case DialogIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case DialogIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case DialogIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
}

// A message box fixes its own size from its layout as it is shown, and builds
// that layout anew whenever a part is set: a spacer as wide as the title,
// added once the buttons are set, keeps a short text from cutting the title.
void keepTitleWhole(QMessageBox& box)
{
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(WindowPlacement::TitleWidth(&box), 0, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

class QtDialogs final : public Dialogs {
public:
    DialogAnswer message(QWidget* parent, const QString& title, const QString& text,
                         DialogIcon icon, DialogButtons buttons, DialogAnswer defaultButton) override
    {
        QMessageBox box(parent);
        dress(box, title, text, icon);
        if (buttons == DialogButtons::YesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(defaultButton == DialogAnswer::No ? QMessageBox::No : QMessageBox::Yes);
        } else {
            box.setStandardButtons(QMessageBox::Ok);
        }
        keepTitleWhole(box);
        const int answer = box.exec();
        if (buttons == DialogButtons::YesNo)
            return answer == QMessageBox::Yes ? DialogAnswer::Yes : DialogAnswer::No;
        return DialogAnswer::Ok;
    }

    int choose(QWidget* parent, const QString& title, const QString& text, DialogIcon icon,
               const QStringList& choices, int defaultChoice) override
    {
        QMessageBox box(parent);
        dress(box, title, text, icon);
        QList<QAbstractButton*> buttons;
        for (const QString& choice : choices)
            buttons << box.addButton(choice, QMessageBox::AcceptRole);
        if (defaultChoice >= 0 && defaultChoice < buttons.size())
            box.setDefaultButton(qobject_cast<QPushButton*>(buttons[defaultChoice]));
        keepTitleWhole(box);
        box.exec();
        return static_cast<int>(buttons.indexOf(box.clickedButton()));
    }

    void notice(QWidget* parent, const QString& title, const QString& text, DialogIcon icon) override
    {
        delete m_notice; // the newest replaces the one before
        auto* box = new QMessageBox(parent ? parent->window() : nullptr);
        m_notice = box;
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setAttribute(Qt::WA_ShowWithoutActivating);
        box->setWindowModality(Qt::NonModal);
        dress(*box, title, text, icon);
        box->setStandardButtons(QMessageBox::Ok);
        keepTitleWhole(*box);
        QWidget* focus = QApplication::focusWidget();
        box->show();
        // The keyboard stays where it was, for the keys typed on.
        if (focus) {
            focus->activateWindow();
            focus->setFocus();
        }
    }

    std::optional<QString> prompt(QWidget* parent, const QString& title, const QString& label,
                                  const QString& initial, bool numeric,
                                  const std::function<void(const QString&)>& answered) override
    {
        QWidget* focusBefore = parent ? parent->window()->focusWidget() : nullptr;
        // On the heap: the parent may delete it while it runs.
        const QPointer<QInputDialog> dialog = new QInputDialog(parent);
        dialog->setWindowTitle(title);
        dialog->setLabelText(label);
        for (QLabel* text : dialog->findChildren<QLabel*>())
            text->setTextFormat(Qt::PlainText); // an item's name, as typed
        dialog->setInputMode(QInputDialog::TextInput);
        dialog->setTextValue(initial);
        if (numeric) {
            if (auto* edit = dialog->findChild<QLineEdit*>()) {
                auto* validator = new QDoubleValidator(dialog);
                validator->setNotation(QDoubleValidator::StandardNotation);
                validator->setLocale(QLocale::c());
                edit->setValidator(validator);
            }
        }
        const QPointer<QFrame> panel = parent ? promptPanel(parent, dialog, title) : nullptr;
        if (answered)
            QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, &answered] { answered(dialog->textValue()); });
        // Keys typed right after the one that opened the prompt belong to it.
        const bool accepted = execWithTypeAhead(*dialog, focusBefore) == QDialog::Accepted;
        if (!dialog)
            return std::nullopt;
        const QString text = dialog->textValue();
        if (panel)
            delete panel; // and the dialog inside it
        else
            delete dialog;
        if (!accepted)
            return std::nullopt;
        return text;
    }

    QString openFileName(QWidget* parent, const QString& title, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, title, QString(), qtFilter(filter));
    }

    QString existingFolder(QWidget* parent, const QString& title, const QString& start) override
    {
        return QFileDialog::getExistingDirectory(parent, title, start);
    }

    QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& suggestedName) override
    {
        return QFileDialog::getSaveFileName(parent, title, suggestedName, qtFilter(filter));
    }

private:
    QPointer<QMessageBox> m_notice;
};

} // namespace

Dialogs& qtDialogs()
{
    static QtDialogs dialogs;
    return dialogs;
}
