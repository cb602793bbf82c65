/*
 * Stands in for the program's dialogs. Each override appends a Shown record to m_shown, then takes
 * its answer from the front of its own queue. When that queue is empty it falls back to a fixed
 * answer: No for questions, -1 for choices, nullopt for prompts and an empty path for file
 * dialogs. Because each kind has its own queue, tests script answers per kind, in the order the
 * dialogs appear.
 */
#include "support/ScriptedDialogs.h"

QStringList ScriptedDialogs::messages() const
{
    QStringList texts;
    // Prompts and file dialogs are left out.
    for (const Shown& s : m_shown)
        if (s.kind == QLatin1String("message") || s.kind == QLatin1String("choice") || s.kind == QLatin1String("notice"))
            texts << s.text;
    return texts;
}

DialogAnswer ScriptedDialogs::message(QWidget*, const QString& title, const QString& text,
                                      DialogIcon icon, DialogButtons buttons, DialogAnswer defaultButton)
{
    m_shown.push_back({QStringLiteral("message"), title, text, icon, buttons, defaultButton});
    // An Ok-only box answers Ok without taking a queued answer, so the answers line up with real
    // questions only.
    if (buttons == DialogButtons::Ok)
        return DialogAnswer::Ok;
    if (m_answers.empty())
        return DialogAnswer::No;
    const DialogAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

int ScriptedDialogs::choose(QWidget*, const QString& title, const QString& text, DialogIcon icon,
                            const QStringList& choices, int)
{
    // A choice has no button set, so it is stored with Ok defaults and its buttons in choices.
    m_shown.push_back({QStringLiteral("choice"), title, text, icon, DialogButtons::Ok, DialogAnswer::Ok, choices});
    if (m_choices.empty())
        return -1;
    const QString button = m_choices.front();
    m_choices.pop_front();
    // indexOf gives -1 when the scripted text is not among the offered buttons, the same as
    // closing the box.
    return static_cast<int>(choices.indexOf(button));
}

void ScriptedDialogs::notice(QWidget*, const QString& title, const QString& text, DialogIcon icon)
{
    m_shown.push_back({QStringLiteral("notice"), title, text, icon});
}

std::optional<QString> ScriptedDialogs::prompt(QWidget*, const QString& title,
                                               const QString& label, const QString& initial,
                                               bool, const std::function<void(const QString&)>& onAnswer)
{
    m_shown.push_back({QStringLiteral("prompt"), title, label, DialogIcon::None,
                       DialogButtons::Ok});
    // The prefilled text is kept, so tests can check what the prompt offered.
    lastPromptInitial = initial;
    if (m_prompts.empty())
        return std::nullopt;
    const auto [answered, text] = m_prompts.front();
    m_prompts.pop_front();
    // A cancel still takes its queue entry, but it does not call onAnswer.
    if (!answered)
        return std::nullopt;
    // onAnswer receives the same text before it is returned.
    if (onAnswer)
        onAnswer(text);
    return text;
}

QString ScriptedDialogs::openFileName(QWidget*, const QString& title, const QString& filter)
{
    return chooseFile(QStringLiteral("open"), title, filter);
}

QString ScriptedDialogs::saveFileName(QWidget*, const QString& title, const QString& filter,
                                      const QString&)
{
    return chooseFile(QStringLiteral("save"), title, filter);
}

QString ScriptedDialogs::existingFolder(QWidget*, const QString& title, const QString&)
{
    return chooseFile(QStringLiteral("folder"), title, QString());
}

// Shared by the open, save and folder dialogs, which differ only in kind; the folder dialog passes
// an empty filter, and lastFilter keeps whichever filter came last.
QString ScriptedDialogs::chooseFile(const QString& kind, const QString& title,
                                    const QString& filter)
{
    // File dialogs are recorded with empty text.
    m_shown.push_back({kind, title, QString(), DialogIcon::None, DialogButtons::Ok});
    lastFilter = filter;
    if (m_files.empty())
        return QString();
    const QString path = m_files.front();
    m_files.pop_front();
    return path;
}
