#pragma once

#include "common/Dialogs.h"
#include "support/QtPrinters.h"

#include <QStringList>
#include <QVector>
#include <deque>

// Replaces every dialog of the program while it lives: records what was shown
// and answers from prepared queues, so tests never block.
class ScriptedDialogs final : public Dialogs {
public:
    struct Shown {
        QString kind; // "message", "choice", "notice", "prompt", "open", "save", "folder"
        QString title;
        QString text;
        DialogIcon icon = DialogIcon::None;
        DialogButtons buttons = DialogButtons::Ok;
        DialogAnswer defaultButton = DialogAnswer::Ok;
        QStringList choices = {}; // a choice's buttons
    };

    ScriptedDialogs() { Dialogs::install(this); }
    ~ScriptedDialogs() override { Dialogs::install(nullptr); }

    // Answers to questions (Yes/No); an unscripted question answers No.
    void answerYes() { m_answers.push_back(DialogAnswer::Yes); }
    void answerNo() { m_answers.push_back(DialogAnswer::No); }
    // Answers to choices, by the button's text; an unscripted choice, or a
    // button it does not offer, closes the box (-1).
    void answerChoice(const QString& button) { m_choices.push_back(button); }
    // Prompt answers; nullopt cancels. An unscripted prompt is cancelled.
    void answerPrompt(const std::optional<QString>& text)
    {
        m_prompts.push_back({text.has_value(), text.value_or(QString())});
    }
    // File and folder dialog answers; an unscripted one chooses nothing.
    void answerFile(const QString& path) { m_files.push_back(path); }

    const QVector<Shown>& shown() const { return m_shown; }
    // Texts of the message boxes, notices, questions and choices shown, in order.
    QStringList messages() const;
    const Shown& last() const { return m_shown.back(); }
    void clear() { m_shown.clear(); }

    DialogAnswer message(QWidget*, const QString& title, const QString& text, DialogIcon icon,
                         DialogButtons buttons, DialogAnswer defaultButton) override;
    int choose(QWidget*, const QString& title, const QString& text, DialogIcon icon, const QStringList& choices,
               int defaultChoice) override;
    void notice(QWidget*, const QString& title, const QString& text, DialogIcon icon) override;
    std::optional<QString> prompt(QWidget*, const QString& title, const QString& label,
                                  const QString& initial, bool numeric,
                                  const std::function<void(const QString&)>& answered) override;
    QString openFileName(QWidget*, const QString& title, const QString& filter) override;
    QString saveFileName(QWidget*, const QString& title, const QString& filter,
                         const QString& suggestedName) override;
    QString existingFolder(QWidget*, const QString& title, const QString&) override;

    QString lastPromptInitial;
    QString lastFilter;

private:
    QString chooseFile(const QString& kind, const QString& title, const QString& filter);

    QVector<Shown> m_shown;
    std::deque<DialogAnswer> m_answers;
    std::deque<QString> m_choices;
    std::deque<std::pair<bool, QString>> m_prompts; // answered, text
    std::deque<QString> m_files;
};
