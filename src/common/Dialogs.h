#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

enum class DialogIcon { None, Information, Warning, Critical, Question };
enum class DialogButtons { Ok, YesNo };
enum class DialogAnswer { Ok, Yes, No };

// Every message box, question, one-line prompt and file dialog of the program
// goes through this interface, so tests can script the answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // `defaultButton` is the answer Enter gives: Ok, or Yes or No of a question.
    virtual DialogAnswer message(QWidget* parent, const QString& title, const QString& text,
                                 DialogIcon icon, DialogButtons buttons, DialogAnswer defaultButton) = 0;
    // A question answered by one of the buttons named in `choices`, left to
    // right: the index of the one chosen, or -1 when the box was closed
    // without one. Enter gives `defaultChoice`.
    virtual int choose(QWidget* parent, const QString& title, const QString& text, DialogIcon icon,
                       const QStringList& choices, int defaultChoice) = 0;
    // A message that does not wait: shown without taking the keyboard, so keys
    // typed on (a scanner's next label) still reach the box they were meant
    // for. It closes with its button, or when the next notice replaces it.
    virtual void notice(QWidget* parent, const QString& title, const QString& text, DialogIcon icon) = 0;
    // A one-line prompt; nullopt when the operator cancels. With `numeric` the
    // box accepts only a decimal number. `answered`, if given, acts on the
    // answer the moment it is given, before any key typed behind it is handled.
    virtual std::optional<QString> prompt(QWidget* parent, const QString& title,
                                          const QString& label, const QString& initial,
                                          bool numeric,
                                          const std::function<void(const QString&)>& answered = {}) = 0;
    // File dialogs; an empty path when nothing was chosen. `filter` uses the
    // "description|pattern" form.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& suggestedName) = 0;
    // A folder picker; an empty path when none was chosen.
    virtual QString existingFolder(QWidget* parent, const QString& title, const QString& start) = 0;

    static Dialogs& current();
    // Installs a replacement; nullptr restores the standard dialogs. The caller keeps ownership.
    static void install(Dialogs* dialogs);
    // The dialogs shown when none is installed: the Qt ones, set by start-up
    // (this tier has no widgets to show them with).
    static void setStandard(Dialogs* dialogs);
};

// The usual shapes: an OK box (title "信息：" unless given) and a Yes/No
// question whose default button is Yes.
void showMessage(QWidget* parent, const QString& text, DialogIcon icon,
                 const QString& title = QStringLiteral("信息："));
bool askYesNo(QWidget* parent, const QString& text, const QString& title = QStringLiteral("信息："));
